#pragma once
// Game time (scaled by timeScale) and real time, advanced by the scene once per frame.
#include <cstdint>

namespace engine {

class Time
{
public:
    static constexpr float kFixedDeltaTime = 0.02f;         // seconds per physics step
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f; // the default of maximumDeltaTime

    // During FixedUpdate this is the fixed step, as physics code expects.
    static float deltaTime() { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static uint64_t frameCount() { return frameCount_; }
    static bool inFixedStep() { return inFixedStep_; }

    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // The most game time (before timeScale) one frame may advance, and so the most fixed steps it runs.
    // A slower frame makes the game run slower instead of catching up with more physics steps,
    // which would make the next frame slower still.
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static void SetMaximumDeltaTime(float seconds)
    {
        maximumDeltaTime_ = seconds > 0.0f ? seconds : kMaximumDeltaTime;
    }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Back to the state of a fresh process (tests).
    static void Reset();

private:
    friend class Scene;
    static void BeginFrame(float unscaledDelta);

    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline double fixedTime_ = 0.0;
    static inline double fixedAccumulator_ = 0.0;
    static inline uint64_t frameCount_ = 0;
    static inline float timeScale_ = 1.0f;
    static inline float maximumDeltaTime_ = kMaximumDeltaTime;
    static inline int targetFrameRate_ = -1;
    static inline bool inFixedStep_ = false;
};

} // namespace engine
