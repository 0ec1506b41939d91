/*
 * Derives a widget's on-screen scale, orientation and final colour from the placement it is
 * handed, changing neither widget nor placement.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace engine {

glm::vec2 GraphicPlacement::pixelScale() const
{
    return {glm::length(glm::vec2(world[0])), glm::length(glm::vec2(world[1]))};
}

bool GraphicPlacement::axisAligned() const
{
    // The tolerance is relative: an axis of 100 pixels per unit may lean by 0.001. A zero-length
    // axis fails the sign tests.
    constexpr float kEps = 1e-5f;
    return std::abs(world[0].y) <= kEps * std::abs(world[0].x) &&
           std::abs(world[1].x) <= kEps * std::abs(world[1].y) && world[0].x > 0.0f && world[1].y > 0.0f;
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

glm::vec4 Graphic::DrawColor(const GraphicPlacement& placement) const
{
    glm::vec4 c = color * stateTint_;
    c.a *= placement.alpha;
    return c;
}

} // namespace engine
