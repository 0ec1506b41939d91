#pragma once
// Localization from JSON tables, one file per language: <folder>/<code>.json holding one object that
// maps each word id to its text.
#include "engine/services/localization_service.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace engine {

class JsonLocalization : public LocalizationService
{
public:
    static constexpr const char* kDefaultLanguage = "en";
    // A table is one flat object of strings; a deeper document is refused while it is parsed.
    static constexpr int kMaxDepth = 8;

    // An empty folder means the asset folder's i18n/.
    explicit JsonLocalization(std::string folder = {});

    std::string GetText(std::string_view wordId) override;
    std::string language() override;
    bool SetLanguage(std::string_view code) override;
    std::vector<std::string> languages() const override;

    // The two-letter code the environment asks for (LC_ALL, then LC_MESSAGES, then LANG); empty for
    // none or the C/POSIX locale.
    static std::string SystemLanguage();
    // The table of one file; none with `error` naming the file (and the id) when it is unusable.
    static std::optional<std::map<std::string, std::string>> LoadTable(const std::string& path,
                                                                       std::string& error);
    // The same for a table's text; `path` only names it in the error.
    static std::optional<std::map<std::string, std::string>>
    ParseTable(std::string_view text, const std::string& path, std::string& error);
    std::string TablePath(std::string_view code) const;

private:
    void EnsureLoaded();
    bool Load(const std::string& code);

    std::string folder_;
    std::string language_;
    std::unordered_map<std::string, std::string> table_;
    std::set<std::string, std::less<>> warned_;
    bool loaded_ = false;
};

} // namespace engine
