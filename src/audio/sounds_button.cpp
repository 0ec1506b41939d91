#include "audio/sounds_button.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "progress/player_prefs_manager.h"

#include <algorithm>

namespace Brackwater {

void SoundsButton::Awake()
{
    // Only 0 means on: a damaged or hand-edited value leaves sound off.
    state = PlayerPrefsManager::GetSoundState() == 0;
    if (state)
        TurnSoundOn();
    else
        TurnSoundOff();
}

void SoundsButton::SwitchSoundState()
{
    if (state)
        TurnSoundOff();
    else
        TurnSoundOn();
    SaveState();
}

void SoundsButton::TurnSoundOn()
{
    SetSounds(1);
    state = true;
    StopAllRoutines();
    StartRoutine(SwitchRoutine());
    ShowSprite(soundOnSprite);
}

void SoundsButton::TurnSoundOff()
{
    SetSounds(0);
    state = false;
    ShowSprite(soundOffSprite);
    StopAllRoutines();
    StartRoutine(SwitchRoutine());
}

void SoundsButton::SaveState() { PlayerPrefsManager::SetSoundState(state ? 0 : 1); }

void SoundsButton::SetSounds(int volume)
{
    engine::Transform* parent = soundsParent.get();
    if (!parent) return;
    float v = static_cast<float>(std::clamp(volume, 0, 1));
    for (engine::Transform* child : parent->children())
        if (auto* source = child->gameObject().GetComponent<engine::AudioSource>()) source->SetVolume(v);
}

void SoundsButton::ShowSprite(const engine::SpritePtr& sprite)
{
    if (engine::Image* img = image.get()) img->sprite = sprite;
}

// Fades the button from the old state's colour to the new one's. It runs one frame past the
// duration so the final colour is always reached exactly.
engine::Routine SoundsButton::SwitchRoutine()
{
    float t = 0.0f;
    while (t < kSwitchSeconds + engine::Time::deltaTime()) {
        float f = std::clamp(t / kSwitchSeconds, 0.0f, 1.0f);
        glm::vec4 from = state ? offColor : onColor;
        glm::vec4 to = state ? onColor : offColor;
        if (engine::Image* img = image.get()) img->color = from + (to - from) * f;
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

} // namespace Brackwater
