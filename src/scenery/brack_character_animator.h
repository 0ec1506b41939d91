#pragma once
// Shows what the character controller does: turns the visible model away from the drag and switches
// between the "Run" and "Idle" states as movement starts and stops.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/events/event.h"
#include "scenery/brack_character_controller.h"

#include <glm/glm.hpp>

namespace Brackwater {

class BrackCharacterAnimator : public engine::ComponentOf<BrackCharacterAnimator>
{
public:
    engine::Ref<BrackCharacterController> brackCharacterController; // on the same object, found at creation
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> characterRendererTransform; // the visible model

    void Awake() override;
    void VisitRefs(engine::RefVisitor& visitor) override
    {
        visitor(brackCharacterController);
        visitor(animator);
        visitor(characterRendererTransform);
    }

    void OnCharacterMoving(glm::vec3 movementVector);
    void PlayRunAnimation();
    void PlayIdleAnimation();

private:
    engine::Subscription moving_, started_, stopped_;
};

} // namespace Brackwater
