/*
 * Turns a circle collider into a world circle, falling back to the explicit radius when there is
 * no RectTransform.
 */
#include "engine/physics2d/circle_collider_2d.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Shape2D CircleCollider2D::WorldShape() const
{
    float r = radius;
    auto* rt = useRectSize ? GetComponent<RectTransform>() : nullptr;
    if (rt) r = 0.5f * std::min(std::abs(rt->size().x), std::abs(rt->size().y));
    glm::vec2 c = LocalCenter(rt != nullptr);
    glm::mat4 m = transform().localToWorldMatrix();
    // The column lengths are the x and y scales; the larger wins, so radius 50 at scale (2, 3)
    // becomes 150.
    float scale = std::max(glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1])));
    return Shape2D::Circle(glm::vec2(m * glm::vec4(c, 0.0f, 1.0f)), std::abs(r) * scale);
}

} // namespace engine
