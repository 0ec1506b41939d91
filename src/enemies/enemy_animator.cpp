/*
 * Maps the enemy's requests onto animator states; those repeated every frame pass a guard, while
 * Idle and Jump play at once.
 */
#include "enemies/enemy_animator.h"

#include "crowd/animation_guard.h"
#include "engine/anim/animator.h"
#include "engine/core/random.h"

#include <algorithm>

void EnemyAnimator::GuardedPlay(const char* state)
{
    if (AnimationGuard::MayPlay(animator.get(), AnimationGuard::kAttackClipPrefix)) animator->Play(state);
}

void EnemyAnimator::IdleBoss() { GuardedPlay(kCombatIdle); }
void EnemyAnimator::Walk() { GuardedPlay(kAttack); }
void EnemyAnimator::Salsa() { GuardedPlay(kAttack); }

void EnemyAnimator::Die()
{
    // The guard looks for a death clip here, so no new death is drawn while one runs.
    if (!AnimationGuard::MayPlay(animator.get(), AnimationGuard::kDeathClipPrefix)) return;
    animator->Play(kDeaths[engine::Random::Range(1, 4) - 1]);
}

void EnemyAnimator::Idle()
{
    if (engine::Animator* a = animator.get()) a->Play(kIdle);
}

void EnemyAnimator::Jump()
{
    if (engine::Animator* a = animator.get()) a->Play(kJump);
}

void EnemyAnimator::ManageAnimation(float velocity)
{
    // A velocity of 1.5 gives 0.5, 6 is capped at 1 and a negative one counts as 0.
    if (engine::Animator* a = animator.get())
        a->SetFloat(kMotion, std::clamp(velocity / kFullMotionSpeed, 0.0f, 1.0f));
}
