// Kills the real game with SIGKILL at many random moments while it saves preferences every frame,
// and checks after each kill that the preference file opens, is valid, and holds one frame's state.
#include "app/program_run.h"
#include "engine/core/log.h"
#include "engine/prefs/file_pref_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 100;
constexpr int kMinDelayMs = 5;
constexpr int kMaxDelayMs = 200;
constexpr unsigned kSeed = 20261223;

// Starts the soak scene headless on `folder`; the game's output goes to /dev/null.
pid_t StartSoak(const std::string& folder)
{
    return programtest::SpawnQuietly({SANDMARCH_BINARY, "--headless", "--scene", "prefs-soak", "--prefs-dir",
                                      folder, "--max-frames", "100000000"});
}

TEST(PrefsKill, KilledAtRandomMomentsTheStoreAlwaysHoldsACommittedState)
{
    // One folder per test process: two suites running side by side must not delete each other's.
    const fs::path folder =
        fs::path(::testing::TempDir()) / ("sandmarch_prefs_kill_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);

    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> delayMs(kMinDelayMs, kMaxDelayMs);
    int lastCount = 0;
    int killsAfterASave = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const int delay = delayMs(random);
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(delay) + " ms (seed " +
                     std::to_string(kSeed) + ")");
        pid_t pid = StartSoak(folder.string());
        ASSERT_GT(pid, 0) << "cannot start " << SANDMARCH_BINARY;
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        int status = 0;
        // A game that already quit (it should not, with this many frames) is reported below.
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the game ended on its own before the kill (status " << status << ")";

        // A run killed before its first save leaves no file; once one was written it must stay.
        const fs::path file = folder / engine::FilePrefBackend::kFileName;
        if (!fs::exists(file)) {
            ASSERT_EQ(lastCount, 0) << "the preference file vanished";
            continue;
        }
        const int errorsBefore = engine::Log::ErrorCount();
        engine::PrefMap values = engine::FilePrefBackend(folder.string()).Load();
        ASSERT_EQ(engine::Log::ErrorCount(), errorsBefore) << "the file left by the kill is damaged";
        for (const auto& entry : fs::directory_iterator(folder))
            ASSERT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos)
                << entry.path() << " was moved aside";

        auto count = values.find("SOAKCOUNT");
        auto coins = values.find("COINS");
        ASSERT_NE(count, values.end()) << "SOAKCOUNT is missing";
        ASSERT_NE(coins, values.end()) << "COINS is missing";
        ASSERT_TRUE(std::holds_alternative<std::int32_t>(count->second));
        ASSERT_TRUE(std::holds_alternative<std::int32_t>(coins->second));
        const int n = std::get<std::int32_t>(count->second);
        EXPECT_GE(n, 1);
        EXPECT_EQ(std::get<std::int32_t>(coins->second), 3 * n)
            << "COINS and SOAKCOUNT come from different saves";
        // Each run goes on from the saved count, so a committed count never goes back.
        EXPECT_GE(n, lastCount) << "a save the game had made was lost";
        lastCount = n;
        ++killsAfterASave;
    }
    RecordProperty("killsAfterASave", killsAfterASave);
    RecordProperty("lastCommittedCount", lastCount);
    // Kills that land before the first save check nothing; on a loaded machine the game starts
    // slower, so only a floor is asked for (on an idle one almost every kill lands after a save).
    EXPECT_GE(killsAfterASave, kKills / 10);
    fs::remove_all(folder);
}

} // namespace
