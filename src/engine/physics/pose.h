#pragma once
// A rigid frame (position and rotation, no scale) with composition, used to place bodies and colliders.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct Pose
{
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    // The frame `local` expressed in this frame, in world terms.
    Pose operator*(const Pose& local) const
    {
        return {position + rotation * local.position, rotation * local.rotation};
    }
    Pose Inverse() const
    {
        glm::quat inv = glm::conjugate(rotation);
        return {inv * -position, inv};
    }
    glm::vec3 TransformPoint(glm::vec3 p) const { return position + rotation * p; }
    glm::vec3 InverseTransformPoint(glm::vec3 p) const { return glm::conjugate(rotation) * (p - position); }
    glm::vec3 InverseTransformDirection(glm::vec3 d) const { return glm::conjugate(rotation) * d; }
    friend bool operator==(const Pose& a, const Pose& b)
    {
        return a.position == b.position && a.rotation == b.rotation;
    }
};

} // namespace engine
