#pragma once
// The enemy's strike gate: one point of damage to a soldier per `attackSpeed` seconds of real time.
#include "engine/core/component.h"

namespace engine {
class Transform;
}

class EnemyAttackSystem : public engine::ComponentOf<EnemyAttackSystem>
{
public:
    float attackSpeed = 0.5f; // seconds of real time between strikes; the boss uses 0.3
    bool canAttack = false;   // open from the first frame

    void Start() override { canAttack = true; }

    // `target`: a soldier's transform.
    void AttackTarget(engine::Transform* target);
};
