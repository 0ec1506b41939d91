#pragma once
// The root component of every level layout: its sand terrain, its enemy groups and the enemy look.
// The fight part of the level is won the first physics step in which every enemy group is empty;
// that moment is announced once through onLevelComplete.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/events/event.h"
#include "terrain/terrain_generator_data.h"

#include <vector>

class Level : public engine::ComponentOf<Level>
{
public:
    // Raised once per layout when its last enemy group has emptied. Subscribers run in the order in
    // which they subscribed: the camera, the castle, the soldiers and the crowd watch.
    static inline engine::Event<> onLevelComplete;

    TerrainGeneratorDataPtr levelData;
    // Every enemy unit is a direct child of one of these groups and is destroyed when it dies.
    std::vector<engine::Ref<engine::Transform>> enemyParentsThatTriggerLevelComplete;
    int enemyCharacter = 0; // index into the level manager's allEnemyCharacters
    // Kept for the layout's sake; the boss is found by name (CheckBoss).
    engine::Ref<engine::Transform> boss;

    bool levelComplete = false;

    void FixedUpdate() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    void CheckForLevelComplete();
    // The first direct child named "Boss" of the enemy groups, in group order; null when none.
    engine::Transform* CheckBoss() const;
    const TerrainGeneratorDataPtr& GetLevelData() const { return levelData; }
    int GetEnemyCharacter() const { return enemyCharacter; }
};
