#pragma once
// Settings: the sound and vibration switches, the privacy policy link, the language and close.
// A language choice reloads the scene so every caption is read again in the new language.
#include "content/screens/screen_kit.h"

#include <array>

class SettingsScreen
{
public:
    static constexpr std::array<const char*, 4> kLanguages{"en", "fr", "de", "es"};
    static constexpr std::array<const char*, 4> kLanguageNames{"English", "Français", "Deutsch", "Español"};
    // Object name of the button that picks `code`.
    static std::string LanguageButtonName(const char* code) { return std::string("SetLanguage_") + code; }

    static engine::CanvasGroup& Build(ScreenContext& context);
};
