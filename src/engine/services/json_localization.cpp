#include "engine/services/json_localization.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/services/asset_path.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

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
        if (!value || value[0] == '\0') continue;
        std::string v(value);
        if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) return {};
        std::string code;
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read (missing or not accessible)";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        error = path + ": not valid JSON: " + e.what();
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = path + ": the document must hold one object mapping word ids to texts";
        return std::nullopt;
    }
    std::map<std::string, std::string> table;
    for (auto& [id, value] : root.items()) {
        if (!value.is_string()) {
            error = path + ": word id '" + id + "' must map to a string, got " + value.dump();
            return std::nullopt;
        }
        table.emplace(id, value.get<std::string>());
    }
    return table;
}

bool JsonLocalization::Load(const std::string& code)
{
    std::string error;
    auto table = LoadTable(TablePath(code), error);
    if (!table) {
        Log::Error("i18n", error);
        return false;
    }
    table_.clear();
    for (auto& [id, text] : *table) table_.emplace(id, std::move(text));
    language_ = code;
    warned_.clear();
    return true;
}

void JsonLocalization::EnsureLoaded()
{
    if (loaded_) return;
    loaded_ = true;
    std::string stored = Prefs::GetString(kLanguageKey);
    if (!stored.empty() && IsSupported(stored) && Load(stored)) return;
    if (!stored.empty() && !IsSupported(stored))
        Log::Warning("i18n", "stored language '" + stored + "' has no table; choosing again");
    std::string system = SystemLanguage();
    std::string choice = IsSupported(system) ? system : kDefaultLanguage;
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
        Log::Warning("i18n", "no text for word id '" + std::string(wordId) + "' in " + TablePath(language_));
    }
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
        Log::Warning("i18n", "no table for language '" + c + "'");
        return false;
    }
    if (c == language_) return true;
    if (!Load(c)) return false;
    Prefs::SetString(kLanguageKey, language_);
    return true;
}

} // namespace engine
