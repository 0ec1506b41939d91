#pragma once
// Turns the primary pointer into press, drag and release notifications for a single character. The
// layout connects them (usually to BrackCharacterController::StartMoving, MoveCharacter, StopMoving).
#include "engine/core/component.h"
#include "engine/events/engine_event.h"
#include "scenery/owned_event.h"

#include <glm/glm.hpp>

namespace Brackwater {

class BrackCharacterInput : public engine::ComponentOf<BrackCharacterInput>
{
public:
    using SendInput = OwnedEvent<>;
    using MouseDragEvent = engine::EngineEvent<glm::vec3>;

    SendInput sendInput; // kept for layouts that refer to it; nothing raises it
    engine::EngineEvent<> onMousePressed;
    MouseDragEvent onMouseDragged;
    engine::EngineEvent<> onMouseReleased;
    glm::vec3 mouseDragVector{0.0f};

    void Update() override;
    void VisitRefs(engine::RefVisitor& visitor) override
    {
        visitor(onMousePressed);
        visitor(onMouseDragged);
        visitor(onMouseReleased);
    }

    virtual void OnMousePressed();
    virtual void OnMouseDragged();
    virtual void OnMouseReleased();
};

} // namespace Brackwater
