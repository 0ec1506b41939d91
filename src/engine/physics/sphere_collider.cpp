#include "engine/physics/sphere_collider.h"

namespace engine {

ColliderShape SphereCollider::Describe() const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

} // namespace engine
