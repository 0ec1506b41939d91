/*
 * Drives Raycaster with finger input in a running game scene and checks when a touch starts play,
 * digs and asks for a haptic tick. A test names a world point, the fixture turns it into a pixel
 * and queues a pointer event, and the next frame casts a ray through that pixel at the playfield
 * collider. previousPos and previousPosSet carry a stroke from frame to frame: a hit while playing
 * sets them, and a miss or a release clears the flag. The game state has to be set before the
 * first touch, as it decides what a hit does.
 */
#include "terrain/raycaster.h"

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "flow/flow_fixture.h"

#include <gtest/gtest.h>

#include <optional>

using Brackwater::UIManager;
using GameState = UIManager::GameState;

namespace {

constexpr int kPlayfieldLayer = 9;

// The game scene with a camera looking straight down at the sand from 12 units up, a dig input on
// it, and a flat playfield collider over x in [-4, 4] at the sand's surface. The layout's one mesh
// grid spans x and z in [-5, 5].
struct DigFixture : flowtest::FlowFixture
{
    Raycaster* dig = nullptr;
    engine::Camera* view = nullptr;

    DigFixture()
    {
        Frames(1);
        engine::GameObject& eye = scene.CreateGameObject("Dig Camera");
        eye.transform().SetPosition({0.0f, 12.0f, 0.0f});
        eye.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        view = &eye.AddComponent<engine::Camera>();
        dig = &eye.AddComponent<Raycaster>();
        // The mask has one bit per layer, so the ray can hit only colliders on the playfield's
        // layer.
        dig->raycasterMask = 1 << kPlayfieldLayer;
        dig->holeRadius = 1;
        dig->terrainGenerator = levels->terrainGenerator;

        engine::GameObject& field = scene.CreateGameObject("Playfield");
        field.layer = kPlayfieldLayer;
        field.transform().SetPosition({0.0f, -0.5f, 0.0f});
        // Centred at y = -0.5 and 1 high, the box has its top at y = 0, the height of the points
        // the tests use.
        field.AddComponent<engine::BoxCollider>().size = {8.0f, 1.0f, 40.0f};
        // Clearing the haptic requests comes last, after the input reset and a further frame, so
        // SoftTicks counts nothing from the setup.
        engine::Input::Reset();
        Frames(1);
        haptics().ClearRequests();
    }
    ~DigFixture()
    {
        // The input state is static and would otherwise carry a pressed finger into the next test.
        engine::Input::Reset();
        scene.Clear();
    }

    glm::vec2 Pixel(glm::vec3 world) const { return glm::vec2(view->WorldToScreenPoint(world)); }
    // One frame in which the finger goes down, moves to, or stays at `world`.
    void Down(glm::vec3 world)
    {
        // The pixel is computed now and captured by value, while the event itself fires inside the
        // frame run below.
        pointer->next.push_back([p = Pixel(world)] { engine::Input::PointerDown(p); });
        Frames(1);
    }
    void Hold(glm::vec3 world)
    {
        pointer->next.push_back([p = Pixel(world)] { engine::Input::PointerMove(p); });
        Frames(1);
    }
    void Up()
    {
        pointer->next.push_back([] { engine::Input::PointerUp(); });
        Frames(1);
    }
    int DugTiles() const
    {
        int dug = 0;
        for (const auto& grid : levels->terrainGenerator->meshGrids)
            for (int x = 0; x < grid->map.GetLength0(); ++x)
                for (int y = 0; y < grid->map.GetLength1(); ++y) dug += grid->map(x, y) == 0;
        return dug;
    }
    int SoftTicks() const
    {
        // Counts the requests made since the constructor cleared them and skips other haptic
        // types.
        int n = 0;
        for (const auto& r : engine::Services::haptics().requests())
            n += r.type == engine::HapticType::SoftImpact;
        return n;
    }
};

void ExpectNear(glm::vec3 a, glm::vec3 b)
{
    // Height is not compared. The tolerance covers the rounding on the way to a pixel and back
    // through the ray.
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

} // namespace

TEST(RaycasterStart, OnlyTouchesBeyondTheMenuAreaStartPlay)
{
    struct Case
    {
        float x, z;
        bool starts;
    };
    // Both limits are exclusive: x must be above -3.9 and z above -2.6. The close pairs test one
    // limit at a time, and a touch has to pass both.
    for (auto c : {Case{-3.9f, 5.0f, false}, Case{-3.8999f, 5.0f, true}, Case{0.0f, -2.6f, false},
                   Case{0.0f, -2.5999f, true}, Case{-4.5f, -3.0f, false}, Case{3.0f, 8.0f, true}})
        EXPECT_EQ(Raycaster::StartsPlay({c.x, 0.0f, c.z}), c.starts) << c.x << ", " << c.z;
}

TEST(RaycasterStart, TheTouchThatStartsPlayAlreadyDigs)
{
    DigFixture f;
    ASSERT_EQ(UIManager::gameState, GameState::MENU);
    f.Down({1.0f, 0.0f, 2.0f});
    // A single frame has to change the state, begin the stroke, dig and tick; waiting for the next
    // frame would lose the first point.
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
    EXPECT_TRUE(f.dig->previousPosSet);
    ExpectNear(f.dig->previousPos, {1.0f, 0.0f, 2.0f});
    EXPECT_GT(f.DugTiles(), 0);
    EXPECT_EQ(f.SoftTicks(), 1);
}

TEST(RaycasterStart, TouchesOnTheMenuAreaOrOffTheMaskStartNothing)
{
    DigFixture f;
    f.Down({-3.95f, 0.0f, 2.0f}); // the playfield, but in the menu's strip on the left
    f.Up();
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    // The same point starts play in the test above, so here the mask alone makes the difference.
    f.dig->raycasterMask = 0; // nothing the ray may hit
    f.Down({1.0f, 0.0f, 2.0f});
    f.Up();
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_EQ(f.DugTiles(), 0);
}

TEST(RaycasterDig, AStrokeJoinsItsFramesAndAMissOrAReleaseEndsIt)
{
    DigFixture f;
    f.InFrame([&] { f.ui->SetGame(); });
    f.Down({-1.0f, 0.0f, -1.0f});
    ExpectNear(f.dig->previousPos, {-1.0f, 0.0f, -1.0f});
    f.Hold({1.0f, 0.0f, -1.0f});
    ExpectNear(f.dig->previousPos, {1.0f, 0.0f, -1.0f});
    int dugAlongTheStroke = f.DugTiles();

    f.Hold({6.0f, 0.0f, -1.0f}); // off the playfield collider
    EXPECT_FALSE(f.dig->previousPosSet);
    f.Hold({2.0f, 0.0f, 3.0f}); // back on: a new stroke at its own point
    EXPECT_TRUE(f.dig->previousPosSet);
    ExpectNear(f.dig->previousPos, {2.0f, 0.0f, 3.0f});
    EXPECT_GT(f.DugTiles(), dugAlongTheStroke);

    f.Up();
    EXPECT_FALSE(f.dig->previousPosSet);
    // The touch, the first move and the move back onto the collider each dig. The miss and the
    // release add no tick.
    EXPECT_EQ(f.SoftTicks(), 3) << "one tick per digging frame";
}

TEST(RaycasterDig, HoldingStillStampsAndTicksEveryFrame)
{
    for (bool vibration : {true, false}) {
        DigFixture f;
        Brackwater::VibrationButton::state = vibration;
        f.InFrame([&] { f.ui->SetGame(); });
        f.Down({0.0f, 0.0f, 1.0f});
        // One touch and four moves to the same point make five digging frames, hence five ticks.
        for (int i = 0; i < 4; ++i) f.Hold({0.0f, 0.0f, 1.0f});
        EXPECT_EQ(f.SoftTicks(), vibration ? 5 : 0);
        EXPECT_GT(f.DugTiles(), 0) << "digging goes on without haptics";
    }
}

TEST(RaycasterDig, NoDiggingOutsidePlay)
{
    // Both setters take no argument and so fit one list of member pointers; SetLevelComplete needs
    // a value and is called separately below.
    for (auto setter : {&UIManager::SetSettings, &UIManager::SetGameover}) {
        DigFixture f;
        f.InFrame([&] { ((*f.ui).*setter)(); });
        // Both points lie beyond the menu area and would start play from the menu. In these states
        // they must neither dig nor switch the game to GAME.
        f.Down({0.0f, 0.0f, 1.0f});
        f.Hold({1.0f, 0.0f, 2.0f});
        EXPECT_FALSE(f.dig->previousPosSet);
        EXPECT_EQ(f.DugTiles(), 0);
        EXPECT_NE(UIManager::gameState, GameState::GAME);
    }
    DigFixture f;
    f.InFrame([&] { f.ui->SetLevelComplete(3); });
    f.Down({0.0f, 0.0f, 1.0f});
    EXPECT_EQ(f.DugTiles(), 0);
}
