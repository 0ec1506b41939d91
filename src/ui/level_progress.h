#pragma once
// How far the crowd has come along the course, for the progress bar of the play screen: the front
// soldier's z, from where the crowd's front stood when play began (0) to the castle (1).
#include "engine/core/transform.h"

#include <optional>

namespace Brackwater {

class LevelProgress
{
public:
    // The progress in [0, 1], or none while there is no soldier or no castle to measure. The value
    // never goes back: a front soldier that dies does not undo the way the crowd has come.
    std::optional<float> Measure(const engine::Transform* soldiersParent, const engine::Transform* castle);
    // Forget the start line; the next measurement sets it again.
    void Reset();

private:
    std::optional<float> startZ_;
    float best_ = 0.0f;
};

} // namespace Brackwater
