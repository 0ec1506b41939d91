/*
 * Answers whether a widget accepts input and which graphic shows its state.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const
{
    // A false own flag skips the group lookup.
    return interactable && EffectiveGroupState(gameObject()).interactable;
}

Graphic* Selectable::ResolvedTargetGraphic() const
{
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

} // namespace engine
