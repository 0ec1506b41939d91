// Runs the real program the way scripted end-to-end runs do.
#include "app/program_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

using programtest::Read;
using programtest::RunGame;
using programtest::RunResult;

// Each test starts the game from a command line, then judges the run by its exit code, the text it
// printed and the trace or log it wrote. In these cases 0 means a finished run or a printed
// answer, 2 a refused argument or input file, and 1 a window that could not be opened.
// Preferences, traces and logs get names of their own in a temporary folder, so that two runs in
// one test can be compared. The last two tests strip the display variables, and the final one goes
// through a shell script instead of the program.
struct TempDir : programtest::TempDir
{
    TempDir() : programtest::TempDir("sandmarch-app-") {}
};

} // namespace

TEST(AppCommandLine, MalformedInputStopsTheRunBeforeItStarts)
{
    TempDir dir;
    auto input = dir.Write("in.txt", "0 tap 0.5 0.5\n1 tapp 0.5 0.5\n");
    RunResult run = RunGame("--headless --prefs-dir " + (dir.path / "p").string() + " --input " +
                            input.string() + " --trace " + (dir.path / "t.jsonl").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find(input.string() + ":2: unknown event 'tapp'"), std::string::npos) << run.output;
    // A trace file that was created but left empty still passes; one with text in it would mean
    // that the game had begun.
    EXPECT_FALSE(fs::exists(dir.path / "t.jsonl") && !Read(dir.path / "t.jsonl").empty());
}

TEST(AppCommandLine, SameSeedAndInputGiveTheSameTrace)
{
    TempDir dir;
    auto input =
        dir.Write("in.txt", "0 tap 0.5 0.5\n0.2 drag 0.1 0.9 0.9 0.1 0.3\n0.7 key Space\n1.5 quit\n");
    // Each run starts from a fresh install, as the same input must meet the same saved state.
    std::string common = "--headless --seed 7 --input " + input.string();
    RunResult a = RunGame(common + " --prefs-dir " + (dir.path / "pa").string() + " --trace " +
                          (dir.path / "a.jsonl").string());
    RunResult b = RunGame(common + " --prefs-dir " + (dir.path / "pb").string() + " --trace " +
                          (dir.path / "b.jsonl").string());
    // Two failed runs could leave equal, empty traces, so both exit codes must be 0 before the
    // traces are compared.
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    std::string ta = Read(dir.path / "a.jsonl");
    EXPECT_EQ(ta, Read(dir.path / "b.jsonl"));
    EXPECT_NE(ta.find(R"("ev":"start")"), std::string::npos);
    EXPECT_NE(ta.find(R"("ev":"input","kind":"drag")"), std::string::npos);
    // Headless time advances 60 frames to the second: the quit at 1.5 s falls on frame 1.5 * 60 =
    // 90.
    EXPECT_NE(ta.find(R"({"t":1.500,"f":90,"ev":"quit","reason":"input"})"), std::string::npos) << ta;
}

TEST(AppCommandLine, LogLevelsChooseWhatTheLogShowsAndLeaveTheTraceAlone)
{
    TempDir dir;
    // The missing button is an error on the input channel, which the trace records as well.
    auto input = dir.Write("in.txt", "0 tap 0.5 0.5\n0.5 button NoSuchButton\n1.5 quit\n");
    // `levels` is joined straight onto the log path, so it must be empty or begin with a space.
    // The exit code is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    auto run = [&](const std::string& name, const std::string& levels) {
        RunResult r = RunGame("--headless --seed 3 --input " + input.string() + " --prefs-dir " +
                              (dir.path / ("p" + name)).string() + " --trace " +
                              (dir.path / (name + ".jsonl")).string() + " --log " +
                              (dir.path / (name + ".log")).string() + levels);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return Read(dir.path / (name + ".log"));
    };
    const std::string plain = run("plain", "");
    // A bare level applies to the channels not named, and `channel=level` overrides it for one:
    // info lines vanish while prefs still shows debug.
    const std::string chosen = run("chosen", " --log-level error,prefs=debug");
    EXPECT_EQ(Read(dir.path / "plain.jsonl"), Read(dir.path / "chosen.jsonl"));
    EXPECT_NE(plain.find("[info] "), std::string::npos) << plain;
    EXPECT_EQ(plain.find("[debug] "), std::string::npos) << plain;
    EXPECT_EQ(chosen.find("[info] "), std::string::npos) << chosen;
    EXPECT_NE(chosen.find("[debug] prefs: saved "), std::string::npos) << chosen;
    for (const std::string& log : {plain, chosen})
        EXPECT_NE(log.find("[error] input: line 2: no visible, interactable button named 'NoSuchButton'"),
                  std::string::npos)
            << log;
}

TEST(AppCommandLine, AnUnknownLogChannelOrLevelStopsTheRun)
{
    // The first value has a bad channel with a good level, the second the reverse. The frame limit
    // ends the run soon should a bad value be accepted.
    for (const char* levels : {"physic=debug", "physics=loud"}) {
        RunResult run = RunGame(std::string("--headless --max-frames 1 --log-level ") + levels);
        EXPECT_EQ(run.exitCode, 2) << levels;
        EXPECT_NE(run.output.find("error: --log-level: unknown"), std::string::npos) << run.output;
    }
}

TEST(AppCommandLine, MaxFramesAndMaxSecondsEndTheRun)
{
    TempDir dir;
    // Both runs share this folder, so the second may meet what the first saved; only the quit
    // lines are compared with fixed text.
    std::string prefs = " --prefs-dir " + (dir.path / "p").string();
    RunResult frames =
        RunGame("--headless --max-frames 30 --trace " + (dir.path / "f.jsonl").string() + prefs);
    ASSERT_EQ(frames.exitCode, 0) << frames.output;
    EXPECT_NE(Read(dir.path / "f.jsonl").find(R"("f":30,"ev":"quit","reason":"max_frames")"),
              std::string::npos);
    RunResult seconds =
        RunGame("--headless --max-seconds 2 --trace " + (dir.path / "s.jsonl").string() + prefs);
    ASSERT_EQ(seconds.exitCode, 0) << seconds.output;
    // The limit counts game time, not wall time: 2 s at 60 frames a second is exactly frame 120.
    EXPECT_NE(Read(dir.path / "s.jsonl").find(R"("f":120,"ev":"quit","reason":"max_seconds")"),
              std::string::npos);
}

TEST(AppCommandLine, DamagedPreferenceFileIsSetAsideAndTheGameGoesOn)
{
    TempDir dir;
    fs::create_directories(dir.path / "p");
    // The closing brace is left out, so the text cannot be parsed as JSON.
    dir.Write("p/prefs.json", "{\"COINS\": 12");
    RunResult run = RunGame("--headless --max-frames 5 --prefs-dir " + (dir.path / "p").string() +
                            " --trace " + (dir.path / "t.jsonl").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    bool movedAside = false;
    // Only the start of the new name is fixed, so the folder is searched. `rfind` with position 0
    // tests for a prefix.
    for (auto& e : fs::directory_iterator(dir.path / "p"))
        movedAside |= e.path().filename().string().rfind("prefs.json.bad-", 0) == 0;
    EXPECT_TRUE(movedAside);
    std::string trace = Read(dir.path / "t.jsonl");
    EXPECT_NE(trace.find(R"("ev":"log","channel":"prefs","level":"error","message":)"), std::string::npos)
        << trace;
}

TEST(AppCommandLine, HelpListsTheOptions)
{
    RunResult run = RunGame("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option :
         {"--headless", "--prefs-dir", "--seed", "--max-frames", "--max-seconds", "--input", "--trace"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

// What needs no window works without a display; a game that needs one says what to do instead.
TEST(AppCommandLine, WithoutADisplayTheToolsWorkAndThePlayerIsToldHowToPlay)
{
    struct Case
    {
        std::string args;
        int exitCode;
        std::vector<std::string> shown;
    };
    const std::string levels = std::string(SANDMARCH_SOURCE_DIR) + "/tests/e2e/levels/quick-win";
    const std::vector<Case> cases = {
        {"--help", 0, {"--headless", "--check-levels", "--version", "carve"}},
        {"--version", 0, {std::string("sandmarch ") + SANDMARCH_VERSION}},
        {"--check-levels --levels " + levels, 0, {"1 level in", "all fine"}},
        {"carve --help", 0, {"--out"}},
        {"--max-frames 2", 1, {"cannot open a window", "--headless", "xvfb-run"}},
    };
    for (const Case& c : cases) {
        // The variables are removed for the child process alone. SDL_VIDEODRIVER goes too, since a
        // value such as "dummy" would let SDL open a window without a display.
        RunResult run = RunGame(c.args, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
        for (const std::string& text : c.shown)
            EXPECT_NE(run.output.find(text), std::string::npos) << c.args << ": no '" << text << "' in\n"
                                                                << run.output;
    }
}

// scripts/run hands its arguments to the game, with or without a display. Here its install and build
// steps are stand-ins and the game is the one under test.
TEST(AppCommandLine, RunScriptPassesHelpThroughWithoutADisplay)
{
    TempDir dir;
    fs::create_directories(dir.path / "scripts");
    fs::create_directories(dir.path / "build/release");
    fs::copy_file(fs::path(SANDMARCH_SOURCE_DIR) / "scripts/run", dir.path / "scripts/run");
    for (const char* step : {"scripts/install-deps", "scripts/build"}) dir.Write(step, "#!/bin/sh\nexit 0\n");
    // Files written through a stream are not executable, and the shell could not start the scripts
    // without this bit.
    for (const char* script : {"scripts/run", "scripts/install-deps", "scripts/build"})
        fs::permissions(dir.path / script, fs::perms::owner_all);
    fs::create_symlink(SANDMARCH_BINARY, dir.path / "build/release/sandmarch");

    // Error output is folded into the captured text, so the check for the window message below
    // sees it as well.
    RunResult run = programtest::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                            (dir.path / "scripts/run").string() + " --help 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    // This message would show that `--help` was lost on the way and the game had tried to start.
    EXPECT_EQ(run.output.find("cannot open a window"), std::string::npos) << run.output;
}
