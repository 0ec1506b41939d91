#pragma once
// Wall time spent in each part of the frame, summed over frames while switched on. The game
// benchmark and the measurement scripts read it to say where a frame goes; switched off (the
// default) it costs one branch per part.
#include <array>
#include <chrono>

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
    static void Reset() { seconds_.fill(0.0); }
    static double Seconds(Section s) { return seconds_[s]; }
    static const char* Name(Section s);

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

private:
    static inline bool enabled_ = false;
    static inline std::array<double, kSectionCount> seconds_{};
};

} // namespace engine
