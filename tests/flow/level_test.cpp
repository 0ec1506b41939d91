/*
 * Checks when a Level reports completion and which transform it returns as the boss. The fixture
 * builds a layout of enemy groups, hands them to the level and counts completion events, so a test
 * removes objects, steps the scene and reads the count. The number of steps matters, because a new
 * component misses the physics step of its first frame and a destroyed object leaves at the end of
 * its frame. The boss search is called directly, with no step.
 */
#include "flow/level.h"

#include "engine/core/scene.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LevelFixture : enginetest::SceneFixture
{
    Level* level = nullptr;
    std::vector<engine::Transform*> groups;
    int raised = 0;
    // Set up before the constructor body adds the Level, so no completion is missed. It captures
    // this, so a fixture must stay where it was built.
    engine::Subscription counter = Level::onLevelComplete.Subscribe([this] { ++raised; });

    // One group per entry, each with that many enemies.
    explicit LevelFixture(std::vector<int> enemies)
    {
        engine::GameObject& root = scene.CreateGameObject("Layout");
        level = &root.AddComponent<Level>();
        for (size_t g = 0; g < enemies.size(); ++g) {
            auto& group = scene.CreateGameObject("Group " + std::to_string(g), &root.transform());
            for (int e = 0; e < enemies[g]; ++e) scene.CreateGameObject("Enemy", &group.transform());
            // Filled in the same order as groups, so an index means the same group in both lists.
            level->enemyParentsThatTriggerLevelComplete.push_back(&group.transform());
            groups.push_back(&group.transform());
        }
    }
    // One physics step at 50 Hz per frame.
    void Step() { scene.Frame(engine::Time::kFixedDeltaTime); }
};

} // namespace

TEST(LevelCompletion, RaisedOnceOnTheStepAfterTheLastEnemyLeavesItsGroup)
{
    // The first group is empty from the start, which shows that one empty group is not enough.
    LevelFixture f({0, 1});
    f.Step();
    f.Step();
    EXPECT_EQ(f.raised, 0) << "one group still holds an enemy";
    EXPECT_FALSE(f.level->levelComplete);

    engine::Destroy(&f.groups[1]->GetChild(0)->gameObject());
    f.Step(); // the enemy is gone at the end of this frame
    f.Step();
    EXPECT_EQ(f.raised, 1);
    EXPECT_TRUE(f.level->levelComplete);
    for (int i = 0; i < 5; ++i) f.Step();
    EXPECT_EQ(f.raised, 1) << "raised at most once per layout";
}

TEST(LevelCompletion, EmptyLayoutsCompleteOnTheirFirstStep)
{
    for (const auto& groups : {std::vector<int>{}, std::vector<int>{0, 0}}) {
        LevelFixture f(groups);
        f.Step(); // a new component takes part in the physics steps after its first frame
        EXPECT_EQ(f.raised, 0);
        f.Step();
        EXPECT_EQ(f.raised, 1) << groups.size() << " groups";
    }
}

TEST(LevelCompletion, AGroupThatIsGoneCountsAsEmpty)
{
    // The first step removes the group together with its two enemies, and the second finds it
    // gone. After that, groups[0] must not be used.
    LevelFixture f({2});
    engine::Destroy(&f.groups[0]->gameObject());
    f.Step();
    f.Step();
    EXPECT_EQ(f.raised, 1);
}

TEST(LevelCheckBoss, FindsTheFirstDirectChildNamedBoss)
{
    struct Child
    {
        int group;
        std::string name;
        int parentChild = -1; // index of a sibling to nest under, or -1 for a direct child
    };
    struct Case
    {
        const char* what;
        std::vector<Child> children;
        int expectedGroup; // -1: none found
        int expectedIndex; // child index inside that group
    };
    const Case cases[] = {
        {"nested one level below a group child", {{0, "Guard"}, {0, "Boss", 0}}, -1, 0},
        {"direct child of the second group", {{0, "Guard"}, {1, "Guard"}, {1, "Boss"}}, 1, 1},
        {"two in one group: the first in child order", {{0, "Boss"}, {0, "Boss"}}, 0, 0},
        {"no boss at all", {{0, "Guard"}, {1, "Guard"}}, -1, 0},
    };
    for (const Case& c : cases) {
        LevelFixture f({0, 0});
        std::vector<engine::Transform*> created;
        for (const Child& child : c.children) {
            // A nested child looks its parent up in created, so parentChild must name an earlier
            // entry of the same case.
            engine::Transform* parent = child.parentChild >= 0
                                            ? created[static_cast<size_t>(child.parentChild)]
                                            : f.groups[static_cast<size_t>(child.group)];
            created.push_back(&f.scene.CreateGameObject(child.name, parent).transform());
        }
        engine::Transform* expected =
            c.expectedGroup < 0 ? nullptr
                                : f.groups[static_cast<size_t>(c.expectedGroup)]->GetChild(c.expectedIndex);
        EXPECT_EQ(f.level->CheckBoss(), expected) << c.what;
    }
}
