/*
 * Turns each deadly trigger contact into one TakeDamage call on the Enemy beside it, and finds
 * targets by searching around its own position.
 */
#include "enemies/enemy_detection.h"

#include "crowd/contact_tags.h"
#include "crowd/target_search.h"
#include "crowd/unit_positions.h"
#include "enemies/enemy.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

void EnemyDetection::Awake() { enemy = GetComponent<Enemy>(); }

void EnemyDetection::OnTriggerEnter(engine::Collider& other)
{
    // Traps wound enemies whatever the level manager's state.
    if (!ContactTags::IsDeadly(other.gameObject().tag)) return;
    // The reference is empty when Awake found no Enemy; the contact then does nothing.
    if (Enemy* self = enemy.get()) self->TakeDamage();
}

engine::Transform* EnemyDetection::GetTarget()
{
    return TargetSearch::Nearest(UnitPositions::Of(transform()), detectionRadius, soldiersMask,
                                 lastCandidates_);
}
