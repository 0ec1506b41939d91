#pragma once
// Base of the widgets that take a finger: buttons and sliders. The interface system sends them the
// pointer; they tint their target graphic for their state.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

#include <glm/glm.hpp>

namespace engine {

// Multipliers of the target graphic's colour per state.
struct StateColors
{
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};  // while held under the finger
    glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.5f}; // not interactable
};

class Selectable : public Component
{
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic; // tinted by state; empty: the first graphic on this object
    StateColors colors;

    // The own flag and every enabled canvas group above (interactable). The component's enabled flag
    // is separate: a disabled button is skipped altogether.
    bool IsInteractable() const;
    // Takes clicks now: enabled, on an active object, interactable.
    bool IsClickable() const { return isActiveAndEnabled() && IsInteractable(); }
    Graphic* ResolvedTargetGraphic() const;

    void VisitRefs(RefVisitor& v) override { v(targetGraphic); }

    // Pointer events from the interface system, positions in window pixels (origin bottom left).
    virtual void OnPointerDown(glm::vec2 /*pixel*/) {}
    virtual void OnDrag(glm::vec2 /*pixel*/) {}
    virtual void OnPointerUp(glm::vec2 /*pixel*/) {}
    // Press and release over this same widget.
    virtual void OnPointerClick() {}
};

} // namespace engine
