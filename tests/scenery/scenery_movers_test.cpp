/*
 * Steps small scenes by chosen frame times and compares where scenery pieces end up with numbers
 * worked out beforehand. A component is added to a new object, its fields are set, and frames or
 * physics steps are then counted. SimpleMover advances once per frame, so its travel depends on
 * the frame rate, while road pieces and the prop rotator move by the fixed physics step. Road
 * pieces share one EnvSettings through its static instance and stand still without it. Random
 * results are checked by range, with the generator seeded first.
 */
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/test_support.h"
#include "scenery/env_settings.h"
#include "scenery/ferris_wheel_rotation.h"
#include "scenery/ferris_wheel_seats_pos.h"
#include "scenery/prop_rotator.h"
#include "scenery/random_scale_rotation.h"
#include "scenery/road_controller.h"
#include "scenery/simple_mover.h"
#include "scenery/sky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Frames (1-based) after which the mover stood back on its start, over `frames` frames.
std::vector<int> RestartFrames(enginetest::SceneFixture& f, SimpleMover& mover, int frames, float dt,
                               float* maxTravel = nullptr)
{
    std::vector<int> restarts;
    // startPos is read only after one frame has run, so counting begins at frame 2. A restart is
    // found by exact equality, which works because the mover is set back to startPos itself and
    // not merely near it.
    f.scene.Frame(dt);
    glm::vec3 start = mover.startPos;
    float travel = glm::length(mover.transform().position() - start);
    for (int i = 2; i <= frames; ++i) {
        f.scene.Frame(dt);
        glm::vec3 p = mover.transform().position();
        if (p == start) restarts.push_back(i);
        travel = std::max(travel, glm::length(p - start));
    }
    if (maxTravel) *maxTravel = travel;
    return restarts;
}

} // namespace

TEST(SimpleMover, WithoutRandomFactorRestartsEveryMoveTime)
{
    struct Case
    {
        float moveTime;
        float dt;
    };
    for (auto [moveTime, dt] : {Case{1.0f, 0.25f}, Case{10.0f, 1.0f / 60.0f}, Case{2.5f, 1.0f / 30.0f}}) {
        enginetest::SceneFixture f;
        GameObject& go = f.scene.CreateGameObject("cloud");
        go.transform().SetPosition({1.0f, 2.0f, 3.0f});
        auto& mover = go.AddComponent<SimpleMover>();
        mover.MoveTime = moveTime;
        mover.RandomFactorScale = 0.0f;

        // Room for three and a half cycles, so three restarts fit and a fourth does not. With 1 s
        // at 0.25 s a frame this gives 18 frames: four frames add up to exactly 1 s, which does
        // not yet pass MoveTime, so the restarts come at frames 5, 10 and 15.
        int frames = static_cast<int>(std::ceil(3.5f * (moveTime + dt) / dt));
        std::vector<int> restarts = RestartFrames(f, mover, frames, dt);
        ASSERT_EQ(restarts.size(), 3u) << moveTime << " s at " << dt;
        EXPECT_EQ(mover.rnd, 0.0f);
        // A cycle ends on the first frame whose accumulated time passes MoveTime.
        int cycle = restarts[0];
        EXPECT_GT(cycle * dt, moveTime - 1e-4f) << moveTime << " s at " << dt;
        EXPECT_LE((cycle - 1) * dt, moveTime + 1e-4f) << moveTime << " s at " << dt;
        EXPECT_EQ(restarts[1] - restarts[0], cycle) << moveTime << " s at " << dt;
        EXPECT_EQ(restarts[2] - restarts[1], cycle) << moveTime << " s at " << dt;
    }
}

TEST(SimpleMover, TravelPerCycleFollowsTheFrameRateAndScaleFollowsTheCurve)
{
    auto travelAt = [](float dt) {
        enginetest::SceneFixture f;
        auto& mover = f.scene.CreateGameObject("cloud").AddComponent<SimpleMover>();
        mover.MoveTime = 1.0f;
        float travel = 0.0f;
        RestartFrames(f, mover, static_cast<int>(1.5f / dt), dt, &travel);
        return travel;
    };
    float at60 = travelAt(1.0f / 60.0f);
    float at30 = travelAt(1.0f / 30.0f);
    // The default step is 0.07 per frame, however long the frame is: about 4.2 for 60 frames but
    // 2.1 for 30. The tolerance is a little more than one step, as the restart may fall a frame
    // later.
    EXPECT_NEAR(at60, 60 * 0.07f, 0.08f);
    EXPECT_NEAR(at30, 30 * 0.07f, 0.08f);

    enginetest::SceneFixture f;
    GameObject& go = f.scene.CreateGameObject("pulse");
    go.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f}); // forward in its own space is world +x
    auto& mover = go.AddComponent<SimpleMover>();
    mover.MoveTime = 1.0f;
    mover.speed = 0.5f;
    mover.curve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f);
    // Two frames of 0.25 s reach 0.5 s of the 1 s cycle: the curve gives 1 + 0.5 * 2 = 2 for the
    // scale, and two steps of 0.5 give x = 1.
    f.Frames(2, 0.25f);
    EXPECT_NEAR(go.transform().localScale().x, 2.0f, 1e-5f); // half way through the cycle
    EXPECT_NEAR(go.transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(go.transform().position().z, 0.0f, 1e-5f);
}

TEST(SimpleMover, RandomFactorLengthensEachMoversCycle)
{
    Random::InitState(11);
    enginetest::SceneFixture f;
    auto& mover = f.scene.CreateGameObject("cloud").AddComponent<SimpleMover>();
    mover.MoveTime = 1.0f;
    mover.RandomFactorScale = 2.0f;
    // 400 frames are 8 s. The longest cycle is 1 + 2 s and about a frame, so even then two
    // restarts fit.
    std::vector<int> restarts = RestartFrames(f, mover, 400, 0.02f);
    ASSERT_GE(restarts.size(), 2u);
    EXPECT_GE(mover.rnd, 0.0f);
    EXPECT_LE(mover.rnd, 2.0f);
    // The restart falls on the first frame past the cycle time, so it can be late by up to one
    // frame of 0.02 s.
    EXPECT_NEAR(restarts[0] * 0.02f, 1.0f + mover.rnd, 0.021f);
}

TEST(RoadController, PiecePassingMinusPosZMovesForwardByTwicePosZInTheSameStep)
{
    struct Case
    {
        float z;
        float expectedZ; // after one physics step at the default speed 8
    };
    // A step covers 8 * 0.02 = 0.16. From -15.9 the piece reaches -16.06, which is past -16, and
    // gains 2 * 16 in the same step, giving 15.94. Standing on +16 does not make it wrap.
    for (auto [z, expectedZ] : {Case{-15.0f, -15.16f}, Case{-15.9f, 15.94f}, Case{16.0f, 15.84f}}) {
        enginetest::SceneFixture f;
        f.scene.CreateGameObject("Env").AddComponent<EnvSettings>();
        GameObject& piece = f.scene.CreateGameObject("Road");
        piece.transform().SetPosition({0.0f, 0.0f, z});
        piece.AddComponent<RoadController>();
        f.scene.Frame(0.0f); // first frame: no step yet
        f.scene.Frame(Time::kFixedDeltaTime);
        EXPECT_NEAR(piece.transform().position().z, expectedZ, 1e-4f) << "from " << z;
    }
}

TEST(RoadController, FreezeStopsEveryPieceAtOnceAndTheLastSettingsWin)
{
    enginetest::SceneFixture f;
    // If this older speed of 100 were used, five steps would carry a piece 10 units instead of
    // 0.8, so the position check below also shows which settings count.
    f.scene.CreateGameObject("Old Env").AddComponent<EnvSettings>().speed = 100.0f;
    auto& env = f.scene.CreateGameObject("Env").AddComponent<EnvSettings>();
    ASSERT_EQ(EnvSettings::instance.get(), &env);
    std::vector<Transform*> pieces;
    for (int i = 0; i < 4; ++i) {
        GameObject& piece = f.scene.CreateGameObject("Road");
        piece.transform().SetPosition({0.0f, 0.0f, -12.0f + 8.0f * i});
        piece.AddComponent<RoadController>();
        pieces.push_back(&piece.transform());
    }
    f.scene.Frame(0.0f);
    f.Frames(5, Time::kFixedDeltaTime);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(pieces[i]->position().z, -12.0f + 8.0f * i - 0.8f, 1e-4f);

    env.freeze = true;
    std::vector<float> frozen;
    for (Transform* p : pieces) frozen.push_back(p->position().z);
    f.Frames(20, Time::kFixedDeltaTime);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pieces[i]->position().z, frozen[i]);

    env.freeze = false;
    f.Frames(1, Time::kFixedDeltaTime);
    // Movement goes on from the frozen place by a single step, with no catching up for the time
    // spent frozen.
    EXPECT_NEAR(pieces[0]->position().z, frozen[0] - 0.16f, 1e-4f);
}

TEST(RoadController, WithoutSettingsStandsStillAndSaysSo)
{
    enginetest::SceneFixture f;
    Log::ResetCounts();
    GameObject& piece = f.scene.CreateGameObject("Road");
    piece.transform().SetPosition({0.0f, 0.0f, 3.0f});
    piece.AddComponent<RoadController>();
    f.Frames(10, Time::kFixedDeltaTime);
    EXPECT_EQ(piece.transform().position().z, 3.0f);
    EXPECT_EQ(Log::WarningCount(), 1);
}

TEST(FerrisWheel, SeatHangsLevelOnATurningWheel)
{
    // The wheel faces along z, is turned to face along x, or stands tilted: the seat hangs level.
    for (glm::vec3 wheelEuler :
         {glm::vec3(0.0f), glm::vec3(0.0f, 90.0f, 0.0f), glm::vec3(20.0f, 35.0f, 0.0f)}) {
        enginetest::SceneFixture f;
        GameObject& wheel = f.scene.CreateGameObject("Wheel");
        wheel.transform().SetEulerAngles(wheelEuler);
        wheel.AddComponent<FerrisWheel_Rotation>().speed = 45.0f;
        GameObject& seat = f.scene.CreateGameObject("Seat", &wheel.transform());
        seat.transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
        seat.AddComponent<FerrisWheel_SeatsPos>();

        // Taken before the first turn, to show afterwards that the wheel spun about its own
        // forward axis even when it stands tilted.
        glm::vec3 axis = wheel.transform().forward();
        for (int frame = 0; frame < 120; ++frame) {
            f.scene.Frame(1.0f / 30.0f);
            glm::vec3 up = seat.transform().up();
            ASSERT_NEAR(up.y, 1.0f, 1e-4f) << "frame " << frame << " wheel " << wheelEuler.y;
        }
        // Four seconds at 45 degrees per second: half a turn about the wheel's own axis.
        EXPECT_NEAR(
            glm::dot(wheel.transform().up(), glm::vec3(EulerToQuat(wheelEuler) * glm::vec3(0, -1, 0))), 1.0f,
            1e-3f);
        EXPECT_NEAR(glm::dot(wheel.transform().forward(), axis), 1.0f, 1e-4f);
        // The seat is carried round with the wheel.
        EXPECT_NEAR(glm::length(seat.transform().position() - wheel.transform().position()), 3.0f, 1e-4f);
    }
}

TEST(SceneryProps, RotatorSkyAndRandomScaleRotation)
{
    enginetest::SceneFixture f;
    GameObject& saw = f.scene.CreateGameObject("Saw");
    saw.AddComponent<PropRotator>().rotation = {0.0f, 3.0f, 0.0f};
    GameObject& camera = f.scene.CreateGameObject("Camera");
    GameObject& sky = f.scene.CreateGameObject("Sky");
    sky.AddComponent<Sky>().target = &camera.transform();
    // A frame of no length comes first and adds no step, so the ten steps of 3 degrees that follow
    // give the 30 checked below.
    f.scene.Frame(0.0f);
    camera.transform().SetPosition({4.0f, 5.0f, -6.0f});
    f.Frames(10, Time::kFixedDeltaTime); // ten physics steps
    EXPECT_NEAR(saw.transform().eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(sky.transform().position(), glm::vec3(4.0f, 5.0f, -6.0f));

    Random::InitState(5);
    for (int i = 0; i < 20; ++i) {
        GameObject& tree = f.scene.CreateGameObject("Tree");
        // 7 lies outside the range 0.4 to 1, so an untouched scale cannot be mistaken for a random
        // one.
        tree.transform().SetLocalScale(glm::vec3(7.0f));
        auto& r = tree.AddComponent<RandomScaleRotation>();
        // The remainders by 2 and 3 bring up all four pairs of switches: tree 0 has both, 1
        // neither, 2 only scale and 3 only rotation.
        r.doScale = i % 2 == 0;
        r.doRotation = i % 3 == 0;
        f.scene.Frame(0.0f);
        glm::vec3 s = tree.transform().localScale();
        if (r.doScale) {
            EXPECT_GE(s.x, 0.4f);
            EXPECT_LE(s.x, 1.0f);
            EXPECT_EQ(s.x, s.y);
            EXPECT_EQ(s.x, s.z);
        } else {
            EXPECT_EQ(s, glm::vec3(7.0f));
        }
        // Only ever a heading: the tree stays upright.
        glm::quat q = tree.transform().localRotation();
        EXPECT_NEAR((q * glm::vec3(0, 1, 0)).y, 1.0f, 1e-5f);
        if (!r.doRotation) { EXPECT_NEAR((q * glm::vec3(0, 0, 1)).z, 1.0f, 1e-5f); }
    }
}
