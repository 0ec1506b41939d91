// The program's level options, run as a player or a level maker would: --check-levels over a folder,
// --level saving the starting level before the scene loads.
#include "app/program_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using programtest::RunResult;

// The program's stdout only: --check-levels reports there, the log goes to stderr.
RunResult Sandmarch(const std::string& args)
{
    // The arguments are pasted into the command text unquoted, so a path with a space in it would
    // split in two.
    return programtest::RunCommand(std::string(SANDMARCH_BINARY) + " " + args + " 2>/dev/null");
}

// Exists on disk as long as the object does, so it must outlive the program runs and the reads
// that use it.
struct TempFolder
{
    fs::path path;
    TempFolder()
    {
        // The process id keeps parallel test processes apart, the object's address keeps folders
        // alive at the same time in one process apart.
        path = fs::temp_directory_path() / ("sandmarch-cli-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

std::string Sample()
{
    std::ifstream in(fs::path(SANDMARCH_SOURCE_DIR) / "assets/levels/01-first-march.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(LevelCommandLine, CheckLevelsPrintsOneLinePerProblemAndFails)
{
    TempFolder levels;
    std::ofstream(levels.path / "01-good.json") << Sample();
    nlohmann::json bad = nlohmann::json::parse(Sample());
    // One letter short of the real tag "SpinningSaws", so the layout stays valid JSON and fails on
    // this field alone.
    bad["objects"][4]["tag"] = "SpinningSaw";
    std::ofstream(levels.path / "02-bad-tag.json") << bad.dump();
    // Cut off before the closing brace, so parsing itself fails and the problem is reported at the
    // root path "/".
    std::ofstream(levels.path / "03-not-json.json") << "{\"format\": 1";

    RunResult run = Sandmarch("--check-levels --levels " + levels.path.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    std::istringstream lines(run.output);
    std::string first, second, extra;
    std::getline(lines, first);
    std::getline(lines, second);
    // A third line would mean that the good file was reported too or that one problem took several
    // lines.
    EXPECT_FALSE(std::getline(lines, extra)) << run.output;
    // rfind from position 0 is a starts-with test: file, path and the start of the message are
    // fixed, the rest of the line is free.
    EXPECT_EQ(first.rfind((levels.path / "02-bad-tag.json").string() + ": /objects/4/tag: unknown tag", 0),
              0u)
        << first;
    EXPECT_EQ(second.rfind((levels.path / "03-not-json.json").string() + ": /: not valid JSON", 0), 0u)
        << second;
}

// A bad terrain value was once printed twice: a log line on stderr from the terrain reader and the
// problem line on stdout. The check prints it once, on stdout.
TEST(LevelCommandLine, CheckLevelsPrintsATerrainProblemOnceOnStdoutOnly)
{
    TempFolder levels;
    nlohmann::json bad = nlohmann::json::parse(Sample());
    bad["levelData"]["terrainSettings"]["gridSize"] = "21";
    std::ofstream(levels.path / "01-bad-terrain.json") << bad.dump();
    // The shell creates this file inside the checked folder before the program starts; the exact
    // stdout comparison below therefore also requires that it adds no line.
    const fs::path errors = levels.path / "stderr.txt";
    // Both streams apart: stdout through the pipe, stderr into a file.
    const std::string command = std::string(SANDMARCH_BINARY) + " --check-levels --levels " +
                                levels.path.string() + " 2>" + errors.string();
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    // The pipe is read until fread returns 0, before pclose waits for the program, so long output
    // cannot block it.
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code. A program ended by a signal becomes -1 and
    // fails the comparison.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_EQ(out, (levels.path / "01-bad-terrain.json").string() +
                       ": /levelData/terrainSettings/gridSize: expected an integer from 1 to 256, found the "
                       "string \"21\"\n");
    std::ifstream in(errors);
    std::stringstream stderrText;
    stderrText << in.rdbuf();
    // Other log text on stderr is allowed; only the terrain problem must not show up there.
    EXPECT_EQ(stderrText.str().find("gridSize"), std::string::npos) << stderrText.str();
}

TEST(LevelCommandLine, CheckLevelsSummarisesAGoodFolder)
{
    TempFolder levels;
    std::ofstream(levels.path / "01-good.json") << Sample();
    RunResult run = Sandmarch("--check-levels --levels " + levels.path.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "1 level in " + levels.path.string() + ": all fine\n");
}

TEST(LevelCommandLine, LevelOptionSavesTheStartingLevel)
{
    TempFolder prefs;
    // The saving does not depend on the scene; the small demo scene keeps the run short.
    RunResult run =
        Sandmarch("--headless --scene demo --max-frames 2 --level 7 --prefs-dir " + prefs.path.string());
    // Fatal, because a failed run leaves no store worth reading below.
    ASSERT_EQ(run.exitCode, 0);
    std::ifstream in(prefs.path / "prefs.json");
    ASSERT_TRUE(in) << "the store was written";
    std::stringstream s;
    s << in.rdbuf();
    nlohmann::json saved = nlohmann::json::parse(s.str());
    ASSERT_TRUE(saved.contains("LEVEL")) << s.str();
    EXPECT_EQ(saved["LEVEL"], 7);

    EXPECT_NE(Sandmarch("--headless --scene demo --max-frames 1 --level -1").exitCode, 0)
        << "a negative level is refused";
}

TEST(LevelCommandLine, ALevelBeyondTheLastIndexIsRefusedBeforeAnythingIsSaved)
{
    struct Case
    {
        const char* level;
        bool accepted;
    };
    // The limit lies between 999999 and 1000000. 2147483647 still fits a 32-bit int, so it must be
    // refused by the range and not by a failed conversion.
    for (auto c : {Case{"2147483647", false}, Case{"1000000", false}, Case{"-1", false}, Case{"999999", true},
                   Case{"0", true}}) {
        SCOPED_TRACE(c.level);
        // A new folder for each case, so a store saved by an accepted level cannot be mistaken for
        // one saved by a refused level.
        TempFolder prefs;
        RunResult run = Sandmarch(std::string("--headless --scene demo --max-frames 1 --level ") + c.level +
                                  " --prefs-dir " + prefs.path.string());
        EXPECT_EQ(run.exitCode == 0, c.accepted) << run.exitCode;
        // The store exists exactly when the level was accepted, which shows that a refusal comes
        // before the saving.
        EXPECT_EQ(fs::exists(prefs.path / "prefs.json"), c.accepted);
    }
}
