/*
 * Wounds a soldier, then shuts a gate until a delayed call reopens it, so callers may ask every
 * frame; a target without a Soldier still spends the strike.
 */
#include "enemies/enemy_attack_system.h"

#include "crowd/soldier.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

void EnemyAttackSystem::AttackTarget(engine::Transform* target)
{
    if (!canAttack || !target) return;
    canAttack = false;
    if (Soldier* soldier = target->gameObject().GetComponent<Soldier>()) soldier->TakeDamage();
    engine::Ref<EnemyAttackSystem> self(this);
    engine::DelayedCall(attackSpeed, [self] {
        if (self) self->canAttack = true;
    }).SetTarget(*this);
}
