/*
 * Combines the canvas groups from an object up to its root: alphas multiply, so 0.5 under 0.5
 * gives 0.25, and one false flag anywhere turns that flag off for the result.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine {

GroupState EffectiveGroupState(const GameObject& object)
{
    GroupState s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject().components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled() || g->destroyPending()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        }
    }
    return s;
}

} // namespace engine
