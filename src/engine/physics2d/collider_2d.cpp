/*
 * Finds a 2D collider's centre in local units, using the origin if no RectTransform is found.
 */
#include "engine/physics2d/collider_2d.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

glm::vec2 Collider2D::LocalCenter(bool fromRect) const
{
    glm::vec2 c(0.0f);
    if (fromRect)
        if (auto* rt = GetComponent<RectTransform>()) c = rt->rect().center();
    return c + offset;
}

} // namespace engine
