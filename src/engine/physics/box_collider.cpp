/*
 * Copies a box collider, tying each copied setting to the new object, and fills a ColliderShape
 * from its settings.
 */
#include "engine/physics/box_collider.h"

namespace engine {

BoxCollider::BoxCollider(const BoxCollider& other)
    : ComponentOf<BoxCollider, Collider>(other), center(this, other.center), size(this, other.size)
{}

ColliderShape BoxCollider::Describe() const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

} // namespace engine
