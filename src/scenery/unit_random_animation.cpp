/*
 * Finds the state that layer 0 is in at start and plays that same state from a random point.
 */
#include "scenery/unit_random_animation.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

using namespace engine;

void UnitRandomAnimation::Start()
{
    animator = GetComponent<Animator>();
    if (!animator || !animator->controller) {
        Log::Warning(engine::LogChannel::Scenery,
                     "UnitRandomAnimation on '" + name() + "': no animator with a controller");
        return;
    }
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // Play is given a name, but the current state is known by its hash; an unknown hash leaves the
    // animation alone.
    int state = animator->controller->FindStateByHash(info.nameHash);
    if (state < 0) return;
    animator->Play(animator->controller->state(state).name, 0, Random::Range(0.0f, 1.0f));
}
