#pragma once
// Fades and gates a whole widget subtree. alpha multiplies down the tree; interactable = false makes
// every button and slider below unclickable; blocksRaycasts = false lets touches pass through the
// subtree to whatever lies beneath. Alpha never affects touches: a group at alpha 0 that still blocks
// still takes them (screens are hidden with alpha 0, interactable and blocksRaycasts all off).
// A disabled CanvasGroup component has no effect.
#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public ComponentOf<CanvasGroup>
{
public:
    float alpha = 1.0f; // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
};

// What the groups on an object and all its ancestors add up to.
struct GroupState
{
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

GroupState EffectiveGroupState(const GameObject& object);

} // namespace engine
