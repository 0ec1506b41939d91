// Runs the real program with the built-in player, the way a reviewer watches it play.
#include "app/program_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using programtest::Read;
using programtest::RunGame;
using programtest::RunResult;

struct TempDir : programtest::TempDir
{
    TempDir() : programtest::TempDir("sandmarch-autoplay-") {}
};

std::vector<nlohmann::json> Lines(const std::string& trace)
{
    std::vector<nlohmann::json> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

const std::string kShippedLevels = std::string(SANDMARCH_SOURCE_DIR) + "/assets/levels";

} // namespace

TEST(AutoplayCommandLine, RefusesToShareThePointerWithScriptedInput)
{
    TempDir dir;
    std::ofstream(dir.path / "in.txt") << "0 tap 0.5 0.5\n";
    RunResult run =
        RunGame("--headless --autoplay --input " + (dir.path / "in.txt").string() + " --prefs-dir " +
                (dir.path / "p").string() + " --trace " + (dir.path / "t.jsonl").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--autoplay and --input"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir.path / "t.jsonl") && !Read(dir.path / "t.jsonl").empty());

    RunResult help = RunGame("--help");
    EXPECT_NE(help.output.find("--autoplay"), std::string::npos) << help.output;
}

TEST(AutoplayCommandLine, PlaysTheFirstThreeLevelsThrough)
{
    TempDir dir;
    RunResult run =
        RunGame("--headless --autoplay --levels " + kShippedLevels + " --max-seconds 120 --prefs-dir " +
                (dir.path / "p").string() + " --trace " + (dir.path / "t.jsonl").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<nlohmann::json> lines = Lines(Read(dir.path / "t.jsonl"));

    // Each of the first three levels: its fight won, the finish reached, and a reward paid.
    int completes = 0, successes = 0, lastCoins = 0;
    std::vector<int> rewards; // the balance after each level's reward
    bool awaitingReward = false;
    for (const nlohmann::json& line : lines) {
        const std::string ev = line.at("ev");
        if (ev == "level_spawned" && successes >= 3) break;
        if (ev == "level_complete") ++completes;
        if (ev == "level_success") {
            ++successes;
            awaitingReward = true;
        }
        if (ev == "coins") {
            const int value = line.at("value");
            if (awaitingReward) {
                EXPECT_GT(value, lastCoins) << line.dump();
                rewards.push_back(value);
                awaitingReward = false;
            }
            lastCoins = value;
        }
        if (ev == "log") { EXPECT_NE(line.at("level"), "error") << line.dump(); }
    }
    EXPECT_GE(completes, 3);
    EXPECT_GE(successes, 3);
    EXPECT_EQ(rewards.size(), 3u) << "balances after each reward: " << nlohmann::json(rewards).dump();

    // The player's own decisions are in the trace: play started, lanes dug, buttons pressed.
    std::string trace = Read(dir.path / "t.jsonl");
    for (const char* action : {"plan", "start", "dig", "press"})
        EXPECT_NE(trace.find(std::string(R"("ev":"autoplay","action":")") + action + "\""), std::string::npos)
            << action;
}

TEST(AutoplayCommandLine, SameSeedGivesTheSameRun)
{
    TempDir dir;
    std::string common =
        "--headless --autoplay --seed 11 --levels " + kShippedLevels + " --level 0 --max-seconds 30";
    RunResult a = RunGame(common + " --prefs-dir " + (dir.path / "pa").string() + " --trace " +
                          (dir.path / "a.jsonl").string());
    RunResult b = RunGame(common + " --prefs-dir " + (dir.path / "pb").string() + " --trace " +
                          (dir.path / "b.jsonl").string());
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    const std::string ta = Read(dir.path / "a.jsonl");
    EXPECT_EQ(ta, Read(dir.path / "b.jsonl"));
    // A run that did something: the level was played to its end.
    EXPECT_NE(ta.find(R"("ev":"level_success")"), std::string::npos);
}

// Determinism over a long stretch of play: seven levels, two key rooms, adverts and the reviews in
// between. The two runs go side by side, so nothing but the seed and the program can make them agree.
TEST(AutoplayCommandLine, ALongRunRepeatsByteForByte)
{
    TempDir dir;
    const std::string common =
        "--headless --autoplay --seed 5 --levels " + kShippedLevels + " --level 0 --max-levels 7";
    auto run = [&](const std::string& name) {
        return RunGame(common + " --prefs-dir " + (dir.path / ("p" + name)).string() + " --trace " +
                       (dir.path / (name + ".jsonl")).string());
    };
    auto first = std::async(std::launch::async, run, "a");
    RunResult b = run("b");
    RunResult a = first.get();
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    const std::string ta = Read(dir.path / "a.jsonl");
    const std::string tb = Read(dir.path / "b.jsonl");
    ASSERT_EQ(ta.size(), tb.size());
    EXPECT_TRUE(ta == tb) << "the traces differ";

    int won = 0, keyRooms = 0;
    std::string quit;
    for (const nlohmann::json& line : Lines(ta)) {
        const std::string ev = line.value("ev", "");
        won += ev == "level_success";
        keyRooms += ev == "keyroom" && line.value("action", "") == "leave";
        if (ev == "quit") quit = line.value("reason", "");
    }
    EXPECT_EQ(won, 7);
    EXPECT_EQ(keyRooms, 2);
    EXPECT_EQ(quit, "max_levels");
}

TEST(AutoplayCommandLine, TheWorldViewOnlyLooks)
{
    // Every painter runs each frame (headless too), over a level with walls, units, enemies and the
    // lane: a painter that moved anything, drew a random number or cast a ray would change the trace.
    TempDir dir;
    auto run = [&](const std::string& name, const std::string& extra) {
        RunResult r = RunGame("--headless --autoplay --seed 5 --level 2 --max-seconds 25 --prefs-dir " +
                              (dir.path / ("p" + name)).string() + " --trace " +
                              (dir.path / (name + ".jsonl")).string() + extra);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return Read(dir.path / (name + ".jsonl"));
    };
    const std::string plain = run("plain", "");
    EXPECT_NE(plain.find(R"("action":"plan")"), std::string::npos) << "the lane was planned";
    EXPECT_EQ(run("viewed", " --debug-view"), plain);
}
