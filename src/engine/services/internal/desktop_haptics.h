#pragma once
// Haptics on the desktop: a rumble of the first connected game controller, shaped per haptic type.
// Without a controller (or in a headless run) requests are only recorded.
#include "engine/services/haptic_service.h"

namespace engine {

class DesktopHaptics : public HapticService
{
public:
    // useController false: never touch the controller subsystem (headless runs, tests).
    explicit DesktopHaptics(bool useController);
    ~DesktopHaptics() override;
    DesktopHaptics(const DesktopHaptics&) = delete;
    DesktopHaptics& operator=(const DesktopHaptics&) = delete;

    void Initialize() override;
    void Release() override;
    void Haptic(HapticType type) override;
    void Vibrate() override;

    bool controllerOpen() const { return controller_ != nullptr; }

    struct Rumble
    {
        float low;  // 0..1, the heavy motor
        float high; // 0..1, the light motor
        int milliseconds;
    };
    static Rumble RumbleFor(HapticType type);
    static constexpr Rumble kVibrateRumble{0.6f, 0.6f, 400};

private:
    bool Play(const Rumble& rumble);
    bool OpenController();

    bool useController_;
    bool subsystemUp_ = false;
    void* controller_ = nullptr; // SDL_GameController, kept out of the header
};

} // namespace engine
