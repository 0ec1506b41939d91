// The crowd watch on "Soldiers Parent": the lost level when the crowd is empty during play, and the
// crowd's trace line.
#include "crowd_fixture.h"

#include "engine/automation/trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

using namespace crowdtest;
using Brackwater::UIManager;
using GameState = Brackwater::UIManager::GameState;

namespace {

// Stands in for the screen manager: the lost-level screen leaves the play screen.
struct GameoverCounter
{
    // Goes up once for each call of the game-over delegate, so a loss announced again in every
    // frame would show as a higher number.
    int calls = 0;
    engine::Subscription sub = UIManager::setGameoverDelegate.Subscribe([this] {
        ++calls;
        UIManager::gameState = GameState::GAMEOVER;
    });
};

} // namespace

TEST(CrowdWatch, EmptyCrowdDuringPlayLosesTheLevelTheFrameAfterTheLastDies)
{
    CrowdFixture f;
    GameoverCounter gameover;
    Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
    f.Frames(1);
    struct Killer : engine::ComponentOf<Killer>
    {
        engine::Ref<Soldier> target;
        void Update() override
        {
            // Dying inside an Update puts the death in the middle of a frame. The test on the Ref
            // keeps later frames from calling a soldier that no longer exists.
            if (target) target->Die();
        }
    };
    f.scene.CreateGameObject("Killer").AddComponent<Killer>().target = &s;
    f.Frames(1);
    EXPECT_EQ(f.SoldierCount(), 0);
    EXPECT_EQ(gameover.calls, 0) << "the dying soldier still counted in its own frame";
    f.Frames(1);
    EXPECT_EQ(gameover.calls, 1);
    // The crowd stays empty for five more frames, and the loss must still have been announced just
    // once.
    f.Frames(5);
    EXPECT_EQ(gameover.calls, 1);
}

TEST(CrowdWatch, OnlyDuringPlay)
{
    // Each state gets its own fixture and counter, because the second half of the pass ends in
    // GAMEOVER.
    for (GameState state : {GameState::MENU, GameState::LEVELCOMPLETE, GameState::SHOP}) {
        CrowdFixture f;
        GameoverCounter gameover;
        UIManager::gameState = state;
        f.Frames(5);
        EXPECT_EQ(gameover.calls, 0);
        UIManager::gameState = GameState::GAME;
        f.Frames(1);
        EXPECT_EQ(gameover.calls, 1) << "an empty crowd loses as soon as play is shown";
    }
}

TEST(CrowdWatch, OffOnceTheLevelIsComplete)
{
    CrowdFixture f;
    GameoverCounter gameover;
    // No soldier was added, so without this call the first frame of play would already lose the
    // level.
    Level::onLevelComplete.Invoke();
    f.Frames(5);
    EXPECT_FALSE(f.watch->canCheckForGameover);
    EXPECT_EQ(gameover.calls, 0);
}

TEST(CrowdWatch, StandingRecruitsDoNotKeepTheLevelAlive)
{
    CrowdFixture f;
    GameoverCounter gameover;
    f.AddSoldier({0.0f, -0.5f, 10.0f}, true);
    f.Frames(2);
    EXPECT_EQ(gameover.calls, 1);
}

TEST(CrowdWatch, TracesTheCrowdOncePerSecondOfGameTime)
{
    // mkstemp fills in the six X's in place, so the path has to be a writable array.
    char path[] = "/tmp/sandmarch_crowd_traceXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        CrowdOptions options;
        options.cameraController = true;
        CrowdFixture f(options);
        // The soldiers stand at z 0, 1 and 2, so the first trace line must give a front_z of 2.
        for (int i = 0; i < 3; ++i)
            f.AddSoldier({-1.0f + static_cast<float>(i), -0.5f, static_cast<float>(i)});
        f.AddEnemy({0.0f, -0.5f, 150.0f}, 4);
        // The boss is also an enemy: with the one above it makes the expected two, and its 7 is
        // the expected boss_health.
        f.levels->bossTrans = &f.AddEnemy({2.0f, -0.5f, 160.0f}, 7, true).transform();
        f.AddLevel();
        ASSERT_TRUE(engine::Trace::Open(path));
        // Half a second past the third line leaves room on both sides, so a frame more or less
        // cannot change the number of lines.
        f.Seconds(2.5f);
        engine::Trace::Close();
    }
    std::ifstream in(path);
    std::string line;
    std::vector<nlohmann::json> crowd;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        if (j["ev"] == "crowd") crowd.push_back(j);
    }
    std::remove(path);
    ASSERT_EQ(crowd.size(), 3u) << "at 0, 1 and 2 seconds";
    EXPECT_EQ(crowd[0]["soldiers"], 3);
    EXPECT_EQ(crowd[0]["enemies"], 2);
    EXPECT_EQ(crowd[0]["camera"], "Following");
    EXPECT_EQ(crowd[0]["boss_health"], 7);
    EXPECT_NEAR(crowd[0]["front_z"].get<double>(), 2.0, 1e-3);
    EXPECT_GT(crowd[2]["front_z"].get<double>(), crowd[1]["front_z"].get<double>()) << "the crowd walks on";
    // The tolerance is slightly more than one frame at 60 frames a second.
    EXPECT_NEAR(crowd[1]["t"].get<double>(), 1.0, 0.02);
}
