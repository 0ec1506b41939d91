#pragma once
// A box trigger or collider: the object's interface rect, or an explicit size.
#include "engine/physics2d/collider_2d.h"

namespace engine {

class BoxCollider2D : public ComponentOf<BoxCollider2D, Collider2D>
{
public:
    bool useRectSize = true;        // the size of the object's RectTransform
    glm::vec2 size{100.0f, 100.0f}; // otherwise this, centred on the object's origin

    Shape2D WorldShape() const override;
};

} // namespace engine
