/*
 * Checks how a scene is turned into the boxes the planner works with. One part asks for the floor
 * area that a moving collider covers at soldier height, the other collects the obstacles of a
 * whole level and finds its side walls. Objects are built by hand with plain numbers, so each
 * expected edge follows from a position and half a size. No frames are run: the motion has to be
 * worked out from the components' settings.
 */
#include "autoplay/autoplay_survey.h"

#include "crowd/amount_effector.h"
#include "crowd/crowd_layers.h"
#include "crowd/prop_mover.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/test_support.h"
#include "scenery/prop_rotator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using Footprint = AutoplaySurvey::Footprint;
using Kind = AutoplayPlanner::Obstacle::Kind;

// A soldier's body on a floor at y = -1.
constexpr AutoplaySurvey::Band kBody{-1.0f, 0.0f};

struct SurveyFixture : enginetest::SceneFixture
{
    // The position is relative to the parent if there is one; without a parent the object is a
    // root and the position is in the world.
    engine::GameObject& Object(const std::string& name, glm::vec3 localPosition,
                               engine::GameObject* parent = nullptr)
    {
        engine::GameObject& go = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
        go.transform().SetLocalPosition(localPosition);
        return go;
    }
    // Colliders are triggers unless asked otherwise; rocks and walls pass false to be solid.
    engine::BoxCollider& Box(engine::GameObject& go, glm::vec3 centre, glm::vec3 size, bool trigger = true)
    {
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.center = centre;
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }
};

TEST(AutoplaySurvey, SpinningAndTravellingPartsCoverTheirWholeMotion)
{
    SurveyFixture f;
    struct Case
    {
        const char* name;
        Footprint expected; // what the motion covers on the floor, give or take kSlack
        float slack;
    };

    // Sticks spinning round a post at (2, -1, 10): a disc of radius 2.
    engine::GameObject& post = f.Object("Sticks", {2.0f, -1.0f, 10.0f});
    post.AddComponent<PropRotator>().rotation = {0.0f, 5.0f, 0.0f};
    // The sticks are 4 long, so turning about the vertical axis carries their ends 2 units out on
    // every side: x 0 to 4 and z 8 to 12.
    f.Box(post, {0.0f, 0.35f, 0.0f}, {4.0f, 0.35f, 0.35f});

    // A log sliding 6 units across from x = -3 at z 20.
    engine::GameObject& rail = f.Object("Rail", {0.0f, -1.0f, 20.0f});
    engine::GameObject& log = f.Object("Log", {-3.0f, 0.5f, 0.0f}, &rail);
    // The box is 1.5 wide, so its centre travelling from -3 to 3 covers -3.75 to 3.75. Across the
    // travel it stays at 20 plus or minus 0.85.
    log.AddComponent<PropMover>().offset = {6.0f, 0.0f, 0.0f};
    f.Box(log, {}, {1.5f, 1.1f, 1.7f});

    // A mace on a 3.2 long arm swinging round a pivot 4.3 above the floor at z 30: it only
    // reaches a soldier's height near the bottom of its swing.
    engine::GameObject& gallows = f.Object("Gallows", {0.0f, -1.0f, 30.0f});
    engine::GameObject& pivot = f.Object("Pivot", {0.0f, 4.3f, 0.0f}, &gallows);
    pivot.AddComponent<PropRotator>().rotation = {0.0f, 0.0f, 4.0f};
    // The pivot is at y 3.3, so at rest the mace reaches down to 3.3 - 3.2 - 0.65 = -0.55, inside
    // the soldier's band from -1 to 0. Swinging about z leaves its z range at 30 plus or minus
    // 0.65.
    f.Box(pivot, {0.0f, -3.2f, 0.0f}, glm::vec3(1.3f));

    const std::vector<std::pair<Case, const engine::GameObject*>> cases = {
        {{"spinning sticks", {0.0f, 4.0f, 8.0f, 12.0f}, 0.25f}, &post},
        {{"sliding log", {-3.75f, 3.75f, 19.15f, 20.85f}, 0.05f}, &log},
        {{"swinging mace", {-2.5f, 2.5f, 29.35f, 30.65f}, 0.4f}, &pivot},
    };
    for (const auto& [c, go] : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Footprint> got =
            AutoplaySurvey::SweptFootprint(*go->GetComponent<engine::BoxCollider>(), kBody);
        // Stops here when there is no footprint, as the checks below read through it.
        ASSERT_TRUE(got.has_value());
        EXPECT_NEAR(got->xMin, c.expected.xMin, c.slack);
        EXPECT_NEAR(got->xMax, c.expected.xMax, c.slack);
        EXPECT_NEAR(got->zMin, c.expected.zMin, c.slack);
        EXPECT_NEAR(got->zMax, c.expected.zMax, c.slack);
    }
}

TEST(AutoplaySurvey, PartsThatNeverComeDownToTheSoldiersHurtNobody)
{
    SurveyFixture f;
    // A block hanging from a beam, out of reach while it stands still...
    engine::GameObject& beam = f.Object("Beam", {0.0f, -1.0f, 40.0f});
    engine::GameObject& block = f.Object("Block", {0.0f, 3.2f, 0.0f}, &beam);
    // The box spans y 1.3 to 2.5, above the band's top at 0. Lowered by 2.5 it spans -1.2 to 0 and
    // overlaps the band.
    engine::BoxCollider& box = f.Box(block, {0.0f, -0.3f, 0.0f}, {3.0f, 1.2f, 1.6f});
    EXPECT_FALSE(AutoplaySurvey::SweptFootprint(box, kBody).has_value());
    // ...but not once it drops 2.5 units and rises again.
    auto& drop = block.AddComponent<PropMover>();
    drop.offset = {0.0f, -2.5f, 0.0f};
    drop.speed = 0.8f;
    std::optional<Footprint> dropping = AutoplaySurvey::SweptFootprint(box, kBody);
    ASSERT_TRUE(dropping.has_value());
    EXPECT_NEAR(dropping->xMin, -1.5f, 1e-3f);
    EXPECT_NEAR(dropping->xMax, 1.5f, 1e-3f);
    // A mover that stands still (speed 0) does not count as moving.
    drop.speed = 0.0f;
    // The offset is still set, so the speed alone must decide whether the drop counts.
    EXPECT_FALSE(AutoplaySurvey::SweptFootprint(box, kBody).has_value());
}

// The level mixes four things to report with four to ignore, and each ignored one differs from a
// real obstacle in a single telling way.
TEST(AutoplaySurvey, ObstaclesOfALevelByKind)
{
    SurveyFixture f;
    engine::GameObject& level = f.Object("Level", {});

    engine::GameObject& gate = f.Object("Gate x3", {-2.5f, -1.0f, 12.0f}, &level);
    auto& effector = gate.AddComponent<AmountEffector>();
    effector.collider = &f.Box(gate, {0.0f, 1.0f, 0.0f}, {4.5f, 2.0f, 0.3f});
    effector.amount = 3;
    engine::GameObject& minus = f.Object("Gate -4", {2.5f, -1.0f, 12.0f}, &level);
    auto& subtractor = minus.AddComponent<AmountEffector>();
    subtractor.collider = &f.Box(minus, {0.0f, 1.0f, 0.0f}, {4.5f, 2.0f, 0.3f});
    // The first gate leaves its effect unset and is expected as a multiplier, so this test also
    // relies on that default.
    subtractor.effect = AmountEffector::Effect::Subtractor;
    subtractor.amount = 4;

    engine::GameObject& water = f.Object("Water", {0.0f, -1.0f, 22.0f}, &level);
    // The tag is what makes a trigger deadly here: the marker further down is also a trigger in
    // range, but has no tag and is ignored.
    water.tag = "Water";
    f.Box(water, {0.0f, 0.25f, 0.0f}, {4.0f, 0.5f, 3.0f});

    engine::GameObject& rock = f.Object("Rock", {3.0f, -1.0f, 30.0f}, &level);
    // A solid collider on the terrain layer is reported as a rock that blocks the way, starting at
    // x 3 - 0.7 = 2.3.
    rock.layer = CrowdLayers::kTerrain;
    f.Box(rock, {0.0f, 0.4f, 0.0f}, {1.4f, 0.8f, 1.2f}, false);

    // Not obstacles: a side wall of the course, a harmless trigger, a trap beyond the stretch asked
    // for, and anything switched off.
    engine::GameObject& wall = f.Object("Wall", {5.0f, -1.0f, 54.0f}, &level);
    // Same layer and solid collider as the rock, so neither can be what keeps the wall off the
    // list. It runs from z -12 to 120.
    wall.layer = CrowdLayers::kTerrain;
    f.Box(wall, {}, {0.2f, 1.0f, 132.0f}, false);
    engine::GameObject& marker = f.Object("Marker", {0.0f, -1.0f, 35.0f}, &level);
    f.Box(marker, {}, glm::vec3(1.0f));
    engine::GameObject& far = f.Object("Far Saw", {0.0f, -1.0f, 90.0f}, &level);
    far.tag = "SpinningSaws";
    f.Box(far, {}, glm::vec3(1.0f));
    engine::GameObject& off = f.Object("Off Saw", {0.0f, -1.0f, 36.0f}, &level);
    off.tag = "SpinningSaws";
    f.Box(off, {}, glm::vec3(1.0f));
    // It carries a deadly tag and stands inside the stretch, so only being switched off excludes
    // it.
    off.SetActive(false);

    std::vector<AutoplayPlanner::Obstacle> got =
        AutoplaySurvey::Obstacles(level.transform(), kBody, -10.0f, 70.0f);
    // The checks below index the list, so a wrong count has to stop the test. They also expect the
    // order in which the objects were added.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].kind, Kind::Multiplier);
    EXPECT_EQ(got[0].amount, 3);
    EXPECT_NEAR(got[0].xMin, -4.75f, 1e-4f);
    EXPECT_NEAR(got[0].xMax, -0.25f, 1e-4f);
    EXPECT_EQ(got[1].kind, Kind::Subtractor);
    EXPECT_EQ(got[1].amount, 4);
    EXPECT_EQ(got[2].kind, Kind::Deadly);
    EXPECT_NEAR(got[2].zMin, 20.5f, 1e-4f);
    EXPECT_NEAR(got[2].zMax, 23.5f, 1e-4f);
    EXPECT_EQ(got[3].kind, Kind::Solid);
    EXPECT_NEAR(got[3].xMin, 2.3f, 1e-4f);

    // The wall's inner face is at 5 - 0.1 = 4.9. There is no wall on the left, so that side keeps
    // the -10 passed in.
    const glm::vec2 sides = AutoplaySurvey::CourseSides(level.transform(), -10.0f, 10.0f);
    EXPECT_FLOAT_EQ(sides.x, -10.0f);
    EXPECT_NEAR(sides.y, 4.9f, 1e-4f);
}

} // namespace
