#include "audio/vibration_button.h"

#include "engine/core/time.h"
#include "progress/player_prefs_manager.h"

namespace Brackwater {
namespace {
constexpr float kSwitchSeconds = 0.3f;
}

void VibrationButton::Awake()
{
    // Only 0 means on: a damaged or hand-edited value leaves haptics off.
    state = PlayerPrefsManager::GetVibrationState() == 0;
    if (state)
        TurnVibrationOn();
    else
        TurnVibrationOff();
}

void VibrationButton::SwitchVibrationState()
{
    if (state)
        TurnVibrationOff();
    else
        TurnVibrationOn();
    SaveState();
}

void VibrationButton::TurnVibrationOn()
{
    state = true;
    StopAllRoutines();
    StartRoutine(SwitchRoutine());
    ShowSprite(vibrationOnSprite);
}

void VibrationButton::TurnVibrationOff()
{
    state = false;
    ShowSprite(vibrationOffSprite);
    StopAllRoutines();
    StartRoutine(SwitchRoutine());
}

void VibrationButton::SaveState() { PlayerPrefsManager::SetVibrationState(state ? 0 : 1); }

void VibrationButton::ShowSprite(const engine::SpritePtr& sprite)
{
    if (engine::Image* img = image.get()) img->sprite = sprite;
}

// Lasts as long as the sound switch's fade; the picture alone shows this switch's state, so the
// colour is left as the layout set it.
engine::Routine VibrationButton::SwitchRoutine()
{
    float t = 0.0f;
    while (t < kSwitchSeconds + engine::Time::deltaTime()) {
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

} // namespace Brackwater
