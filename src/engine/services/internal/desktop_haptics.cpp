/*
 * Turns haptic requests into rumbles of a game controller through SDL. Initialize brings the SDL
 * subsystems up and looks for a controller; Haptic and Vibrate then pick a Rumble, pass it to Play
 * and record the request with the outcome. Play goes through OpenController each time, so a
 * controller that is unplugged or plugged in between requests is noticed. Release undoes
 * Initialize and also runs from the destructor.
 */
#include "engine/services/internal/desktop_haptics.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

// Scales to SDL's 16-bit motor range: 0.5 becomes 32767, and 1.5 is clamped to 1 and becomes
// 65535. Without the clamp a larger value would not fit in Uint16.
Uint16 Strength(float f) { return static_cast<Uint16>(std::clamp(f, 0.0f, 1.0f) * 0xFFFF); }

SDL_GameController* AsController(void* p) { return static_cast<SDL_GameController*>(p); }

} // namespace

DesktopHaptics::DesktopHaptics(bool useController) : useController_(useController) {}

DesktopHaptics::~DesktopHaptics() { Release(); }

DesktopHaptics::Rumble DesktopHaptics::RumbleFor(HapticType type)
{
    switch (type) {
    case HapticType::Selection:
        return {0.15f, 0.25f, 20};
    case HapticType::Success:
        return {0.45f, 0.8f, 150};
    case HapticType::Warning:
        return {0.6f, 0.6f, 160};
    case HapticType::Failure:
        return {0.8f, 0.4f, 200};
    case HapticType::LightImpact:
        return {0.2f, 0.3f, 30};
    case HapticType::MediumImpact:
        return {0.5f, 0.5f, 45};
    case HapticType::HeavyImpact:
        return {0.9f, 0.9f, 60};
    case HapticType::RigidImpact:
        return {0.6f, 1.0f, 25};
    case HapticType::SoftImpact:
        return {0.35f, 0.15f, 40};
    case HapticType::None:
        return {0.0f, 0.0f, 0};
    }
    return {0.0f, 0.0f, 0};
}

void DesktopHaptics::Initialize()
{
    // A repeated call does nothing, which keeps one SDL_InitSubSystem matched by one
    // SDL_QuitSubSystem in Release.
    if (!useController_ || subsystemUp_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
        Log::Warning(LogChannel::Haptics, std::string("no game controller support: ") + SDL_GetError());
        // Turns the controller off for the life of this object, so a later Initialize returns at
        // once instead of trying and warning again.
        useController_ = false;
        return;
    }
    subsystemUp_ = true;
    OpenController();
}

void DesktopHaptics::Release()
{
    // The controller is closed while its subsystem is still up. Both steps clear their own state,
    // so a second Release is harmless.
    if (controller_) {
        SDL_GameControllerClose(AsController(controller_));
        controller_ = nullptr;
    }
    if (subsystemUp_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
        subsystemUp_ = false;
    }
}

bool DesktopHaptics::OpenController()
{
    if (!subsystemUp_) return false;
    // An open controller is kept while it stays attached; a detached one is closed below and the
    // search starts over.
    if (controller_ && SDL_GameControllerGetAttached(AsController(controller_))) return true;
    if (controller_) {
        SDL_GameControllerClose(AsController(controller_));
        controller_ = nullptr;
    }
    // A controller plugged in since the last look is only seen after the joystick list is refreshed.
    SDL_JoystickUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            controller_ = c;
            Log::Info(LogChannel::Haptics,
                      std::string("rumble on ") +
                          (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "a game controller"));
            return true;
        }
    }
    return false;
}

bool DesktopHaptics::Play(const Rumble& rumble)
{
    // HapticType::None maps to 0 milliseconds and stops here, as does a request made before
    // Initialize; the caller still records it with played false.
    if (!useController_ || !subsystemUp_ || rumble.milliseconds <= 0) return false;
    if (!OpenController()) return false;
    return SDL_GameControllerRumble(AsController(controller_), Strength(rumble.low), Strength(rumble.high),
                                    static_cast<Uint32>(rumble.milliseconds)) == 0;
}

void DesktopHaptics::Haptic(HapticType type)
{
    HapticRecord r;
    r.type = type;
    r.frame = Time::frameCount();
    r.played = Play(RumbleFor(type));
    Record(r);
}

void DesktopHaptics::Vibrate()
{
    HapticRecord r;
    r.vibrate = true;
    r.frame = Time::frameCount();
    r.played = Play(kVibrateRumble);
    Record(r);
}

} // namespace engine
