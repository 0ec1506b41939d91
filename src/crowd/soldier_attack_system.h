#pragma once
// The soldier's strike gate: at most one point of damage to an enemy per `attackSpeed` seconds of
// real time, however many frames the soldier spends striking. Each soldier has its own gate, so a
// crowd gathered at one enemy strikes in parallel.
#include "engine/core/component.h"

namespace engine {
class Transform;
}

class SoldierAttackSystem : public engine::ComponentOf<SoldierAttackSystem>
{
public:
    float attackSpeed = 0.5f; // seconds of real time between two strikes
    bool canAttack = false;   // open from the first frame

    void Start() override { canAttack = true; }

    // `target`: an enemy's transform. A strike lands only while the gate is open and the enemy
    // still has health; a missed attempt leaves the gate open.
    void AttackTarget(engine::Transform* target);
};
