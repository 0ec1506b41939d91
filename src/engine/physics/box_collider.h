#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public ComponentOf<BoxCollider, Collider>
{
public:
    glm::vec3 center{0.0f}; // local units
    glm::vec3 size{1.0f};   // full size, local units

    ColliderShape Describe() const override;
};

} // namespace engine
