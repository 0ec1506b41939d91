/*
 * Each public call passes a fixed state name to Play, and only Attack first asks AnimationGuard
 * for permission.
 */
#include "crowd/soldier_animator.h"

#include "crowd/animation_guard.h"
#include "engine/anim/animator.h"
#include "engine/core/random.h"

void SoldierAnimator::Play(const char* state)
{
    // The reference can be empty, as before Soldier::SetCharacter sets it; the request is then
    // dropped.
    if (engine::Animator* a = animator.get()) a->Play(state);
}

void SoldierAnimator::Idle() { Play(kIdle); }
void SoldierAnimator::Walk() { Play(kWalking); }
void SoldierAnimator::Die() { Play(kDying); }
void SoldierAnimator::Salsa() { Play(kSalsa); }
void SoldierAnimator::Victory() { Play(kVictory); }

void SoldierAnimator::Attack()
{
    if (AnimationGuard::MayPlay(animator.get(), AnimationGuard::kAttackClipPrefix)) Play(kAttack);
}

void SoldierAnimator::FallAnimation() { Play(engine::Random::Range(1, 3) == 1 ? kFall1 : kFall2); }
