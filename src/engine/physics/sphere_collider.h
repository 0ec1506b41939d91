#pragma once
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public ComponentOf<SphereCollider, Collider>
{
public:
    glm::vec3 center{0.0f}; // local units
    float radius = 0.5f;    // scaled by the largest axis of the transform's scale

    ColliderShape Describe() const override;
};

} // namespace engine
