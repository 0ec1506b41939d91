#pragma once
// Turns the soldier's states into named states of the animator on its character model. Each call
// plays a state that continues when it already runs, so calling one every frame is harmless.
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <glm/glm.hpp>

namespace engine {
class Animator;
}

class SoldierAnimator : public engine::ComponentOf<SoldierAnimator>
{
public:
    static constexpr const char* kIdle = "idle";
    static constexpr const char* kWalking = "Walking";
    static constexpr const char* kAttack = "Attack01";
    static constexpr const char* kDying = "DyingBackward";
    static constexpr const char* kSalsa = "Salsa";
    static constexpr const char* kVictory = "Victory";
    static constexpr const char* kFall1 = "Fall1";
    static constexpr const char* kFall2 = "Fall2";

    engine::Ref<engine::Animator> animator; // set by Soldier::SetCharacter
    float lastVelocity = 0.0f;              // kept for the template; nothing reads it

    void VisitRefs(engine::RefVisitor& visitor) override { visitor(animator); }

    void Idle();
    void Walk();
    // Plays "Attack01" unless an attack clip is already running (it is not cut short) or nothing
    // plays at all.
    void Attack();
    void Die();
    void Salsa();
    void Victory();
    // "Fall1" or "Fall2", either equally likely.
    void FallAnimation();
    void ManageAnimation(glm::vec3 /*velocity*/) {}

private:
    void Play(const char* state);
};
