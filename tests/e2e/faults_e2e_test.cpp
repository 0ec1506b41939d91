// The real game meeting damaged files: a preference file that is not JSON, a level file with a
// wrong value. Either is reported once, and play goes on.
#include "e2e/e2e_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace e2e;

namespace {

// Win the quick level and take the plain reward; the next level's menu follows.
Script WinQuickLevel()
{
    Script script;
    script.StartAndDigLane(kStart).Button(kQuickWinNextAt, "NextLevelButtonCallback");
    script.Quit(kQuickWinNextAt + kAfterNextSeconds + 0.5);
    return script;
}

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(EndToEndFaults, DamagedPreferenceFileIsSetAsideAndTheGameStartsFresh)
{
    ScratchDir dir;
    const fs::path prefs = dir.path() / "prefs";
    fs::create_directories(prefs);
    // Cut off mid-write, and with a stray byte: nothing of it may be taken for saved progress.
    const std::string damaged = "{\"COINS\": 999, \"LEVEL\": 4, \"SOUNDS\": 1, \"CURCH\xff";
    dir.Write("prefs/prefs.json", damaged);

    GameRun run = RunGame(dir, "damaged", prefs, FixtureLevels("quick-win"), WinQuickLevel());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Trace& t = run.trace;

    // The damaged file is kept beside the new one, byte for byte.
    std::vector<fs::path> setAside;
    for (const auto& entry : fs::directory_iterator(prefs))
        if (entry.path().filename().string().rfind("prefs.json.bad-", 0) == 0)
            setAside.push_back(entry.path());
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(ReadBytes(setAside[0]), damaged);

    // One error, naming the file and where it went.
    const std::vector<std::string> errors = t.Errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("prefs: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find((prefs / "prefs.json").string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(setAside[0].string()), std::string::npos) << errors[0];

    // Defaults: the first level, sound on, no coins; then the level is won and paid as usual.
    auto spawned = t.First("level_spawned");
    ASSERT_TRUE(spawned);
    EXPECT_EQ((*spawned)["level"], 0);
    EXPECT_GT(t.Count("sound"), 0);
    ASSERT_TRUE(t.First("level_success")) << "the level was not won";
    const int reward = StairReward(t);
    Json saved = ReadPrefs(prefs);
    EXPECT_EQ(saved.value("COINS", -1), reward);
    EXPECT_EQ(saved.value("LEVEL", -1), 1);
    EXPECT_FALSE(saved.contains("SOUNDS"));
}

TEST(EndToEndFaults, BrokenLevelFileIsLeftOutWithOneLineAndTheOthersPlay)
{
    ScratchDir dir;
    // 01 and 03 are fine (five and seven soldiers); 02 gives a defender's speed in words.
    GameRun run = RunGame(dir, "levels", dir.path() / "prefs", FixtureLevels("broken-file"), WinQuickLevel());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Trace& t = run.trace;

    // One line, though the scene is built twice (the start and the reload after the level).
    const std::vector<Json> lines = t.All("log", [](const Json& e) {
        return e.value("message", "").find("02-speed-in-words.json") != std::string::npos;
    });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0]["message"].get<std::string>().find("/objects/3/params/moveSpeed"), std::string::npos)
        << lines[0].dump();
    EXPECT_EQ(t.Count("scene_load"), 2);
    EXPECT_EQ(t.Errors().size(), 1u) << ::testing::PrintToString(t.Errors());

    // The first layout plays and is won; the next level is the third file, the only other layout.
    ASSERT_TRUE(t.First("level_success")) << "the first layout was not won";
    const int nextLevel = t.IndexOf("level_spawned", Where("level", 1));
    ASSERT_GE(nextLevel, 0);
    EXPECT_EQ(t.Last("level_spawned")->at("layout"), 1);
    auto crowd = t.Last("crowd");
    ASSERT_TRUE(crowd);
    EXPECT_GT((*crowd)["f"].get<int>(), t.Last("level_spawned")->at("f").get<int>());
    EXPECT_EQ((*crowd)["soldiers"], 7);
    EXPECT_EQ(ReadPrefs(dir.path() / "prefs").value("LEVEL", -1), 1);
}
