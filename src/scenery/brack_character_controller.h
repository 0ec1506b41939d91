#pragma once
// Moves a single touch-driven character. The layout wires an input component's notifications to
// StartMoving, MoveCharacter and StopMoving; with physics movement the drag sets the rigid body's
// velocity directly.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "scenery/owned_event.h"

#include <glm/glm.hpp>

namespace Brackwater {

enum class MovementType
{
    Physics = 0,    // the drag drives the rigid body on the same object
    Controlled = 1, // something outside this kit moves the character
};

enum class ControlType
{
    Tap = 0,
    Slide = 1,
    Joystick = 2,
};

class BrackCharacterController : public engine::ComponentOf<BrackCharacterController>
{
public:
    using OnCharacterStartedMoving = OwnedEvent<>;
    using OnCharacterMoving = OwnedEvent<glm::vec3>; // the movement vector
    using OnCharacterStoppedMoving = OwnedEvent<>;

    OnCharacterStartedMoving onCharacterStartedMoving;
    OnCharacterMoving onCharacterMoving;
    OnCharacterStoppedMoving onCharacterStoppedMoving;

    MovementType characterMovementType = MovementType::Physics;
    ControlType characterControlType = ControlType::Tap; // informative: the wiring decides the control
    bool canMove = false;                                // true from the first frame on
    float moveSpeed = 1.0f;                              // velocity per unit of input vector
    engine::Ref<engine::Rigidbody> rig;                  // with Physics: the body on the same object

    void Awake() override;
    void Start() override;
    void VisitRefs(engine::RefVisitor& visitor) override { visitor(rig); }

    void StartMoving();
    void MoveCharacter(glm::vec3 inputVector);
    void StopMoving();
    bool CanMove() const { return canMove; }
};

} // namespace Brackwater
