// Esc, the desktop's back button, in the real game: it closes a panel as the panel's close button
// does, pauses play (a tap resumes it, with the game going on exactly as it would have), and does
// nothing on the menu.
#include "e2e/e2e_support.h"

#include <gtest/gtest.h>

using namespace e2e;

TEST(EndToEndBackKey, ClosesAPanelAsItsCloseButtonDoes)
{
    struct Case
    {
        const char* open;
        const char* close;
        const char* state; // the screen it opens
    };
    const Case cases[] = {{"SetSettings", "CloseSettings", "SETTINGS"}, {"SetShop", "CloseShop", "SHOP"}};
    for (const Case& c : cases) {
        ScratchDir dir;
        auto run = [&](const std::string& name, bool esc) {
            Script script;
            script.Button(0.5, c.open);
            if (esc)
                script.Key(1.0, "Escape");
            else
                script.Button(1.0, c.close);
            script.Quit(2.0);
            return RunGame(dir, name, dir.path() / name, FixtureLevels("quick-win"), script);
        };
        GameRun byButton = run("button", false), byEsc = run("esc", true);
        ASSERT_EQ(byEsc.exitCode, 0) << byEsc.output;
        std::vector<std::string> screens = byEsc.trace.Screens();
        ASSERT_GE(std::count(screens.begin(), screens.end(), c.state), 1) << c.open << " never opened";
        EXPECT_EQ(screens, byButton.trace.Screens()) << c.close;
        EXPECT_NE(screens.back(), c.state) << c.close << ": Esc left it open";
        EXPECT_TRUE(byEsc.trace.Errors().empty());
    }
}

TEST(EndToEndBackKey, DoesNothingOnTheMenu)
{
    ScratchDir dir;
    Script script;
    script.Key(0.5, "Escape").Quit(1.5);
    GameRun run = RunGame(dir, "menu", dir.path() / "prefs", FixtureLevels("quick-win"), script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.trace.Screens(), std::vector<std::string>{"MENU"});
}

TEST(EndToEndBackKey, PausesPlayAndATapResumesItWhereItStood)
{
    // The crowd walks the dug lane; one run pauses it for two seconds in the middle.
    ScratchDir dir;
    auto crowd = [](const Trace& t) {
        std::vector<Json> lines;
        for (Json e : t.All("crowd")) {
            e.erase("t");
            e.erase("f");
            lines.push_back(e);
        }
        return lines;
    };
    Script straight, paused;
    straight.StartAndDigLane(kStart).Quit(6.0);
    paused.StartAndDigLane(kStart).Key(3.0, "Escape").Tap(5.0, 0.3, 0.3).Quit(8.0);
    GameRun a = RunGame(dir, "straight", dir.path() / "a", FixtureLevels("quick-win"), straight);
    GameRun b = RunGame(dir, "paused", dir.path() / "b", FixtureLevels("quick-win"), paused);
    ASSERT_EQ(b.exitCode, 0) << b.output;
    std::vector<Json> expected = crowd(a.trace), seen = crowd(b.trace);
    ASSERT_GE(expected.size(), 4u);
    ASSERT_GE(seen.size(), expected.size());
    seen.resize(expected.size());
    // Per-frame smoothing (a soldier's turn towards its heading) still runs on paused frames, so
    // positions may differ by a hair; everything else is the same.
    for (size_t i = 0; i < expected.size(); ++i) {
        const double z = expected[i].value("front_z", 0.0), seenZ = seen[i].value("front_z", 0.0);
        EXPECT_NEAR(seenZ, z, 0.05) << "crowd line " << i;
        expected[i].erase("front_z");
        seen[i].erase("front_z");
        EXPECT_EQ(seen[i], expected[i]) << "crowd line " << i;
    }
    // No game second passes while paused: the crowd lines skip the two paused seconds of run time.
    auto atRun = [](const Trace& t, int index) {
        return t.All("crowd")[static_cast<size_t>(index)]["t"].get<double>();
    };
    EXPECT_GT(atRun(b.trace, 4) - atRun(a.trace, 4), 1.9);
}
