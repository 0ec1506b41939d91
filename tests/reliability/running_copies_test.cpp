// Runs the real game as a player's machine would: a second copy started on the same save folder,
// and the signals that end a run from outside (a kill, Ctrl+C, a closed terminal).
#include "app/program_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using programtest::RunGame;

// The game running in the background on `folder`, saving every frame (the prefs-soak scene).
class BackgroundGame
{
public:
    BackgroundGame(const fs::path& folder, const fs::path& trace)
    {
        pid_ = programtest::SpawnQuietly({SANDMARCH_BINARY, "--headless", "--scene", "prefs-soak",
                                          "--prefs-dir", folder.string(), "--max-frames", "100000000",
                                          "--trace", trace.string()});
        // Running for real once it has saved.
        for (int i = 0; i < 1000 && pid_ > 0 && !fs::exists(folder / "prefs.json"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~BackgroundGame()
    {
        if (pid_ > 0) Stop(SIGKILL);
    }
    bool running() const { return pid_ > 0; }
    // Sends the signal and waits; the exit code, or -1 when it did not exit on its own.
    int Stop(int signal)
    {
        int status = 0;
        ::kill(pid_, signal);
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
};

TEST(RunningCopies, ASecondCopyOnTheSameSaveFolderStopsAndTouchesNothing)
{
    programtest::TempDir dir("sandmarch-copies-");
    const fs::path prefs = dir.path / "prefs";
    BackgroundGame first(prefs, dir.path / "first.jsonl");
    ASSERT_TRUE(first.running());
    ASSERT_TRUE(fs::exists(prefs / "prefs.json")) << "the first copy never saved";

    programtest::RunResult second =
        RunGame("--headless --scene prefs-soak --max-frames 30 --prefs-dir " + prefs.string() + " --trace " +
                (dir.path / "second.jsonl").string());
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_NE(second.output.find("already running with the save folder " + prefs.string()), std::string::npos)
        << second.output;
    for (const auto& entry : fs::directory_iterator(prefs)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "prefs.json" || name == "prefs.lock" || name.starts_with("prefs.json.tmp-"))
            << name;
    }

    EXPECT_EQ(first.Stop(SIGTERM), 0);
    // Once the first copy is gone the folder is free again.
    programtest::RunResult later =
        RunGame("--headless --scene prefs-soak --max-frames 3 --prefs-dir " + prefs.string());
    EXPECT_EQ(later.exitCode, 0) << later.output;
}

TEST(RunningCopies, TermIntAndHangupSaveAndQuit)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        programtest::TempDir dir("sandmarch-signal-");
        BackgroundGame game(dir.path / "prefs", dir.path / "trace.jsonl");
        ASSERT_TRUE(game.running());
        EXPECT_EQ(game.Stop(signal), 0) << "the game ended by the signal itself, without saving";
        const std::string trace = programtest::Read(dir.path / "trace.jsonl");
        EXPECT_NE(trace.find(R"("reason":"signal")"), std::string::npos) << trace.substr(trace.size() - 300);
    }
}

} // namespace
