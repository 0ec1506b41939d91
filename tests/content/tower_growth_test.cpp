// The tower placed from its prefab grows by one section for every soldier that steps onto a stair
// step, and completes the level once when its last section shows; levels without a tower finish by
// the stairs alone.
#include "../crowd/crowd_fixture.h"

#include "content/prefabs.h"
#include "crowd/tower.h"
#include "engine/physics/box_collider.h"
#include "progress/player_prefs_manager.h"

#include <gtest/gtest.h>

using namespace crowdtest;
using Brackwater::PlayerPrefsManager;
using Brackwater::UIManager;

namespace {

// The fixture's course with the prefab stairs, a screen manager answering the level-complete request
// and soldiers made from the prefab, as the game spawns them.
struct TowerCourse : CrowdFixture
{
    const Prefabs& prefabs = Prefabs::Shared();
    engine::Ref<engine::GameObject> stairs;
    int screensEntered = 0;
    engine::Subscription entered;

    static CrowdOptions Options(bool physics)
    {
        CrowdOptions o;
        o.physics = physics;
        return o;
    }

    explicit TowerCourse(bool physics) : CrowdFixture(Options(physics))
    {
        stairs = &engine::Instantiate(*prefabs.Template("Stairs"));
        stairs->transform().SetPosition({0.0f, -1.0f, 4.0f});
        scene.CreateGameObject("UIManager").AddComponent<UIManager>();
        entered = UIManager::onLevelCompleteSet.Subscribe([this](int) { ++screensEntered; });
        Frames(1); // the screen manager opens the menu on its first frame
        UIManager::gameState = UIManager::GameState::GAME;
    }

    // Placed into a layout template first, then cloned into play, as a level file's tower is.
    Tower& AddTower(int sections, glm::vec3 position)
    {
        PrefabParams params(prefabs.Find("Tower")->params);
        params.Set("sections", sections);
        engine::GameObject* placed = prefabs.Place("Tower", templates, nullptr, params);
        engine::GameObject& live = engine::Instantiate(*placed);
        live.transform().SetPosition(position);
        return *live.GetComponent<Tower>();
    }

    Soldier& AddPrefabSoldier(glm::vec3 localPosition)
    {
        engine::GameObject& go = engine::Instantiate(*prefabs.Template("Soldier"), crowd.get());
        go.transform().SetLocalPosition(localPosition);
        return *go.GetComponent<Soldier>();
    }

    // The soldier's contact with the first step's trigger, as the physics step delivers it.
    void StepOnto(Soldier& soldier)
    {
        engine::Collider* step =
            stairs->transform().Find("Step 1")->gameObject().GetComponent<engine::BoxCollider>();
        InFrame([&soldier, step] { soldier.GetComponent<SoldierDetection>()->OnTriggerEnter(*step); });
    }
};

} // namespace

TEST(TowerGrowth, ASoldierRunningOntoTheStairsGrowsEveryPlacedTowerByOne)
{
    TowerCourse f(true);
    Tower& left = f.AddTower(10, {-8.0f, -1.0f, 10.0f});
    Tower& right = f.AddTower(10, {8.0f, -1.0f, 10.0f});
    Soldier& soldier = f.AddPrefabSoldier({0.0f, 0.0f, 0.0f});
    f.Frames(1);
    soldier.soldierState = SoldierState::Complete; // the run onto the stairs after the fight
    f.Seconds(1.0f);

    EXPECT_EQ(PlayerPrefsManager::GetBonusCount(), 1) << "the soldier reached the first step";
    for (Tower* t : {&left, &right}) {
        EXPECT_EQ(t->currentCylinderIndex, 1) << "each copy grows its own column, once";
        EXPECT_TRUE(t->cylindersParent->GetChild(0)->gameObject().activeSelf());
        EXPECT_FALSE(t->cylindersParent->GetChild(1)->gameObject().activeSelf());
    }
    EXPECT_EQ(f.prefabs.Template("Tower")->GetComponent<Tower>()->currentCylinderIndex, 0)
        << "the template stays as it was";
    EXPECT_EQ(f.screensEntered, 0);
}

TEST(TowerGrowth, TheLastSectionCompletesTheLevelOnceAndNoTowerLeavesTheStairsAlone)
{
    struct Case
    {
        int sections;    // 0: the level has no tower
        int completesAt; // the contact that opens the level-complete screen; 0: none does
    };
    for (auto [sections, completesAt] : {Case{10, 10}, Case{3, 3}, Case{0, 0}}) {
        TowerCourse f(false);
        int& stepEvents = f.Count(f.prefabs.events().stairStep);
        engine::Ref<Tower> tower = sections > 0 ? &f.AddTower(sections, {8.0f, -1.0f, 10.0f}) : nullptr;
        std::vector<engine::Ref<Soldier>> soldiers;
        for (int i = 0; i < 12; ++i) soldiers.emplace_back(f.AddPrefabSoldier({0.0f, 0.0f, 3.0f}));
        f.Frames(1);
        for (int i = 0; i < 12; ++i) {
            f.StepOnto(*soldiers[static_cast<size_t>(i)]);
            const int contacts = i + 1;
            const bool complete = completesAt > 0 && contacts >= completesAt;
            EXPECT_EQ(f.screensEntered, complete ? 1 : 0) << sections << " sections, contact " << contacts;
            EXPECT_EQ(UIManager::IsLevelComplete(), complete)
                << sections << " sections, contact " << contacts;
            if (tower) { EXPECT_EQ(tower->currentCylinderIndex, std::min(contacts, sections)); }
        }
        EXPECT_EQ(stepEvents, 12) << "every counted contact is announced";
        EXPECT_EQ(PlayerPrefsManager::GetBonusCount(), 12);

        // The stairs then finish the level their own way, and the tower's timer runs out.
        f.InFrame([&f] { f.levels->StartConfetti({0.0f, 2.0f, 10.0f}, f.levels->getCameraPos()); });
        f.Seconds(3.0f);
        EXPECT_EQ(f.screensEntered, 1) << sections << " sections: the screen opens once";
        EXPECT_TRUE(UIManager::IsLevelComplete());
    }
}
