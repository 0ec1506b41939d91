/*
 * Empties a transform by taking child 0 until none remains; without the detaching, the count would
 * not fall within the loop.
 */
#include "flow/transform_extension.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace Brackwater {

void TransformExtension::Clear(engine::Transform& parent)
{
    while (parent.childCount() > 0) {
        engine::Transform* child = parent.GetChild(0);
        child->SetParent(nullptr);
        engine::Destroy(&child->gameObject());
    }
}

} // namespace Brackwater
