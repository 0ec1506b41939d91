/*
 * Builds the settings panel: two switch rows, a grid of language buttons, the privacy link and
 * close. The switches are driven by components placed on their own buttons, while privacy and
 * close go to the screen manager. Row captions are read from the localization service during the
 * build, whereas the title and the privacy caption start empty and are left to the manager. A
 * language press changes the service first and then reloads the scene, which builds this screen
 * again.
 */
#include "content/screens/settings_screen.h"

#include "audio/sounds_button.h"
#include "audio/vibration_button.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/services/localization_service.h"
#include "engine/services/services.h"
#include "ui/ui_manager.h"

using namespace ScreenKit;
using Brackwater::UIManager;

namespace {

// A switch row: the caption on the left, the round switch button on the right.
engine::Button& SwitchRow(ScreenContext& c, engine::Transform& parent, const std::string& name, float y,
                          const std::string& caption, engine::SpritePtr icon, engine::Image*& image)
{
    // Label centres its text; the returned reference is used to override that, so the captions of
    // both rows start at the same left edge.
    Label(c.scene, name + " Caption", parent, {0.5f, 0.5f}, {-160.0f, y}, {480.0f, 110.0f}, caption, 64.0f,
          kInk)
        .alignment = engine::TextAnchor::MiddleLeft;
    engine::Button& button =
        FaceButton(c.scene, name, parent, {0.5f, 0.5f}, {250.0f, y}, {170.0f, 150.0f}, ButtonStyle::Blue, "");
    // The picture is handed back through `image` because the switch component, added by the caller
    // after this returns, needs it to show its state.
    image = &Picture(c.scene, "Icon", button.transform(), {0.5f, 0.5f}, {0.0f, 6.0f}, {104.0f, 104.0f},
                     std::move(icon));
    image->preserveAspect = true;
    return button;
}

} // namespace

engine::CanvasGroup& SettingsScreen::Build(ScreenContext& c)
{
    engine::CanvasGroup& panel = ShadedScreen(c, "Settings");
    engine::Transform& p = panel.transform();
    UIManager& ui = c.ui;
    ArtLibrary& art = ArtLibrary::Shared();
    Board(c.scene, "Board", p, {0.5f, 0.5f}, {0.0f, 40.0f}, {920.0f, 1240.0f}, PanelStyle::Cream);
    ui.settingText =
        &Label(c.scene, "TitleText", p, {0.5f, 0.5f}, {0.0f, 560.0f}, {760.0f, 130.0f}, "", 90.0f, kInk);

    engine::Image* soundImage = nullptr;
    engine::Button& sound = SwitchRow(c, p, "SwitchSoundState", 370.0f, Word("setting_sound"),
                                      art.IconSprite(::Icon::SpeakerOn), soundImage);
    auto& soundSwitch = sound.gameObject().AddComponent<Brackwater::SoundsButton>();
    // The shop creates its sound sources under this same parent, which puts them within reach of
    // the switch. A source created elsewhere would not be.
    soundSwitch.soundsParent = &c.soundSources;
    soundSwitch.image = soundImage;
    soundSwitch.soundOnSprite = art.IconSprite(::Icon::SpeakerOn);
    soundSwitch.soundOffSprite = art.IconSprite(::Icon::SpeakerOff);
    soundSwitch.offColor = {0.7f, 0.7f, 0.7f, 1.0f};
    // The click goes to the switch component on this button and not to the screen manager, as the
    // other clicks of the panel do.
    OnClick<Brackwater::SoundsButton>(sound, soundSwitch,
                                      [](Brackwater::SoundsButton& s) { s.SwitchSoundState(); });

    engine::Image* vibrationImage = nullptr;
    engine::Button& vibration = SwitchRow(c, p, "SwitchVibrationState", 190.0f, Word("setting_vibration"),
                                          art.IconSprite(::Icon::VibrationOn), vibrationImage);
    auto& vibrationSwitch = vibration.gameObject().AddComponent<Brackwater::VibrationButton>();
    vibrationSwitch.vibrationParent = &vibration.transform();
    vibrationSwitch.image = vibrationImage;
    vibrationSwitch.vibrationOnSprite = art.IconSprite(::Icon::VibrationOn);
    vibrationSwitch.vibrationOffSprite = art.IconSprite(::Icon::VibrationOff);
    OnClick<Brackwater::VibrationButton>(vibration, vibrationSwitch,
                                         [](Brackwater::VibrationButton& v) { v.SwitchVibrationState(); });

    // Languages, two by two; the current one is green.
    const std::string current = engine::Services::localization().language();
    // Index 0 lands at (-200, 0), 1 at (200, 0), 2 at (-200, -150) and 3 at (200, -150). There are
    // just two rows: a fifth language, i = 4, would get the same place as i = 2, so the formula
    // for y must grow with the list. The names come from a parallel array in the same order as the
    // codes.
    for (size_t i = 0; i < kLanguages.size(); ++i) {
        const float x = (i % 2 == 0) ? -200.0f : 200.0f;
        const float y = (i < 2) ? 0.0f : -150.0f;
        const char* code = kLanguages[i];
        // The colour is chosen once, during the build, and the listener doesn't repaint it; after
        // a successful choice the reload creates the buttons again with the new one green.
        // `current` is a std::string, so the comparison is by text and not by pointer.
        engine::Button& button =
            FaceButton(c.scene, LanguageButtonName(code), p, {0.5f, 0.5f}, {x, y}, {360.0f, 126.0f},
                       current == code ? ButtonStyle::Green : ButtonStyle::Grey, kLanguageNames[i], 52.0f);
        // The listener runs long after this loop has ended, so it captures its own copy of the
        // code.
        std::string choice = code;
        button.onClick.AddListener([choice] {
            // The language must be set before the reload, because the rebuilt screens read their
            // words from the service. If it is refused, the early return keeps the scene and its
            // captions as they are.
            if (!engine::Services::localization().SetLanguage(choice)) {
                engine::Log::Warning(engine::LogChannel::Ui,
                                     "no captions for language \"" + choice + "\"; keeping the current one");
                return;
            }
            // Every caption is read when its screen is entered; a fresh scene reads them all again.
            if (engine::Scene* scene = engine::Scene::Current()) scene->LoadScene(0);
        });
    }

    // Wide enough that "Politique de confidentialité" keeps a readable size.
    engine::Button& privacy = FaceButton(c.scene, "OnClickPrivacy", p, {0.5f, 0.5f}, {0.0f, -330.0f},
                                         {760.0f, 110.0f}, ButtonStyle::Grey, "");
    ui.settingPrivacyText =
        &Label(c.scene, "Text", privacy.transform(), {0.5f, 0.5f}, {0.0f, 4.0f}, {700.0f, 80.0f}, "", 50.0f);
    OnClick<UIManager>(privacy, ui, [](UIManager& u) { u.OnClickPrivacy(); });

    // The caption is given here as plain text, so unlike the title it needs no field in the
    // manager.
    engine::Button& close = FaceButton(c.scene, "CloseSettings", p, {0.5f, 0.5f}, {0.0f, -480.0f},
                                       {440.0f, 140.0f}, ButtonStyle::Green, "OK", 64.0f);
    OnClick<UIManager>(close, ui, [](UIManager& u) { u.CloseSettings(); });
    return panel;
}
