#pragma once
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider>
{
public:
    static constexpr int kAxisX = 0;
    static constexpr int kAxisY = 1;
    static constexpr int kAxisZ = 2;

    Watched<glm::vec3, Collider> center{this, glm::vec3(0.0f)}; // local units
    Watched<float, Collider> radius{this, 0.5f}; // scaled by the larger of the two axes across the capsule
    Watched<float, Collider> height{this, 2.0f}; // end to end including the caps; never less than 2 * radius
    Watched<int, Collider> direction{this, kAxisY}; // the capsule's long axis

    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider& other);

    ColliderShape Describe() const override;
};

} // namespace engine
