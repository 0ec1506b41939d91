/*
 * A collider shaped as a box: two watched settings hold its geometry, and Describe reports them in
 * the form shared by all colliders.
 */
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public ComponentOf<BoxCollider, Collider>
{
public:
    Watched<glm::vec3, Collider> center{this, glm::vec3(0.0f)}; // local units
    Watched<glm::vec3, Collider> size{this, glm::vec3(1.0f)};   // full size, local units

    BoxCollider() = default;
    BoxCollider(const BoxCollider& other);

    ColliderShape Describe() const override;
};

} // namespace engine
