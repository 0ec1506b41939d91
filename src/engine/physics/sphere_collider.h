#pragma once
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public ComponentOf<SphereCollider, Collider>
{
public:
    Watched<glm::vec3, Collider> center{this, glm::vec3(0.0f)}; // local units
    Watched<float, Collider> radius{this, 0.5f}; // scaled by the largest axis of the transform's scale

    SphereCollider() = default;
    SphereCollider(const SphereCollider& other);

    ColliderShape Describe() const override;
};

} // namespace engine
