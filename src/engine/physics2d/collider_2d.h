#pragma once
// 2D colliders on interface rectangles (or any object), for trigger contacts such as the
// level-complete needle passing over its zones. Sizes are in the object's local units (reference
// pixels under a canvas) and follow its scale; boxes take the axis-aligned bounds of a rotated rect.
// When two colliders start to overlap and at least one is a trigger, every enabled component of
// each object gets OnTriggerEnter2D with the other collider (see Physics2DSystem).
#include "engine/core/component.h"
#include "engine/physics2d/shape_2d.h"

#include <glm/glm.hpp>

namespace engine {

class Collider2D : public Component
{
public:
    bool isTrigger = false;
    glm::vec2 offset{0.0f}; // local units, from the rect centre (or the object origin without a rect)

    // The shape in window pixels now.
    virtual Shape2D WorldShape() const = 0;

protected:
    // The local centre: the rect's centre (with a RectTransform) or the origin, plus offset.
    glm::vec2 LocalCenter(bool fromRect) const;
};

} // namespace engine
