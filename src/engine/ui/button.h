#pragma once
// A clickable widget. A click is a press and a release over the same button while it is clickable
// (component enabled, object active, interactable, every canvas group above interactable); then the
// handlers of onClick run in the order they were added.
#include "engine/events/engine_event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public ComponentOf<Button, Selectable>
{
public:
    EngineEvent<> onClick;

    void VisitRefs(RefVisitor& v) override
    {
        Selectable::VisitRefs(v);
        v(onClick);
    }
    void OnPointerClick() override;
    // Clicks it as a finger would (keyboard shortcuts, tests); false and nothing when not clickable.
    bool Press();
};

} // namespace engine
