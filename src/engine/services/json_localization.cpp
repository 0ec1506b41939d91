/*
 * Looks up captions in one JSON table per language and remembers the chosen language in Prefs. The
 * first call to GetText, language or SetLanguage runs EnsureLoaded, which tries the stored
 * language, then the system one, then English. Load reads a file through LoadTable and ParseTable
 * and replaces table_ once the file has parsed; SetLanguage does the same for a new code and
 * stores it. The static parsing functions touch none of this state, so a file can be checked
 * without changing the current language.
 */
#include "engine/services/json_localization.h"

#include "engine/core/log.h"
#include "engine/io/file_reader.h"
#include "engine/io/json_check.h"
#include "engine/prefs/prefs.h"
#include "engine/services/asset_path.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

const std::vector<std::string>& Supported()
{
    static const std::vector<std::string> codes = {"en", "fr", "de", "es"};
    return codes;
}

bool IsSupported(std::string_view code)
{
    const auto& s = Supported();
    return std::find(s.begin(), s.end(), code) != s.end();
}

} // namespace

JsonLocalization::JsonLocalization(std::string folder) : folder_(std::move(folder)) {}

std::string JsonLocalization::TablePath(std::string_view code) const
{
    std::string folder = folder_.empty() ? AssetPath("i18n") : folder_;
    return folder + "/" + std::string(code) + ".json";
}

std::vector<std::string> JsonLocalization::languages() const { return Supported(); }

std::string JsonLocalization::SystemLanguage()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // A variable set to nothing counts as unset, and the next one is asked.
        if (!value || value[0] == '\0') continue;
        std::string v(value);
        // The C locale ends the search: LC_ALL=C with LANG=fr_FR gives an empty code, which
        // EnsureLoaded turns into English.
        if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) return {};
        std::string code;
        // Takes the leading letters in lower case: "fr_CA.UTF-8" stops at the underscore and gives
        // "fr". A longer run such as "english" is rejected below by its length.
        for (char c : v) {
            if (!std::isalpha(static_cast<unsigned char>(c))) break;
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return code.size() == 2 || code.size() == 3 ? code : std::string();
    }
    return {};
}

std::optional<std::map<std::string, std::string>> JsonLocalization::LoadTable(const std::string& path,
                                                                              std::string& error)
{
    FileReadResult file = ReadWholeFile(path, FileLimit::kTranslation, "a translation table");
    if (!file.ok()) {
        error = file.error;
        return std::nullopt;
    }
    return ParseTable(file.text, path, error);
}

std::optional<std::map<std::string, std::string>>
JsonLocalization::ParseTable(std::string_view text, const std::string& path, std::string& error)
{
    // A table is one flat object; anything nested deeper is cut off while parsing, since copying or
    // destroying a deeply nested value recurses once per level and a hostile file would overflow the
    // stack.
    JsonDocument document = ParseJsonText(text, path, kMaxDepth);
    if (!document.ok()) {
        error = document.error;
        return std::nullopt;
    }
    std::map<std::string, std::string> table;
    error = CheckJson(path, [&] {
        const JsonAt root(*document.json);
        root.Object("one object mapping word ids to texts");
        // The value itself is never printed whole: it may be megabytes of nesting or text.
        for (const auto& [id, value] : document.json->items())
            table.emplace(id, JsonAt(value, JsonChild({}, id)).String());
    });
    // One bad entry discards the whole table, so a caller never receives a partly filled one.
    if (!error.empty()) return std::nullopt;
    return table;
}

bool JsonLocalization::Load(const std::string& code)
{
    std::string error;
    // The new table is built apart from the members, so a failed load leaves the current texts,
    // language and warnings as they were.
    auto table = LoadTable(TablePath(code), error);
    if (!table) {
        Log::Error(LogChannel::I18n, error);
        return false;
    }
    table_.clear();
    for (auto& [id, text] : *table) table_.emplace(id, std::move(text));
    language_ = code;
    // Warnings are counted per loaded table: an id missing in the new language is reported again.
    warned_.clear();
    return true;
}

void JsonLocalization::EnsureLoaded()
{
    if (loaded_) return;
    // Set before the attempts, so a failed load is not repeated on each lookup.
    loaded_ = true;
    std::string stored = Prefs::GetString(kLanguageKey);
    // A supported language whose file does not load falls through: with "fr" stored but broken and
    // a German system, "de" is loaded and replaces the stored choice at the end.
    if (!stored.empty() && IsSupported(stored) && Load(stored)) return;
    if (!stored.empty() && !IsSupported(stored))
        Log::Warning(LogChannel::I18n, "stored language '" + stored + "' has no table; choosing again");
    std::string system = SystemLanguage();
    std::string choice = IsSupported(system) ? system : kDefaultLanguage;
    // English is tried a second time only when another language failed first.
    if (!Load(choice) && choice != kDefaultLanguage) {
        choice = kDefaultLanguage;
        Load(choice);
    }
    if (language_.empty()) language_ = choice; // no table at all: every id shows itself
    Prefs::SetString(kLanguageKey, language_);
}

std::string JsonLocalization::GetText(std::string_view wordId)
{
    EnsureLoaded();
    if (auto it = table_.find(std::string(wordId)); it != table_.end()) return it->second;
    if (!warned_.contains(wordId)) {
        warned_.emplace(wordId);
        Log::Warning(LogChannel::I18n,
                     "no text for word id '" + std::string(wordId) + "' in " + TablePath(language_));
    }
    // Returning the id keeps a caption visible, and warned_ stops a text drawn each frame from
    // filling the log.
    return std::string(wordId);
}

std::string JsonLocalization::language()
{
    EnsureLoaded();
    return language_;
}

bool JsonLocalization::SetLanguage(std::string_view code)
{
    EnsureLoaded();
    std::string c(code);
    if (!IsSupported(c)) {
        Log::Warning(LogChannel::I18n, "no table for language '" + c + "'");
        return false;
    }
    // EnsureLoaded has already set language_, so asking for the current language needs neither a
    // reload nor a write to Prefs.
    if (c == language_) return true;
    if (!Load(c)) return false;
    Prefs::SetString(kLanguageKey, language_);
    return true;
}

} // namespace engine
