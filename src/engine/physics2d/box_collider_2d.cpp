/*
 * Turns a box collider into an axis-aligned world shape; without a RectTransform it uses the
 * explicit size even when useRectSize is set.
 */
#include "engine/physics2d/box_collider_2d.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace engine {

Shape2D BoxCollider2D::WorldShape() const
{
    glm::vec2 s = size;
    auto* rt = useRectSize ? GetComponent<RectTransform>() : nullptr;
    if (rt) s = rt->size();
    glm::vec2 c = LocalCenter(rt != nullptr);
    glm::vec2 h = glm::abs(s) * 0.5f;
    glm::mat4 m = transform().localToWorldMatrix();
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    // Under rotation any corner can be the extreme one, so all four are mapped: a 100 x 100 box at
    // 45 degrees gets half extents near 70.7.
    for (glm::vec2 corner :
         {c - h, glm::vec2(c.x + h.x, c.y - h.y), c + h, glm::vec2(c.x - h.x, c.y + h.y)}) {
        glm::vec2 p(m * glm::vec4(corner, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Shape2D::Box((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

} // namespace engine
