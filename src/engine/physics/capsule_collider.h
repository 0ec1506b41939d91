#pragma once
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider>
{
public:
    static constexpr int kAxisX = 0;
    static constexpr int kAxisY = 1;
    static constexpr int kAxisZ = 2;

    glm::vec3 center{0.0f}; // local units
    float radius = 0.5f;    // scaled by the larger of the two axes across the capsule
    float height = 2.0f;    // end to end including the caps; never less than 2 * radius
    int direction = kAxisY; // the capsule's long axis

    ColliderShape Describe() const override;
};

} // namespace engine
