// The sound and vibration switches of the real game, across a restart.
#include "e2e/e2e_support.h"

#include <gtest/gtest.h>

using namespace e2e;

TEST(EndToEndSettings, SwitchedOffSoundAndVibrationStayOffAfterARestart)
{
    ScratchDir dir;
    const fs::path prefs = dir.path() / "prefs";
    // Both runs play the same short attempt (digging buzzes, drowning soldiers splash), retry, and
    // then flip both switches on the settings screen.
    constexpr double kSettingsAt = kMoatPanelAt + 0.5;
    Script script;
    script.StartAndDigLane(kStart)
        .Button(kMoatPanelAt, "OnClickRetryButton")
        .Button(kSettingsAt, "SetSettings")
        .Button(kSettingsAt + 0.3, "SwitchSoundState")
        .Button(kSettingsAt + 0.6, "SwitchVibrationState")
        .Button(kSettingsAt + 0.9, "CloseSettings")
        .Quit(kSettingsAt + 1.5);
    auto beforeSettings = [](const Trace& t, std::string_view ev) {
        const int settings = t.IndexOf("screen", Where("state", "SETTINGS"));
        int n = 0;
        for (int i = 0; i < settings; ++i) n += t.events()[static_cast<size_t>(i)]["ev"] == ev ? 1 : 0;
        return n;
    };

    GameRun first = RunGame(dir, "first", prefs, FixtureLevels("moat"), script);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_GE(first.trace.IndexOf("screen", Where("state", "SETTINGS")), 0) << "the settings never opened";
    // A fresh install has both on.
    EXPECT_GT(beforeSettings(first.trace, "haptic"), 0);
    EXPECT_GT(beforeSettings(first.trace, "sound"), 0);
    EXPECT_EQ(first.trace.PrefWrites("SOUNDS"), std::vector<Json>{Json(1)});
    EXPECT_EQ(first.trace.PrefWrites("VIBRATIONKEY"), std::vector<Json>{Json(1)});
    Json saved = ReadPrefs(prefs);
    EXPECT_EQ(saved.value("SOUNDS", -1), 1);
    EXPECT_EQ(saved.value("VIBRATIONKEY", -1), 1);

    GameRun second = RunGame(dir, "second", prefs, FixtureLevels("moat"), script);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    ASSERT_EQ(second.trace.Count("gameover"), 1) << "the second run should play the same attempt";
    EXPECT_EQ(beforeSettings(second.trace, "haptic"), 0);
    EXPECT_EQ(beforeSettings(second.trace, "sound"), 0);
    // The same flips now turn both back on: they started off.
    EXPECT_EQ(second.trace.PrefWrites("SOUNDS"), std::vector<Json>{Json(0)});
    EXPECT_EQ(second.trace.PrefWrites("VIBRATIONKEY"), std::vector<Json>{Json(0)});
    for (const GameRun* run : {&first, &second})
        for (const std::string& error : run->trace.Errors()) ADD_FAILURE() << error;
    saved = ReadPrefs(prefs);
    EXPECT_EQ(saved.value("SOUNDS", -1), 0);
    EXPECT_EQ(saved.value("VIBRATIONKEY", -1), 0);
}
