// Losing a level in the real game: retries (two free, then one behind a video) and skipping the
// level for a video. The moat fixture drowns the whole crowd a few seconds after the lane is dug.
#include "e2e/e2e_support.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

// The frames of every matching event, in order.
std::vector<int> Frames(const Trace& t, std::string_view ev, const Trace::Match& match = {})
{
    std::vector<int> frames;
    for (const Json& e : t.All(ev, match)) frames.push_back(e["f"].get<int>());
    return frames;
}

std::vector<int> RetryPresses(const Trace& t)
{
    return Frames(t, "input", Where("name", "OnClickRetryButton"));
}

constexpr int kVideoFrames = 5 * 60; // a simulated video lasts 5 s

} // namespace

TEST(EndToEndGameOver, TwoRetriesAreFreeAndTheThirdNeedsAVideo)
{
    ScratchDir dir;
    WritePrefs(dir.path() / "prefs", {{"COINS", 30}});
    Script script;
    script.StartAndDigLane(kStart).Button(kMoatPanelAt, "OnClickRetryButton");
    script.StartAndDigLane(6.0).Button(6.0 + kMoatPanelAt, "OnClickRetryButton");
    script.StartAndDigLane(12.0).Button(12.0 + kMoatPanelAt, "OnClickRetryButton");
    script.Quit(12.0 + kMoatPanelAt + 6.0); // the video lasts 5 s
    GameRun run = RunGame(dir, "retry", dir.path() / "prefs", FixtureLevels("moat"), script, "finished");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Trace& t = run.trace;

    ASSERT_EQ(t.Count("gameover"), 3) << "each attempt should be lost";
    EXPECT_EQ(t.Count("input", Where("name", "OnClickRetryButton")), 3);
    EXPECT_EQ(t.PrefWrites("REFRESHCOUNT"), (std::vector<Json>{Json(1), Json(2), Json(0)}));
    // The first two reload on the next frame; the third only after the video.
    const std::vector<int> presses = RetryPresses(t);
    const std::vector<int> loads = Frames(t, "scene_load");
    ASSERT_EQ(presses.size(), 3u);
    ASSERT_EQ(loads.size(), 4u) << "the start and one reload per retry";
    EXPECT_EQ(loads[1], presses[0] + 1);
    EXPECT_EQ(loads[2], presses[1] + 1);
    EXPECT_GE(loads[3], presses[2] + kVideoFrames) << "the third retry did not wait for the video";
    auto video = t.First("ad", Where("kind", "rewarded"));
    ASSERT_TRUE(video) << "the third retry asked for no video";
    EXPECT_EQ((*video)["result"], "finished");
    EXPECT_EQ(t.Count("ad", Where("kind", "rewarded")), 1);

    // Always the same level, nothing paid, nothing advanced.
    EXPECT_EQ(t.Count("level_spawned"), t.Count("level_spawned", Where("level", 0)));
    EXPECT_EQ(t.PrefWrites("LEVEL").size(), 0u);
    EXPECT_EQ(t.Count("coins"), 0);
    for (const std::string& error : t.Errors()) ADD_FAILURE() << error;
    Json prefs = ReadPrefs(dir.path() / "prefs");
    EXPECT_EQ(prefs.value("REFRESHCOUNT", -1), 0);
    EXPECT_EQ(prefs.value("COINS", -1), 30);
}

TEST(EndToEndGameOver, ThirdRetryWithoutAWatchedVideoKeepsTheGameOverScreen)
{
    for (const char* adResult : {"skipped", "failed"}) {
        SCOPED_TRACE(adResult);
        ScratchDir dir;
        // Two free retries were used in an earlier run of the game: the count is kept.
        WritePrefs(dir.path() / "prefs", {{"REFRESHCOUNT", 2}});
        Script script;
        script.StartAndDigLane(kStart)
            .Button(kMoatPanelAt, "OnClickRetryButton")
            .Button(kMoatPanelAt + 6.0, "OnClickRetryButton") // the count started again: free
            .Quit(kMoatPanelAt + 7.0);
        GameRun run = RunGame(dir, "retry", dir.path() / "prefs", FixtureLevels("moat"), script, adResult);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Trace& t = run.trace;

        ASSERT_EQ(t.Count("gameover"), 1);
        auto ad = t.First("ad", Where("kind", "rewarded"));
        ASSERT_TRUE(ad) << "the third retry asked for no video";
        EXPECT_EQ((*ad)["result"], adResult);
        // No reload until the free press.
        const std::vector<int> presses = RetryPresses(t);
        ASSERT_EQ(presses.size(), 2u);
        EXPECT_EQ(Frames(t, "scene_load"), (std::vector<int>{0, presses[1] + 1}));
        EXPECT_EQ(t.PrefWrites("REFRESHCOUNT"), (std::vector<Json>{Json(0), Json(1)}));
        EXPECT_EQ(ReadPrefs(dir.path() / "prefs").value("REFRESHCOUNT", -1), 1);
    }
}

TEST(EndToEndGameOver, SkipPassesTheLevelWithoutCoinsAfterAWatchedVideo)
{
    struct Case
    {
        int level; // stored index of the lost level
        const char* adResult;
        const char* screen; // where the skip leads; GAMEOVER: nowhere
    };
    // From the third level on an interstitial comes before the game-over panel; the skip button
    // is pressed after it in every case.
    constexpr double kSkipAt = 10.5;
    for (Case c :
         {Case{0, "finished", "MENU"}, Case{2, "finished", "MINIGAME"}, Case{0, "skipped", "GAMEOVER"}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.adResult);
        ScratchDir dir;
        WritePrefs(dir.path() / "prefs", {{"LEVEL", c.level}, {"COINS", 50}});
        Script script;
        script.StartAndDigLane(kStart).Button(kSkipAt, "OnClickSkip").Quit(kSkipAt + 5.0 + kAfterNextSeconds);
        GameRun run = RunGame(dir, "skip", dir.path() / "prefs", FixtureLevels("moat"), script, c.adResult);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Trace& t = run.trace;

        ASSERT_EQ(t.Count("gameover"), 1);
        EXPECT_EQ(t.Count("ad", Where("kind", "interstitial")), c.level > 1 ? 1 : 0);
        auto video = t.First("ad", Where("kind", "rewarded"));
        ASSERT_TRUE(video) << "skip asked for no video";
        EXPECT_EQ((*video)["result"], c.adResult);
        EXPECT_EQ(t.Screens().back(), c.screen);
        // A skip never pays: the balance stays as it was, whatever the way on.
        for (const Json& coins : t.All("coins")) EXPECT_EQ(coins["value"], 50);

        Json prefs = ReadPrefs(dir.path() / "prefs");
        EXPECT_EQ(prefs.value("COINS", -1), 50);
        const bool passed = std::string(c.screen) != "GAMEOVER";
        EXPECT_EQ(t.Count("coins"), passed ? 1 : 0);
        // The menu route advances the level at once; the key room advances it when it is left.
        const int advanced = std::string(c.screen) == "MENU" ? c.level + 1 : c.level;
        EXPECT_EQ(prefs.value("LEVEL", -1), advanced);
        for (const std::string& error : t.Errors()) ADD_FAILURE() << error;
    }
}
