// Winning levels in the real game: the first level of a new player, the double reward behind a
// video, and the review prompt after level 2.
#include "e2e/e2e_support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace e2e;

namespace {

// Everything a won level must show in the trace: the fight won, the screen, then the routing.
void ExpectWonInOrder(const Trace& trace)
{
    const int complete = trace.IndexOf("level_complete");
    const int success = trace.IndexOf("level_success");
    ASSERT_GE(complete, 0) << "the level was never won";
    ASSERT_GT(success, complete) << "the level-complete screen must follow the won fight";
    EXPECT_EQ(trace.Count("level_complete"), 1);
    EXPECT_EQ(trace.Count("level_success"), 1);
}

} // namespace

TEST(EndToEndLevel, NewPlayerWinsTheFirstLevelAndIsPaid)
{
    ScratchDir dir;
    // A copy of the shipped first level, so edits to the other shipped levels cannot move it.
    fs::create_directories(dir.path() / "levels");
    fs::copy_file(SourceFile("assets/levels/01-first-march.json"), dir.path() / "levels/01-first-march.json");

    Script script;
    script.Tap(0.5, 0.5, 0.45).Drag(1.5, 0.5, 0.62, 0.5, 0.05, 3);
    // The camera follows the crowd, so the same stroke up the screen digs further on each time.
    for (double t : {5.0, 8.5, 12.0}) script.Drag(t, 0.5, 0.3, 0.5, 0.05, 3);
    script.Button(22.5, "NextLevelButtonCallback").Quit(26);
    GameRun run = RunGame(dir, "first", dir.path() / "prefs", dir.path() / "levels", script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Trace& t = run.trace;

    ASSERT_TRUE(t.First("level_spawned", Where("level", 0))) << "a new player starts at level index 0";
    ExpectWonInOrder(t);
    // The crowd marched the whole course: past the end of the sand, onto the stairs.
    double furthest = -1e9;
    for (const Json& c : t.All("crowd"))
        if (c["front_z"].is_number()) furthest = std::max(furthest, c["front_z"].get<double>());
    EXPECT_GT(furthest, 64.0);
    ASSERT_GT(t.Count("stair"), 0);

    const int reward = StairReward(t);
    auto paid = t.First("coins");
    ASSERT_TRUE(paid) << "no coins were paid";
    EXPECT_EQ((*paid)["value"], reward);
    EXPECT_EQ(t.Count("coins"), 1);
    // Level 1 is followed by the next level's menu, through a reload that spawns level index 1.
    EXPECT_EQ(t.Screens(), (std::vector<std::string>{"MENU", "GAME", "LEVELCOMPLETE", "MENU", "MENU"}));
    EXPECT_TRUE(t.Last("level_spawned", Where("level", 1)));
    EXPECT_TRUE(t.Errors().empty()) << ::testing::PrintToString(t.Errors());

    Json prefs = ReadPrefs(dir.path() / "prefs");
    EXPECT_EQ(prefs.value("COINS", -1), reward);
    EXPECT_EQ(prefs.value("LEVEL", -1), 1);
}

TEST(EndToEndLevel, AHundredAndOneSoldiersFillEveryStepAndThePlainButtonPaysTheTopReward)
{
    ScratchDir dir;
    Script script;
    script.Tap(kStart, 0.5, 0.45)
        .Button(kFullStairsNextAt, "NextLevelButtonCallback")
        .Quit(kFullStairsNextAt + kAfterNextSeconds);
    GameRun run = RunGame(dir, "full-stairs", dir.path() / "prefs", FixtureLevels("full-stairs"), script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Trace& t = run.trace;
    // Won at once, as the layout has no enemies; the next level (the same layout) is won again.
    ASSERT_GE(t.IndexOf("level_complete"), 0);
    EXPECT_EQ(t.Count("level_success"), 1);

    // Every step took its ten and passed the rest on; the 101st was lifted off the top step.
    for (int step = 1; step <= 10; ++step) {
        const int entered = t.Count("stair", Where("step", step));
        EXPECT_EQ(entered, 101 - 10 * (step - 1)) << "step " << step;
    }
    const std::vector<int> rewards = BonusScore();
    ASSERT_EQ(rewards.size(), 10u);
    EXPECT_EQ(StairReward(t), rewards[9]);
    // The settlers of step 10 finish after the top lift; they must not take the reward down.
    auto paid = t.First("coins");
    ASSERT_TRUE(paid) << "no coins were paid";
    EXPECT_EQ((*paid)["value"], rewards[9]);
    EXPECT_EQ(ReadPrefs(dir.path() / "prefs").value("COINS", -1), rewards[9]);
}

TEST(EndToEndLevel, AStandingRecruitNobodyTouchedRunsOntoTheStairsWithTheCrowd)
{
    ScratchDir dir;
    Script script;
    script.Tap(kStart, 0.5, 0.45).Quit(8);
    GameRun run = RunGame(dir, "late-recruit", dir.path() / "prefs", FixtureLevels("late-recruit"), script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Trace& t = run.trace;
    ASSERT_GE(t.IndexOf("level_complete"), 0);
    // Ten walkers and the recruit: eleven reach the first step, and the eleventh finds it full.
    EXPECT_EQ(t.Count("stair", Where("step", 1)), 11);
    EXPECT_TRUE(t.First("stair", [](const Json& e) { return e["step"] == 1 && e["count"] == 11; }));
    auto crowd = t.Last("crowd");
    ASSERT_TRUE(crowd);
    EXPECT_EQ((*crowd)["soldiers"], 11) << "the recruit joins the crowd it runs with";
}

TEST(EndToEndLevel, DoubleRewardPaysOnlyForAFinishedVideo)
{
    struct Case
    {
        const char* adResult;
        bool multiplied; // the needle's amount is paid; otherwise nothing until the plain button
    };
    const int base = BonusScore().at(0); // five soldiers settle on the first step
    for (Case c : {Case{"finished", true}, Case{"skipped", false}, Case{"failed", false}}) {
        SCOPED_TRACE(c.adResult);
        ScratchDir dir;
        WritePrefs(dir.path() / "prefs", {{"COINS", 7}});
        Script script;
        script.StartAndDigLane(kStart).Button(kQuickWinDoubleAt, "OnClickNextLevelDouble");
        // After a video that paid nothing the plain button is offered again; it waits for the video
        // to end (5 s) and the button's own fade-in.
        const double plainAt = kQuickWinDoubleAt + 6.0;
        if (!c.multiplied) script.Button(plainAt, "NextLevelButtonCallback");
        script.Quit(plainAt + kAfterNextSeconds + 0.5);
        GameRun run =
            RunGame(dir, c.adResult, dir.path() / "prefs", FixtureLevels("quick-win"), script, c.adResult);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Trace& t = run.trace;
        ExpectWonInOrder(t);
        ASSERT_EQ(StairReward(t), base) << "the fixture's crowd should settle on the first step";

        auto ad = t.First("ad", Where("kind", "rewarded"));
        ASSERT_TRUE(ad) << "the double button asked for no video";
        EXPECT_EQ((*ad)["result"], c.adResult);
        ASSERT_EQ(t.Count("coins"), 1) << "one reward per level";
        const int paid = t.First("coins")->at("value").get<int>() - 7;
        if (c.multiplied) {
            // The needle offers the reward times 2, 3, 4 or 5.
            EXPECT_EQ(paid % base, 0) << paid;
            EXPECT_GE(paid / base, 2) << paid;
            EXPECT_LE(paid / base, 5) << paid;
        } else {
            EXPECT_EQ(paid, base);
            // Nothing was paid before the plain button was pressed.
            const int press = t.IndexOf("input", Where("name", "NextLevelButtonCallback"));
            ASSERT_GE(press, 0);
            EXPECT_GT(t.IndexOf("coins"), press);
        }
        for (const std::string& error : t.Errors()) ADD_FAILURE() << error;
        Json prefs = ReadPrefs(dir.path() / "prefs");
        EXPECT_EQ(prefs.value("COINS", -1), 7 + paid);
        EXPECT_EQ(prefs.value("LEVEL", -1), 1);
    }
}

TEST(EndToEndLevel, ReviewPromptFollowsLevelTwoAndRatesWithStars)
{
    struct Case
    {
        int stars;
        bool opensStorePage; // only four or five stars send the player to the store
    };
    const Json config = Json::parse(std::ifstream(SourceFile("assets/config.json")));
    for (Case c : {Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        ScratchDir dir;
        // The player has finished level 1: the stored index is 1.
        WritePrefs(dir.path() / "prefs", {{"LEVEL", 1}, {"COINS", 40}});
        Script script;
        script.StartAndDigLane(kStart).Button(kQuickWinNextAt, "NextLevelButtonCallback");
        const double review = kQuickWinNextAt + kAfterNextSeconds;
        // Rating without a star does nothing; then the stars, then rate.
        script.Button(review, "OnClickRate")
            .Button(review + 0.5, "OnClickReviewStar_" + std::to_string(c.stars))
            .Button(review + 1.0, "OnClickRate")
            .Quit(review + 2.0);
        GameRun run = RunGame(dir, "review", dir.path() / "prefs", FixtureLevels("quick-win"), script);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Trace& t = run.trace;
        ExpectWonInOrder(t);

        const int reviewShown = t.IndexOf("screen", Where("state", "REVIEW"));
        ASSERT_GE(reviewShown, 0) << "no review prompt after level 2";
        // The next level's index is saved while the prompt is up.
        const int advanced = t.IndexOf("pref", Where("key", "LEVEL"));
        EXPECT_GT(advanced, reviewShown);
        EXPECT_EQ(t.PrefWrites("LEVEL"), std::vector<Json>{Json(2)});

        const std::vector<Json> loads = t.All("scene_load");
        ASSERT_EQ(loads.size(), 2u) << "the start, and one reload when the rating closes the prompt";
        // The press without a star left the prompt up: the reload came after the star.
        EXPECT_GT(loads[1]["t"].get<double>(), review + 0.5);
        EXPECT_EQ(t.Screens().back(), "MENU");
        EXPECT_TRUE(t.Last("level_spawned", Where("level", 2)));

        if (c.opensStorePage) {
            auto url = t.First("url");
            ASSERT_TRUE(url) << "four stars should open the store page";
            EXPECT_EQ((*url)["address"], config["iosStoreUrl"]);
        } else {
            EXPECT_EQ(t.Count("url"), 0);
        }
        for (const std::string& error : t.Errors()) ADD_FAILURE() << error;
        Json prefs = ReadPrefs(dir.path() / "prefs");
        EXPECT_EQ(prefs.value("LEVEL", -1), 2);
        EXPECT_EQ(prefs.value("COINS", -1), 40 + BonusScore().at(0));
    }
}
