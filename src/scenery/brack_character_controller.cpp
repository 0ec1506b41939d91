/*
 * Relays input to listeners as started, moving and stopped events and, with physics movement, also
 * drives the rigid body. canMove gates only the moving step; starting and stopping are announced
 * regardless.
 */
#include "scenery/brack_character_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

using namespace engine;

namespace Brackwater {

void BrackCharacterController::Awake()
{
    if (characterMovementType != MovementType::Physics) return;
    rig = GetComponent<Rigidbody>();
    if (!rig)
        Log::Warning(engine::LogChannel::Scenery,
                     "BrackCharacterController on '" + name() +
                         "': physics movement needs a Rigidbody on the same object");
}

void BrackCharacterController::Start() { canMove = true; }

void BrackCharacterController::StartMoving() { onCharacterStartedMoving(); }

void BrackCharacterController::MoveCharacter(glm::vec3 inputVector)
{
    if (!canMove) return;
    onCharacterMoving(inputVector);
    // Replaces the velocity instead of adding to it: with moveSpeed 2, input (3, 0, 0) gives (6,
    // 0, 0).
    if (characterMovementType == MovementType::Physics && rig) rig->SetVelocity(moveSpeed * inputVector);
}

void BrackCharacterController::StopMoving() { onCharacterStoppedMoving(); }

} // namespace Brackwater
