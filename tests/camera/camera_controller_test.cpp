// The camera: following the front soldier, the stop watch that reports the finish, the stairs and
// boss views, and the easing factor.
#include "../crowd/crowd_fixture.h"

#include <gtest/gtest.h>

using namespace crowdtest;
using State = CameraController::CameraState;

namespace {

// A camera with its controller over a crowd of plain markers (only their positions matter here).
struct CameraFixture : CrowdFixture
{
    // The options come from a static function because they are needed before any member exists.
    // The speed is set before the level event, which hands the crowd to the controller.
    explicit CameraFixture(float moveSpeed = 1.0f) : CrowdFixture(Options())
    {
        cameraController->moveSpeed = moveSpeed;
        LevelManager::onLevelInstantiated.Invoke();
    }
    static CrowdOptions Options()
    {
        CrowdOptions o;
        o.physics = false;
        o.cameraController = true;
        o.cameraPosition = {1.0f, 10.0f, -30.0f};
        return o;
    }
    // Markers are children of the crowd, in order of creation, which is where the controller looks
    // for soldiers and what settles ties.
    engine::Transform& Marker(glm::vec3 p)
    {
        engine::GameObject& go = scene.CreateGameObject("Marker", crowd.get());
        go.transform().SetLocalPosition(p);
        return go.transform();
    }
    glm::vec3 cameraAt() const { return camera->transform().position(); }
};

} // namespace

TEST(CameraController, FindsTheCrowdWhenALevelIsInstantiated)
{
    CameraFixture f;
    EXPECT_TRUE(f.cameraController->soldiersParent == f.crowd.get());
}

TEST(CameraController, FrontSoldierHasTheLargestZFirstOnTiesNoneUpToMinusFive)
{
    struct Case
    {
        std::vector<float> zs;
        int front; // -1: none
    };
    // The limit is strict: -5 does not count as a front soldier, but -4.99 does. On a tie the
    // earlier marker wins, so 2, 7, 7 gives index 1.
    const std::vector<Case> cases = {
        {{1.0f, 5.0f, 3.0f}, 1}, {{4.0f, 4.0f, 2.0f}, 0}, {{2.0f, 7.0f, 7.0f}, 1},
        {{-6.0f, -5.0f}, -1},    {{-5.0f, -4.99f}, 1},    {{}, -1},
    };
    for (const Case& c : cases) {
        CameraFixture f;
        std::vector<engine::Transform*> markers;
        for (float z : c.zs) markers.push_back(&f.Marker({0.0f, 0.0f, z}));
        engine::Transform* front = f.cameraController->GetFirstSoldier();
        if (c.front < 0)
            EXPECT_EQ(front, nullptr);
        else
            EXPECT_EQ(front, markers[static_cast<size_t>(c.front)]);
    }
}

TEST(CameraController, NoFrontSoldierOrNoCrowdLeavesTheCameraWhereItIs)
{
    // One round has a crowd whose only marker, at -8, is too far back to count; the other has no
    // crowd at all.
    for (bool crowd : {true, false}) {
        CameraFixture f;
        if (!crowd) f.cameraController->soldiersParent = nullptr;
        f.Marker({0.0f, 0.0f, -8.0f});
        f.Frames(3);
        EXPECT_EQ(f.cameraAt(), glm::vec3(1.0f, 10.0f, -30.0f));
        Level::onLevelComplete.Invoke();
        // Twenty frames exceed the eleven still ones that report a stop, so a count running
        // without a front soldier would show.
        f.Frames(20);
        EXPECT_EQ(f.cameraAt(), glm::vec3(1.0f, 10.0f, -30.0f));
        EXPECT_FALSE(f.cameraController->isLastStair);
    }
}

TEST(CameraController, MoveSpeedIsAClampedFractionPerFrame)
{
    struct Case
    {
        float moveSpeed;
        float z; // after one frame, starting at -30 with the target at 10
    };
    // The target is the marker's 20 minus 10. A speed of 0.5 covers half of the 40 units, from -30
    // to -10; 3 acts like 1, and -1 like 0.
    for (auto [speed, z] : {Case{1.0f, 10.0f}, Case{3.0f, 10.0f}, Case{0.5f, -10.0f}, Case{0.0f, -30.0f},
                            Case{-1.0f, -30.0f}}) {
        CameraFixture f(speed);
        f.Marker({0.0f, 0.0f, 20.0f});
        f.Frames(1);
        EXPECT_NEAR(f.cameraAt().z, z, 1e-4f) << speed;
        EXPECT_EQ(f.cameraAt().x, 1.0f);
        EXPECT_EQ(f.cameraAt().y, 10.0f) << "only Z follows during the fight";
    }
}

TEST(CameraController, AfterTheEnemiesItRisesAndReportsTheStopAfterElevenStillFrames)
{
    CameraFixture f;
    int completes = 0;
    engine::Subscription sub =
        Brackwater::UIManager::setLevelCompleteDelegate.Subscribe([&completes](int) { ++completes; });
    engine::Transform& front = f.Marker({0.0f, 2.0f, 50.0f});
    Level::onLevelComplete.Invoke();
    EXPECT_EQ(f.cameraController->cameraState, State::LookingAtTower);
    f.Frames(1); // records Z 50
    // At speed 1 the view is reached in one frame: 20 above the marker's y of 2 and 10 behind its
    // z of 50, with x untouched.
    EXPECT_EQ(f.cameraAt(), glm::vec3(1.0f, 22.0f, 40.0f));
    f.Frames(7);
    front.SetLocalPosition({0.0f, 2.0f, 50.5f}); // moved: the count starts again
    f.Frames(1);
    // The frame that sees the move only records the new position. Ten still frames then bring the
    // count to 10 without a report, and the eleventh sets it off.
    EXPECT_EQ(f.cameraController->lastPosCnt, 0);
    f.Frames(10);
    EXPECT_EQ(f.cameraController->lastPosCnt, 10);
    EXPECT_FALSE(f.cameraController->isLastStair);
    EXPECT_EQ(completes, 0);
    f.Frames(1);
    EXPECT_TRUE(f.cameraController->isLastStair);
    EXPECT_TRUE(f.levels->isConfetti);
    EXPECT_EQ(completes, 1);
    // Frozen from now on, whatever the level manager asks.
    glm::vec3 frozen = f.cameraAt();
    front.SetLocalPosition({0.0f, 2.0f, 80.0f});
    f.levels->CameraAdjustStair();
    f.Frames(5);
    EXPECT_EQ(f.cameraAt(), frozen);
    // The stop is reported once; further frames and a moving marker must not report it again.
    EXPECT_EQ(completes, 1);
}

TEST(CameraController, StairViewAndBossViewRunNoStopWatch)
{
    for (State state : {State::Stair, State::Boss}) {
        CameraFixture f(0.5f);
        f.Marker({0.0f, 0.0f, 50.0f});
        engine::GameObject& boss = f.scene.CreateGameObject("Boss");
        boss.transform().SetPosition({0.0f, 0.0f, 90.0f});
        // The boss has to be known before its view is requested, since the view is placed relative
        // to it.
        f.levels->bossTrans = &boss.transform();
        // This starts the tower view with its stop watch, which the request that follows must
        // replace.
        Level::onLevelComplete.Invoke();
        if (state == State::Stair)
            f.levels->CameraAdjustStair();
        else
            f.levels->setCameraStateBoss();
        EXPECT_EQ(f.cameraController->cameraState, state);
        glm::vec3 start = f.cameraAt();
        // The marker stands still far longer than eleven frames, so a stop watch left running
        // would have reported by now.
        f.Frames(30);
        EXPECT_FALSE(f.cameraController->isLastStair);
        if (state == State::Stair) {
            glm::vec3 target = CameraController::kStairView;
            // Allows a thousandth of the starting distance, as an eased approach only gets ever
            // closer, plus a small fixed amount.
            EXPECT_NEAR(glm::distance(f.cameraAt(), target), 0.0f,
                        1e-3f * glm::distance(start, target) + 1e-3f);
        } else {
            // Taken before any frame ran, so the boss view is set at once: over the boss's x, 19
            // up and 13 short of its z of 90.
            EXPECT_EQ(start, glm::vec3(0.0f, 19.0f, 77.0f));
            EXPECT_EQ(f.cameraAt(), start) << "the boss view does not move by itself";
        }
    }
}
