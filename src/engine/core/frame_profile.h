#pragma once
// Wall time spent in each part of the frame, summed over frames while switched on. The game
// benchmark and the measurement scripts read it to say where a frame goes; switched off (the
// default) it costs one branch per part.
#include <array>
#include <chrono>
#include <cstddef>

namespace engine {

class FrameProfile
{
public:
    enum Section
    {
        kFrameStart,  // systems at the start of the frame: input, interface routing, adverts
        kFixedUpdate, // components' FixedUpdate
        kPhysics,     // the physics step and its trigger callbacks, fixed-step routines
        kUpdate,      // Start, Update, routines and tweens, without the animators
        kAnimation,   // animators: state machines and poses
        kLateUpdate,
        kRender,   // building and submitting the frame's views and interface
        kFrameEnd, // end-of-frame routines, destruction, saving, scene loads
        kSectionCount
    };
    using Clock = std::chrono::steady_clock;

    static void SetEnabled(bool on) { enabled_ = on; }
    static bool enabled() { return enabled_; }
    static void Reset()
    {
        seconds_.fill(0.0);
        systemSeconds_.fill(0.0);
    }
    static double Seconds(Section s) { return seconds_[s]; }
    static const char* Name(Section s);
    // The time of each scene system over all phases, by its place in the scene's list of systems
    // (the runtime knows which system sits where). Places past kMaxSystems are not timed.
    static constexpr int kMaxSystems = 16;
    static double SystemSeconds(int place) { return systemSeconds_[place]; }

    // Times its own lifetime into `section`; with `carvedFrom`, that time is taken out of the
    // section that encloses it (an animator inside the Update pass).
    class Scope
    {
    public:
        explicit Scope(Section section, Section carvedFrom = kSectionCount)
            : section_(section), carvedFrom_(carvedFrom)
        {
            if (enabled_) start_ = Clock::now();
        }
        ~Scope()
        {
            if (!enabled_ || start_ == Clock::time_point{}) return;
            double s = std::chrono::duration<double>(Clock::now() - start_).count();
            seconds_[section_] += s;
            if (carvedFrom_ != kSectionCount) seconds_[carvedFrom_] -= s;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Section section_, carvedFrom_;
        Clock::time_point start_{};
    };

    // Times one call of the system at `place`, inside whichever section encloses it.
    class SystemScope
    {
    public:
        explicit SystemScope(size_t place) : place_(place)
        {
            if (enabled_ && place_ < kMaxSystems) start_ = Clock::now();
        }
        ~SystemScope()
        {
            if (!enabled_ || start_ == Clock::time_point{}) return;
            systemSeconds_[place_] += std::chrono::duration<double>(Clock::now() - start_).count();
        }
        SystemScope(const SystemScope&) = delete;
        SystemScope& operator=(const SystemScope&) = delete;

    private:
        size_t place_;
        Clock::time_point start_{};
    };

private:
    static inline bool enabled_ = false;
    static inline std::array<double, kSectionCount> seconds_{};
    static inline std::array<double, kMaxSystems> systemSeconds_{};
};

} // namespace engine
