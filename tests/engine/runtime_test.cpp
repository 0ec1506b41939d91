// The runtime: the systems in their one order, stages left out, the stop and its trace event, the
// save folder, a config that refuses the start, and the frame split behind the F3 overlay.
#include "engine/automation/trace.h"
#include "engine/core/frame_profile.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/services/services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::FrameSplit;
using engine::Runtime;
using engine::RuntimeSettings;
using engine::Stage;

// Holds a folder in the system's temporary directory, made on entry and deleted with its contents
// at the end. The name depends only on the process id, so two of these alive at once in one
// process would share a folder, and the first to go would empty it for the other. Each test
// declares it first, so the folder outlives the runtimes that write into it.
struct Scratch
{
    fs::path path = fs::temp_directory_path() / ("sandmarch-runtime-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(path); }
    ~Scratch() { fs::remove_all(path); }
};

std::vector<std::string> Lines(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs frames with the F3 overlay up until the split has a complete window.
std::vector<std::string> SplitLabels(RuntimeSettings settings)
{
    Runtime runtime(std::move(settings));
    EXPECT_EQ(runtime.Start(), "");
    runtime.renderer().SetOverlayVisible(true);
    for (int i = 0; i < FrameSplit::kFrames + 2; ++i) runtime.Frame(1.0f / 60.0f);
    std::vector<std::string> labels;
    // Copied out as strings because the runtime, and the split it owns, end when this function
    // returns.
    for (const FrameSplit::Row& row : runtime.frameSplit().rows()) labels.push_back(row.label);
    return labels;
}

// The rows expected after the systems whatever stages are left out; With appends them, so a case
// lists only its systems.
const std::vector<std::string> kParts{"FixedUpdate", "Update, routines, tweens", "animators", "LateUpdate",
                                      "destruction, loads, other"};

std::vector<std::string> With(std::vector<std::string> systems)
{
    systems.insert(systems.end(), kParts.begin(), kParts.end());
    return systems;
}

TEST(Runtime, TheSplitNamesEverySystemInFrameOrderAndLeavesOutWhatWasLeftOut)
{
    engine::Services::Reset();
    EXPECT_EQ(SplitLabels({}), With({"input", "physics", "services", "interface", "2D contacts",
                                     "screenshots", "renderer", "audio"}));
    // Leaving out two stages must remove just their two rows: "2D contacts" stays although Physics
    // is gone, and the order of the rest is unchanged.
    RuntimeSettings withoutPhysics;
    withoutPhysics.without = {Stage::Physics, Stage::Screenshots};
    EXPECT_EQ(SplitLabels(std::move(withoutPhysics)),
              With({"input", "services", "interface", "2D contacts", "renderer", "audio"}));
    // The flag is static and outlives a runtime. SplitLabels never lowers the overlay, so it is
    // the end of the runtime that has to clear it.
    EXPECT_FALSE(engine::FrameProfile::enabled()) << "the runtime switches off the profile it switched on";
}

TEST(Runtime, TheSplitAddsUpToTheFrameAndFollowsTheOverlay)
{
    engine::Services::Reset();
    Runtime runtime{RuntimeSettings{}};
    ASSERT_EQ(runtime.Start(), "");
    // As many frames as the measured run below, so the empty rows come from the hidden overlay and
    // not from a window that is still filling.
    for (int i = 0; i < FrameSplit::kFrames + 2; ++i) runtime.Frame(1.0f / 60.0f);
    EXPECT_FALSE(engine::FrameProfile::enabled());
    EXPECT_TRUE(runtime.frameSplit().rows().empty()) << "nothing is measured while the overlay is down";

    runtime.renderer().SetOverlayVisible(true);
    for (int i = 0; i < FrameSplit::kFrames + 2; ++i) runtime.Frame(1.0f / 60.0f);
    EXPECT_TRUE(engine::FrameProfile::enabled());
    double sum = 0.0;
    for (const FrameSplit::Row& row : runtime.frameSplit().rows()) {
        EXPECT_GE(row.milliseconds, 0.0) << row.label;
        sum += row.milliseconds;
    }
    // Without this, a split that measured nothing would pass the sum check as 0 against 0.
    EXPECT_GT(runtime.frameSplit().workMilliseconds(), 0.0);
    EXPECT_NEAR(sum, runtime.frameSplit().workMilliseconds(), 1e-6);

    runtime.renderer().SetOverlayVisible(false);
    // The profile flag is checked only after a further frame, which gives the runtime a chance to
    // notice that the overlay changed.
    runtime.Frame(1.0f / 60.0f);
    EXPECT_FALSE(engine::FrameProfile::enabled());

    // A profile someone else runs (a benchmark) is theirs: the overlay neither takes it nor ends it.
    engine::FrameProfile::SetEnabled(true);
    // One frame with the overlay up and one with it down, so the runtime meets both changes while
    // the profile is already on.
    runtime.renderer().SetOverlayVisible(true);
    runtime.Frame(1.0f / 60.0f);
    runtime.renderer().SetOverlayVisible(false);
    runtime.Frame(1.0f / 60.0f);
    EXPECT_TRUE(engine::FrameProfile::enabled());
    // The flag is shared by the whole process, so it is cleared for the tests that follow.
    engine::FrameProfile::SetEnabled(false);
}

TEST(Runtime, TheFirstStopReasonEndsTheTraceAndLostScreenshotsAreReported)
{
    Scratch dir;
    const fs::path trace = dir.path / "trace.jsonl";
    // Opened before Start, since the scene load has to be the first event in the file.
    ASSERT_TRUE(engine::Trace::Open(trace.string()));
    engine::Log::SetQuiet(true);
    {
        RuntimeSettings settings;
        settings.traceHooks = true;
        // Due at 30, while the test runs a single frame of 1/60, so the shot is still waiting when
        // the run stops.
        settings.screenshots = {{30.0, (dir.path / "late.png").string()}};
        settings.build = [](engine::Scene& s, int) { s.CreateGameObject("Thing"); };
        Runtime runtime(std::move(settings));
        ASSERT_EQ(runtime.Start(), "");
        runtime.Frame(1.0f / 60.0f);
        EXPECT_FALSE(runtime.stopped());
        runtime.Stop("max_frames");
        runtime.Stop("signal");
        EXPECT_EQ(runtime.stopReason(), "max_frames");
    }
    // Closed only after the block has destroyed the runtime, so events written on its way out
    // still reach the file.
    engine::Trace::Close();
    engine::Log::SetQuiet(false);
    const std::vector<std::string> lines = Lines(trace);
    // Three lines are needed for the first, last but one and last to be different events; with
    // fewer than two, size() - 2 would wrap around.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines.front().find("\"ev\":\"scene_load\""), std::string::npos) << lines.front();
    EXPECT_NE(lines[lines.size() - 2].find("late.png at 30"), std::string::npos) << lines[lines.size() - 2];
    EXPECT_NE(lines.back().find("\"ev\":\"quit\",\"reason\":\"max_frames\""), std::string::npos)
        << lines.back();
    EXPECT_FALSE(fs::exists(dir.path / "late.png"));
}

// (A folder held by another running copy is refused: tests/reliability/running_copies_test.cpp runs
// two processes, since a lock never stops its own process.)
TEST(Runtime, TheSaveFolderBecomesTheStoreAndAConfigErrorStopsTheStart)
{
    Scratch dir;
    const fs::path folder = dir.path / "save";
    {
        Runtime runtime{RuntimeSettings{}};
        ASSERT_EQ(runtime.UseSaveFolder(folder.string()), "");
        engine::Prefs::SetInt("LEVEL", 4);
    }
    EXPECT_TRUE(fs::exists(folder / "prefs.json")) << "the runtime saves the store when it closes";
    // The store is static state, so it is detached from the first folder before a second runtime
    // starts.
    engine::Prefs::Use(nullptr);

    RuntimeSettings settings;
    // Nothing writes this file, so loading the configuration has to fail.
    settings.services.emplace().configPath = (dir.path / "missing.json").string();
    // Declared before the runtime because the builder keeps a reference to it.
    bool built = false;
    settings.build = [&built](engine::Scene&, int) { built = true; };
    Runtime runtime(std::move(settings));
    const std::string error = runtime.Start();
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
    EXPECT_FALSE(built) << "nothing runs after a refused start";
}

} // namespace
