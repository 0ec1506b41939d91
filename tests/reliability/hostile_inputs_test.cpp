// Runs the real program on the inputs an adversarial run tried: files that are not files, paths into
// folders that do not exist, an environment without a home. Each must end in a clear message, never
// a hang, a huge read or a file written somewhere unexpected.
#include "app/program_run.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using programtest::RunGame;
using programtest::RunResult;

// A short run of the smallest scene: what is refused is refused before the first frame.
std::string Bounded(const std::string& args) { return args + " --headless --scene demo --max-frames 3"; }

TEST(HostileInputs, FilesThatAreNotFilesAndMissingFoldersAreRefusedAtStart)
{
    programtest::TempDir dir("sandmarch-hostile-");
    const std::string prefs = " --prefs-dir " + (dir.path / "prefs").string();
    const fs::path missing = dir.path / "missing";
    struct Case
    {
        std::string args;
        std::string expected;
    };
    const Case cases[] = {
        {"--input /etc", "/etc: is a folder, not a regular file"},
        {"--input /dev/zero", "/dev/zero: is a device, not a regular file"},
        {"--log " + (missing / "log.txt").string(), "the folder " + missing.string() + " does not exist"},
        {"--level-times " + (missing / "t.jsonl").string(),
         "the folder " + missing.string() + " does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult run = RunGame(Bounded(c.args + prefs));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(missing)) << "a missing folder was made";
    }
}

// A preference file that is a FIFO once blocked the start for ever, and a link to /dev/zero read
// gigabytes: both are set aside like any damaged file and the game starts from defaults.
TEST(HostileInputs, APreferenceFileThatIsNoFileIsSetAside)
{
    struct Case
    {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"larger than 1 MiB",
         [](const fs::path& p) { std::ofstream(p) << "{\"A\": \"" << std::string(1 << 21, 'x') << "\"}"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        programtest::TempDir dir("sandmarch-hostile-");
        const fs::path prefs = dir.path / "prefs";
        fs::create_directories(prefs);
        c.make(prefs / "prefs.json");
        RunResult run = RunGame("--headless --scene prefs-soak --max-frames 3 --prefs-dir " + prefs.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("moved it to " + (prefs / "prefs.json.bad-").string()), std::string::npos)
            << run.output;
        EXPECT_TRUE(fs::is_regular_file(prefs / "prefs.json")) << "a fresh save replaced it";
    }
}

TEST(HostileInputs, WithoutAHomeTheWindowedRunKeepsNoLogFile)
{
    programtest::TempDir dir("sandmarch-hostile-");
    // The window may fail without a display; the log decision comes first either way.
    const std::string command = "cd " + dir.path.string() + " && env -u HOME -u XDG_STATE_HOME " +
                                SANDMARCH_BINARY + " --max-frames 2 --scene demo --prefs-dir " +
                                (dir.path / "prefs").string() + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    EXPECT_NE(output.find("this run keeps no log file"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(dir.path / ".local")) << "a log was written under the working folder";
}

} // namespace
