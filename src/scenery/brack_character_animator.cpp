/*
 * Links a character controller's events to its visible model. Awake subscribes to all three, and
 * from then on the controller's notifications drive the heading and the run and idle states. The
 * model and the animator are optional: a handler does nothing without the one it needs.
 */
#include "scenery/brack_character_animator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <cmath>

using namespace engine;

namespace Brackwater {

void BrackCharacterAnimator::Awake()
{
    brackCharacterController = GetComponent<BrackCharacterController>();
    if (!brackCharacterController) {
        Log::Warning(engine::LogChannel::Scenery,
                     "BrackCharacterAnimator on '" + name() + "': no BrackCharacterController on the object");
        return;
    }
    BrackCharacterController& c = *brackCharacterController;
    // The handlers capture this, so the subscriptions are stored as members of the same component.
    moving_ = c.onCharacterMoving.Subscribe([this](glm::vec3 v) { OnCharacterMoving(v); });
    started_ = c.onCharacterStartedMoving.Subscribe([this] { PlayRunAnimation(); });
    stopped_ = c.onCharacterStoppedMoving.Subscribe([this] { PlayIdleAnimation(); });
}

void BrackCharacterAnimator::OnCharacterMoving(glm::vec3 movementVector)
{
    if (!characterRendererTransform) return;
    float length = glm::length(movementVector);
    // A finger resting on its press point has no direction: keep the model's heading.
    if (!(length > 1e-6f) || !std::isfinite(length)) return;
    Transform& model = *characterRendererTransform;
    // The target lies one unit behind the movement: a drag towards +x aims the model at -x.
    model.LookAt(model.position() - movementVector / length);
}

void BrackCharacterAnimator::PlayRunAnimation()
{
    if (animator) animator->Play("Run");
}

void BrackCharacterAnimator::PlayIdleAnimation()
{
    if (animator) animator->Play("Idle");
}

} // namespace Brackwater
