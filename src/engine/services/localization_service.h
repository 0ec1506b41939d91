#pragma once
// Localized captions: the text of a word id in the chosen language. The choice is kept in the
// preference store under "LanguageSaveFile"; on first run the system language is used when a table
// for it exists, else English.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LocalizationService
{
public:
    static constexpr const char* kLanguageKey = "LanguageSaveFile";

    virtual ~LocalizationService() = default;
    // The text for the id; the id itself (and one warning per id) when the table lacks it.
    virtual std::string GetText(std::string_view wordId) = 0;
    // Two-letter code of the current language ("en", "fr", "de", "es").
    virtual std::string language() = 0;
    // Switches language and stores the choice; false (and nothing changes) when there is no table.
    virtual bool SetLanguage(std::string_view code) = 0;
    virtual std::vector<std::string> languages() const = 0;
};

} // namespace engine
