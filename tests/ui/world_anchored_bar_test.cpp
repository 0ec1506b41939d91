// The boss's health bar on the play screen: handed to the boss when its level spawns, its value
// following the boss's health, shown only over a living boss in view during play, and standing above
// the boss's projected head.
#include "../crowd/crowd_fixture.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "terrain/mesh_grid_prefab.h"
#include "terrain/terrain_generator.h"
#include "ui/world_anchored_bar.h"

#include <gtest/gtest.h>

#include <functional>

using namespace crowdtest;
using Brackwater::UIManager;

namespace {

constexpr glm::vec3 kBossAt{0.0f, -0.5f, 20.0f}; // 50 units ahead of the fixture's camera

// The fixture's course with a canvas holding the bar, and a layout template the level manager
// spawns, with or without a boss.
struct BarFixture : CrowdFixture
{
    engine::Ref<WorldAnchoredBar> follower;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::RectTransform> barRect;
    std::shared_ptr<TerrainGeneratorData> sand = std::make_shared<TerrainGeneratorData>();

    // Static because it is called to build the argument of the base constructor, before any member
    // of this fixture exists.
    static CrowdOptions Options()
    {
        CrowdOptions o;
        o.physics = false;
        return o;
    }

    BarFixture() : CrowdFixture(Options())
    {
        engine::GameObject& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        // An anchor without size that the follower moves to the screen point, with the visible bar
        // as its child. The bar's pivot is its bottom centre, 10 pixels above the anchor. The
        // component sits on the anchor and hides the child, so hiding the bar does not switch off
        // the object that has to show it again.
        engine::GameObject& anchor = scene.CreateGameObject("Boss Health", &canvas.transform());
        anchor.AddComponent<engine::RectTransform>().sizeDelta = {0.0f, 0.0f};
        engine::GameObject& bar = scene.CreateGameObject("Bar", &anchor.transform());
        auto& rect = bar.AddComponent<engine::RectTransform>();
        rect.sizeDelta = {300.0f, 40.0f};
        rect.SetPivot({0.5f, 0.0f});
        rect.SetAnchoredPosition({0.0f, 10.0f});
        barRect = &rect;
        slider = &bar.AddComponent<engine::Slider>();
        WorldAnchoredBar& f = anchor.AddComponent<WorldAnchoredBar>();
        f.bar = &bar;
        f.slider = slider;
        f.camera = camera;
        follower = &f;

        // A one-tile sand field, so the level spawns as in play.
        TerrainGenerator& terrain = scene.CreateGameObject("Terrain").AddComponent<TerrainGenerator>();
        terrain.meshGridTemplate = &MeshGridPrefab::Build(templates, {});
        levels->terrainGenerator = &terrain;
        sand->terrainSettings = TerrainSettings{1, 1, 21, 0.5f};
        sand->meshGridsDatas.resize(1);
    }

    // Spawns a layout whose enemy group holds a boss of `health` (none when 0), as a level starts.
    void SpawnLevel(int bossHealth)
    {
        // Built in the template scene. SpawnLevel makes the boss that is in play, so tests must
        // reach it through Boss() and not through the objects made here.
        engine::GameObject& root = templates.CreateGameObject("Layout Template");
        engine::GameObject& group = templates.CreateGameObject("Enemies", &root.transform());
        Level& level = root.AddComponent<Level>();
        level.levelData = sand;
        level.enemyParentsThatTriggerLevelComplete = {&group.transform()};
        // An ordinary enemy beside the boss's place keeps the group from being empty, both in a
        // level without a boss and after the boss has died. A layout without enemies would
        // complete at once and add a second reason for the bar to be hidden.
        engine::GameObject& guard = templates.Instantiate(*enemyTemplate, &group.transform());
        guard.transform().SetLocalPosition(kBossAt + glm::vec3(3.0f, 0.0f, 0.0f));
        if (bossHealth > 0) {
            engine::GameObject& boss = templates.Instantiate(*enemyTemplate, &group.transform());
            boss.name = "Boss";
            boss.transform().SetLocalPosition(kBossAt);
            Enemy& e = *boss.GetComponent<Enemy>();
            e.isBoss = true;
            e.health = bossHealth;
        }
        levels->levelLayouts = {&level};
        levels->SpawnLevel();
        // The level needs a frame to start before the boss has its bar.
        Frames(1);
    }

    // Null when the level has no boss or its object is already destroyed, so a caller must fetch
    // the pointer again after time has passed.
    Enemy* Boss() const
    {
        return levels->bossTrans ? levels->bossTrans->gameObject().GetComponent<Enemy>() : nullptr;
    }
    bool Shown() const { return follower->bar->activeSelf(); }
    glm::vec3 Projected(glm::vec3 point) const { return camera->WorldToScreenPoint(point); }
};

} // namespace

TEST(WorldAnchoredBar, TakesTheBossRangeAndFollowsItsHealthAfterHits)
{
    BarFixture f;
    f.SpawnLevel(5);
    Enemy* boss = f.Boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->progressBar.get(), f.slider.get()) << "the bar is handed to the boss";
    EXPECT_EQ(f.slider->maxValue, 5.0f);
    EXPECT_EQ(f.slider->value(), 5.0f);
    // Each hit takes one point. The boss stops at 2 of 5, still alive, so the bar must still be
    // shown at the end; after the first hit it is filled to 4 / 5 = 0.8.
    for (int expected : {4, 3, 2}) {
        f.InFrame([boss] { boss->TakeDamage(); });
        EXPECT_EQ(f.slider->value(), static_cast<float>(expected));
        EXPECT_NEAR(f.slider->normalizedValue(), expected / 5.0f, 1e-6f);
    }
    EXPECT_TRUE(f.Shown());
}

TEST(WorldAnchoredBar, ShownOnlyOverALivingBossInViewDuringPlay)
{
    struct Case
    {
        const char* name;
        int bossHealth; // 0: the level has no boss
        // Runs once the bar has had time to appear over a living boss. The frame after it gives
        // the follower the chance to hide the bar again.
        std::function<void(BarFixture&)> then;
        bool shown;
    };
    // Dying and being gone are separate rows: right after the last hit the boss object still
    // exists, and 1.5 s later bossTrans has become empty, so the follower must cope with both. In
    // the last row the camera stands at z = 25, five units past the boss at 20, where a projected
    // point could still land on the screen.
    const Case cases[] = {
        {"a living boss in view", 5, [](BarFixture&) {}, true},
        {"no boss in the level", 0, [](BarFixture&) {}, false},
        {"the boss just died", 1,
         [](BarFixture& f) {
             Enemy* boss = f.Boss();
             f.InFrame([boss] { boss->TakeDamage(); });
         },
         false},
        {"the dead boss is gone", 1,
         [](BarFixture& f) {
             Enemy* boss = f.Boss();
             f.InFrame([boss] { boss->TakeDamage(); });
             f.Seconds(1.5f);
             // A failed ASSERT leaves only this lambda. The test itself goes on to the check of
             // the bar.
             ASSERT_FALSE(f.levels->bossTrans);
         },
         false},
        {"another screen", 5, [](BarFixture&) { UIManager::gameState = UIManager::GameState::MENU; }, false},
        {"the boss behind the camera", 5,
         [](BarFixture& f) { f.camera->transform().SetPosition(kBossAt + glm::vec3(0.0f, 10.0f, 5.0f)); },
         false},
    };
    for (const Case& c : cases) {
        BarFixture f;
        f.SpawnLevel(c.bossHealth);
        f.Frames(1);
        c.then(f);
        f.Frames(1);
        EXPECT_EQ(f.Shown(), c.shown) << c.name;
    }
}

TEST(WorldAnchoredBar, ShowsAgainWhenPlayResumesOverTheSameBoss)
{
    BarFixture f;
    f.SpawnLevel(5);
    // Set directly instead of through a screen's setter, so nothing but the state changes and the
    // boss stays the same object.
    UIManager::gameState = UIManager::GameState::SETTINGS;
    f.Frames(1);
    ASSERT_FALSE(f.Shown());
    UIManager::gameState = UIManager::GameState::GAME;
    f.Frames(1);
    EXPECT_TRUE(f.Shown());
}

TEST(WorldAnchoredBar, StandsAboveTheBossProjectedHeadAndFollowsTheCamera)
{
    BarFixture f;
    f.SpawnLevel(5);
    // The second position is moved sideways, upwards and closer, so a bar placed only once would
    // miss the new projection both across and in height.
    for (glm::vec3 cameraAt : {glm::vec3(0.0f, 10.0f, -30.0f), glm::vec3(4.0f, 12.0f, -20.0f)}) {
        f.camera->transform().SetPosition(cameraAt);
        f.Frames(1);
        ASSERT_TRUE(f.Shown());
        const glm::vec3 origin = f.Projected(f.Boss()->transform().position());
        const glm::vec3 head = f.Projected(f.Boss()->transform().position() + f.follower->headOffset);
        ASSERT_GT(head.y, origin.y) << "the head projects above the feet";
        engine::Rect r = f.barRect->worldRect();
        EXPECT_NEAR((r.min.x + r.max.x) * 0.5f, head.x, 0.5f) << "centred over the boss";
        // Screen y grows upwards, so the bar's lower edge must have the larger value. The fixture
        // leaves a gap of 10 pixels, and the limit of 50 allows for it while catching a bar that
        // floats off.
        EXPECT_GT(r.min.y, head.y) << "its bottom edge is above the head";
        EXPECT_LT(r.min.y, head.y + 50.0f) << "and close to it";
    }
}

TEST(WorldAnchoredBar, ShakesOnAHitAndSettlesOverTheBossAgain)
{
    BarFixture f;
    f.SpawnLevel(5);
    f.Frames(1);
    auto centreX = [&f] {
        engine::Rect r = f.barRect->worldRect();
        return (r.min.x + r.max.x) * 0.5f;
    };
    const float still = centreX();
    Enemy* boss = f.Boss();
    f.InFrame([boss] { boss->TakeDamage(); });
    float furthest = 0.0f;
    // A shake swings through the middle, so one frame could catch it near zero. The largest
    // distance over ten frames is what counts.
    for (int i = 0; i < 10; ++i) {
        f.Frames(1);
        furthest = std::max(furthest, std::abs(centreX() - still));
    }
    EXPECT_GT(furthest, 2.0f) << "the bar shakes after the hit";
    // The full shake time is waited in addition to the ten frames above, so the shake is over even
    // if it began a frame late.
    f.Seconds(WorldAnchoredBar::kShakeSeconds);
    EXPECT_NEAR(centreX(), still, 0.5f) << "and comes to rest over the boss";
}

TEST(WorldAnchoredBar, StaysUnderTheWidgetsItMustNotCover)
{
    BarFixture f;
    f.SpawnLevel(5);
    f.Frames(1);
    ASSERT_TRUE(f.Shown());
    // The height of the bar's top edge with nothing in its way, against which the counter is
    // placed.
    const float free = f.barRect->worldRect().max.y;
    // A counter whose bottom edge lies 40 pixels below where the bar's top would be.
    engine::GameObject& counter =
        f.scene.CreateGameObject("Counter", &f.follower->transform().parent()->gameObject().transform());
    auto& rect = counter.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {10.0f, 10.0f};
    // With the pivot on the bottom edge, the position set below is the height of that edge.
    rect.SetPivot({0.5f, 0.0f});
    counter.transform().SetPosition({0.0f, free - 40.0f, 0.0f});
    f.follower->keepBelow = {&rect};
    f.Frames(1);
    // The bar's top must come down by at least 40 pixels to clear the counter and by less than 60,
    // so it is not simply sent to some distant place.
    EXPECT_LE(f.barRect->worldRect().max.y, rect.worldRect().min.y) << "held under the counter";
    EXPECT_GT(f.barRect->worldRect().max.y, rect.worldRect().min.y - 20.0f) << "just under it";
}
