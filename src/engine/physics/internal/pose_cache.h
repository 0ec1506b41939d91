#pragma once
// World poses of many transforms that share a parent (the crowd under "Soldiers Parent"), with the
// parent's matrices worked out once per pass. Reads give exactly what Transform::position() and
// rotation() give, so a pose written back after a step compares equal before the next one.
#include "engine/core/transform.h"
#include "engine/physics/pose.h"

namespace engine {

class PoseCache
{
public:
    Pose Read(const Transform& t);
    // Places the transform at a world pose; `rotation` false leaves its rotation alone.
    void Write(Transform& t, const Pose& pose, bool rotation);
    void Forget() { parent_ = nullptr; }

private:
    void Use(const Transform* parent);

    const Transform* parent_ = nullptr;
    glm::mat4 matrix_{1.0f}, inverse_{1.0f};
    glm::quat inverseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasInverse_ = false;
};

} // namespace engine
