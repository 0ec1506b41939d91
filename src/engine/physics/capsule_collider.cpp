#include "engine/physics/capsule_collider.h"

namespace engine {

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
