#pragma once
// A circle trigger or collider: inscribed in the object's interface rect, or an explicit radius.
#include "engine/physics2d/collider_2d.h"

namespace engine {

class CircleCollider2D : public ComponentOf<CircleCollider2D, Collider2D>
{
public:
    bool useRectSize = true; // radius half the smaller side of the object's RectTransform
    float radius = 50.0f;    // otherwise this, centred on the object's origin

    Shape2D WorldShape() const override;
};

} // namespace engine
