// Per-channel log levels: what --log-level accepts, what a level lets through, and that the
// listeners (the trace) see every warning and error whatever the levels.
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Log;
using engine::LogChannel;
using engine::LogLevel;

namespace {

// The levels are static state of Log, so a level set in one test would still hold in the next.
// TearDown also runs after a failed assertion, so a broken test does not upset its neighbours.
struct LogLevels : testing::Test
{
    void TearDown() override { Log::ResetLevels(); }
};

} // namespace

TEST_F(LogLevels, SettingsAreReadPerChannelOrForAll)
{
    struct Case
    {
        const char* settings;
        LogLevel physics, ads, flow, crowd; // crowd is never named: it takes the default
    };
    // In the first row only physics and ads are named, so flow and crowd must still read Info. A
    // bare level such as "error" sets all four.
    const Case cases[] = {
        {"physics=debug,ads=warning", LogLevel::Debug, LogLevel::Warning, LogLevel::Info, LogLevel::Info},
        {"error", LogLevel::Error, LogLevel::Error, LogLevel::Error, LogLevel::Error},
        // Later entries win, so a default for all can be refined.
        {"warning,flow=debug", LogLevel::Warning, LogLevel::Warning, LogLevel::Debug, LogLevel::Warning},
        {"flow=debug,warning", LogLevel::Warning, LogLevel::Warning, LogLevel::Warning, LogLevel::Warning},
    };
    for (const Case& c : cases) {
        // A row that names single channels leaves the rest alone, so without this reset its result
        // would depend on the row before it.
        Log::ResetLevels();
        // An empty string means the settings were accepted; otherwise the return value is the
        // error message.
        EXPECT_EQ(Log::ApplyLevels(c.settings), "") << c.settings;
        EXPECT_EQ(Log::GetLevel(LogChannel::Physics), c.physics) << c.settings;
        EXPECT_EQ(Log::GetLevel(LogChannel::Ads), c.ads) << c.settings;
        EXPECT_EQ(Log::GetLevel(LogChannel::Flow), c.flow) << c.settings;
        EXPECT_EQ(Log::GetLevel(LogChannel::Crowd), c.crowd) << c.settings;
    }
}

TEST_F(LogLevels, ABadSettingIsRefusedWholeAndSaysWhy)
{
    struct Case
    {
        const char* settings;
        const char* says;
    };
    // Entries with a good part before the bad one, such as "ads=warning,,flow=debug", show that
    // parsing must finish before anything is applied.
    const Case cases[] = {
        {"physic=debug", "unknown channel \"physic\""},
        {"physics=loud", "unknown level \"loud\""},
        {"physics=", "unknown level \"\""},
        {"=debug", "unknown channel \"\""},
        {"ads=warning,,flow=debug", "an empty entry"},
        {"ads=warning,", "an empty entry"},
        {"", "an empty entry"},
    };
    for (const Case& c : cases) {
        Log::ResetLevels();
        const std::string error = Log::ApplyLevels(c.settings);
        // Matching a part of the message leaves its remaining wording free to change.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.settings << " -> " << error;
        // Info is the level after the reset. The check bites in the rows that hold a valid
        // "ads=warning": applying entries one by one would leave Warning here.
        EXPECT_EQ(Log::GetLevel(LogChannel::Ads), LogLevel::Info) << c.settings << ": nothing applied";
    }
    EXPECT_NE(Log::ApplyLevels("nope=info").find("physics"), std::string::npos)
        << "the message lists the channels";
}

TEST_F(LogLevels, EveryChannelHasItsOwnNameBothWays)
{
    // The cast relies on the channel values running from 0 to kLogChannelCount - 1 without gaps.
    for (size_t i = 0; i < engine::kLogChannelCount; ++i) {
        const auto channel = static_cast<LogChannel>(i);
        const std::string name = engine::ToString(channel);
        // The lookup returns an optional, so a name it does not know compares unequal and fails
        // the test instead of being dereferenced.
        EXPECT_EQ(engine::LogChannelFromName(name), channel) << name;
        EXPECT_NE(engine::LogChannelNames().find(name), std::string::npos) << name;
    }
    EXPECT_EQ(engine::LogChannelFromName("Physics"), std::nullopt) << "names are lower case, as logged";
}

TEST_F(LogLevels, ALevelLetsThroughItselfAndWhatIsMoreSevere)
{
    Log::SetLevel(LogChannel::Audio, LogLevel::Warning);
    EXPECT_FALSE(Log::Enabled(LogChannel::Audio, LogLevel::Debug));
    EXPECT_FALSE(Log::Enabled(LogChannel::Audio, LogLevel::Info));
    EXPECT_TRUE(Log::Enabled(LogChannel::Audio, LogLevel::Warning));
    EXPECT_TRUE(Log::Enabled(LogChannel::Audio, LogLevel::Error));
    EXPECT_TRUE(Log::Enabled(LogChannel::Render, LogLevel::Info)) << "other channels keep info";
    EXPECT_FALSE(Log::Enabled(LogChannel::Render, LogLevel::Debug)) << "debug is off by default";
}

TEST_F(LogLevels, ListenersAndCountsSeeWarningsAndErrorsTheLevelsHide)
{
    ASSERT_EQ(Log::ApplyLevels("error"), "");
    std::vector<std::string> seen;
    // The listener holds a reference to the local vector, so it must be removed before the test
    // returns. It builds strings of its own from the views it is handed.
    const int id =
        Log::AddListener([&seen](LogLevel level, std::string_view channel, std::string_view message) {
            seen.push_back(std::string(engine::ToString(level)) + " " + std::string(channel) + " " +
                           std::string(message));
        });
    // The count is a running total that earlier tests may have raised, so the check below looks at
    // the difference. The error logged here must not add to it.
    const int warnings = Log::WarningCount();
    Log::Warning(LogChannel::Ads, "placement not ready");
    Log::Debug(LogChannel::Ads, "not for listeners");
    Log::Info(LogChannel::Ads, "nor this");
    Log::Error(LogChannel::Ads, "failed");
    Log::RemoveListener(id);
    EXPECT_EQ(seen, (std::vector<std::string>{"warning ads placement not ready", "error ads failed"}));
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
}
