#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Time::Reset()
{
    deltaTime_ = unscaledDeltaTime_ = 0.0f;
    time_ = unscaledTime_ = fixedTime_ = fixedAccumulator_ = 0.0;
    frameCount_ = 0;
    timeScale_ = 1.0f;
    targetFrameRate_ = -1;
    maximumDeltaTime_ = kMaximumDeltaTime;
    inFixedStep_ = false;
}

void Time::BeginFrame(float unscaledDelta)
{
    unscaledDelta = std::max(0.0f, unscaledDelta);
    unscaledDeltaTime_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    // A long stall (a debugger, a slow load) must not turn into a burst of game time.
    deltaTime_ = std::min(unscaledDelta, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
}

} // namespace engine
