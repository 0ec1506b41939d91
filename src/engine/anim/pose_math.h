#pragma once
// Small helpers for writing procedural clips: bone turns by convention and keyed curves.
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <initializer_list>

namespace engine::posemath {

// A hanging limb (arm, leg) whose far end moves forward for positive degrees.
inline glm::quat Swing(float degrees) { return glm::angleAxis(glm::radians(-degrees), glm::vec3(1, 0, 0)); }
// An upright bone (spine, root) tilting forward for positive degrees.
inline glm::quat Lean(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
// Lifts an arm out to its side: the left arm turns one way about z, the right the other.
inline glm::quat Raise(float degrees, bool left)
{
    return glm::angleAxis(glm::radians(left ? -degrees : degrees), glm::vec3(0, 0, 1));
}
inline glm::quat Twist(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
inline glm::quat Roll(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// Smooth interpolation through (time, value) keys with rising times.
inline float Keys(float t, std::initializer_list<glm::vec2> keys)
{
    const glm::vec2* prev = keys.begin();
    for (const glm::vec2* k = keys.begin(); k != keys.end(); ++k) {
        if (t <= k->x) {
            if (k == prev || k->x <= prev->x) return k->y;
            float u = (t - prev->x) / (k->x - prev->x);
            u = u * u * (3.0f - 2.0f * u);
            return prev->y + (k->y - prev->y) * u;
        }
        prev = k;
    }
    return prev->y;
}

} // namespace engine::posemath
