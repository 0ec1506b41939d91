// The tower finish piece: coloured sections shown one by one, and the level completed when the last
// shows or two seconds after the latest growth.
#include "crowd_fixture.h"

#include "crowd/tower.h"
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

using namespace crowdtest;

namespace {

struct TowerFixture : CrowdFixture
{
    engine::Ref<Tower> tower;
    GameEventPtr grew = std::make_shared<GameEvent>("towerBonus");
    int completes = 0;
    engine::Subscription completion;
    // All sections start with this one material, so a tower that coloured it directly would give
    // them all the same colour.
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>();

    explicit TowerFixture(int sections)
    {
        engine::GameObject& root = scene.CreateGameObject("Tower");
        engine::GameObject& column = scene.CreateGameObject("Sections", &root.transform());
        for (int i = 0; i < sections; ++i) {
            engine::GameObject& s =
                scene.CreateGameObject("Section " + std::to_string(i), &column.transform());
            s.AddComponent<engine::MeshRenderer>().material = shared;
        }
        Tower& t = root.AddComponent<Tower>();
        // The parent and the event are set before the first frame runs, so they are in place when
        // the tower starts up.
        t.cylindersParent = &column.transform();
        t.towerBonusEvent = grew;
        tower = &t;
        completion = Brackwater::UIManager::setLevelCompleteDelegate.Subscribe([this](int stars) {
            // Only a completion with three stars counts, so one with another rating would make the
            // tests fail.
            if (stars == 3) ++completes;
        });
        Frames(1);
    }
    bool Shown(int i) const { return tower->cylindersParent->GetChild(i)->gameObject().activeSelf(); }
};

} // namespace

TEST(Tower, SectionsStartHiddenInHuesAroundTheWheel)
{
    TowerFixture f(4);
    // Four sections divide the wheel into hues of 0, 90, 180 and 270 degrees, with saturation and
    // value both 0.9. The lowest channel is then 0.9 * (1 - 0.9) = 0.09, and at 90 degrees red is
    // halfway between 0.09 and 0.9, which is 0.495.
    const glm::vec4 expected[] = {{0.9f, 0.09f, 0.09f, 1.0f},
                                  {0.495f, 0.9f, 0.09f, 1.0f},
                                  {0.09f, 0.9f, 0.9f, 1.0f},
                                  {0.495f, 0.09f, 0.9f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(f.Shown(i));
        auto* r = f.tower->cylindersParent->GetChild(i)->gameObject().GetComponent<engine::MeshRenderer>();
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(r->material->color[c], expected[i][c], 1e-5f) << i << "," << c;
        // Each section has a material of its own, and the shared one must still be white
        // afterwards.
        EXPECT_NE(r->material, f.shared);
    }
    EXPECT_EQ(f.shared->color, glm::vec4(1.0f));
}

TEST(Tower, GrowsOnlyDuringPlay)
{
    TowerFixture f(5);
    int& grew = f.Count(f.grew);
    Brackwater::UIManager::gameState = Brackwater::UIManager::GameState::MENU;
    // Outside play the call changes nothing at all: no section, no timer and no event.
    f.tower->IncreaseTower();
    EXPECT_EQ(f.tower->currentCylinderIndex, 0);
    EXPECT_FALSE(f.tower->timerEnabled);
    EXPECT_FALSE(f.Shown(0));
    EXPECT_EQ(grew, 0);
}

TEST(Tower, LastSectionCompletesAtOnceOtherwiseTwoSecondsAfterTheLatestGrowth)
{
    struct Case
    {
        int calls;
        float secondsBefore; // without completion
        float secondsAfter;  // with it
    };
    // Five calls show the last section and complete at once, so no time passes. Four calls leave
    // one hidden: nothing at 1.9 s, completed by 2.1 s.
    for (auto [calls, before, after] : {Case{5, 0.0f, 0.0f}, Case{4, 1.9f, 0.2f}}) {
        TowerFixture f(5);
        int& grew = f.Count(f.grew);
        for (int i = 0; i < calls; ++i) f.tower->IncreaseTower();
        EXPECT_EQ(grew, calls);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(f.Shown(i), i < calls) << i;
        if (before > 0.0f) {
            f.Seconds(before);
            EXPECT_EQ(f.completes, 0) << calls;
        }
        f.Seconds(after);
        EXPECT_EQ(f.completes, 1) << calls;
        EXPECT_FALSE(f.tower->timerEnabled);
        // Longer than the two-second timer, so a timer left running would complete the level a
        // second time.
        f.Seconds(3.0f);
        EXPECT_EQ(f.completes, 1) << calls;
    }
}

TEST(Tower, EachGrowthRestartsTheTimer)
{
    TowerFixture f(5);
    f.tower->IncreaseTower();
    f.Seconds(1.5f);
    f.tower->IncreaseTower();
    // Three seconds have now passed since the first growth but only 1.5 since the second, so the
    // level is not complete. Another 0.6 s makes 2.1 and completes it.
    f.Seconds(1.5f);
    EXPECT_EQ(f.completes, 0);
    f.Seconds(0.6f);
    EXPECT_EQ(f.completes, 1);
}
