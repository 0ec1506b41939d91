#include "engine/physics/box_collider.h"

namespace engine {

ColliderShape BoxCollider::Describe() const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

} // namespace engine
