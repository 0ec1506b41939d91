/*
 * Copies a capsule collider, tying each setting to the new object, and reports the settings as
 * they stand, leaving scale to whoever reads the shape.
 */
#include "engine/physics/capsule_collider.h"

namespace engine {

CapsuleCollider::CapsuleCollider(const CapsuleCollider& other)
    : ComponentOf<CapsuleCollider, Collider>(other), center(this, other.center), radius(this, other.radius),
      height(this, other.height), direction(this, other.direction)
{}

ColliderShape CapsuleCollider::Describe() const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

} // namespace engine
