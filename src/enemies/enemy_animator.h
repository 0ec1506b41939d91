#pragma once
// Turns the enemy's states into named states of the animator on its model. The guarded calls leave
// a running attack clip alone and do nothing while no clip plays.
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <glm/glm.hpp>

namespace engine {
class Animator;
}

class EnemyAnimator : public engine::ComponentOf<EnemyAnimator>
{
public:
    static constexpr const char* kCombatIdle = "CombatIdle01";
    static constexpr const char* kAttack = "Attack01";
    static constexpr const char* kIdle = "idle";
    static constexpr const char* kJump = "jump";
    static constexpr const char* kMotion = "Motion";
    static constexpr const char* kDeaths[3] = {"Death02_A", "Death03_A", "Death04_A"};
    static constexpr float kFullMotionSpeed = 3.0f; // world units per second for Motion = 1

    engine::Ref<engine::Animator> animator; // set by Enemy::SetEnemyCharacter

    void VisitRefs(engine::RefVisitor& visitor) override { visitor(animator); }

    void IdleBoss(); // guarded "CombatIdle01"
    void Walk();     // guarded "Attack01": the enemy runs with its attack animation
    void Salsa();    // guarded "Attack01"
    // One of the three death states at random, unless a death clip already runs.
    void Die();
    void Idle();
    void Jump();
    void ManageAnimation(float velocity);

private:
    void GuardedPlay(const char* state);
};
