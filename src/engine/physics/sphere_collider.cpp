/*
 * Reports a sphere collider's current settings as an unscaled ColliderShape; copying one binds
 * center and radius to the new collider.
 */
#include "engine/physics/sphere_collider.h"

namespace engine {

SphereCollider::SphereCollider(const SphereCollider& other)
    : ComponentOf<SphereCollider, Collider>(other), center(this, other.center), radius(this, other.radius)
{}

ColliderShape SphereCollider::Describe() const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

} // namespace engine
