/*
 * Watches the enemy groups each physics step until the level is won, and searches those same
 * groups for the boss.
 */
#include "flow/level.h"

#include "engine/automation/trace.h"
#include "engine/core/game_object.h"

void Level::FixedUpdate()
{
    if (!levelComplete) CheckForLevelComplete();
}

void Level::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(enemyParentsThatTriggerLevelComplete);
    visitor(boss);
}

void Level::CheckForLevelComplete()
{
    // A group that is gone holds no enemies, so it does not keep the level open.
    for (const auto& group : enemyParentsThatTriggerLevelComplete)
        if (group && group->childCount() > 0) return;

    // Set before the event goes out, so handlers already see the level as complete. An empty group
    // list also gets here, on the first step.
    levelComplete = true;
    engine::Trace::Emit("level_complete");
    onLevelComplete.Invoke();
}

engine::Transform* Level::CheckBoss() const
{
    for (const auto& group : enemyParentsThatTriggerLevelComplete) {
        if (!group) continue;
        for (engine::Transform* child : group->children())
            if (child->gameObject().name == "Boss") return child;
    }
    return nullptr;
}
