/*
 * Damages the target's Enemy component and closes the gate, which a delayed call opens again.
 */
#include "crowd/soldier_attack_system.h"

#include "enemies/enemy.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

void SoldierAttackSystem::AttackTarget(engine::Transform* target)
{
    if (!canAttack || !target) return;
    Enemy* enemy = target->gameObject().GetComponent<Enemy>();
    if (!enemy || enemy->health <= 0) return;
    canAttack = false;
    enemy->TakeDamage();
    // The delayed call holds a Ref that it checks, in case this component is gone by then.
    engine::Ref<SoldierAttackSystem> self(this);
    engine::DelayedCall(attackSpeed, [self] {
        if (self) self->canAttack = true;
    }).SetTarget(*this);
}
