/*
 * Plays one level through the UI with the trace open, then compares the JSON lines it left with a
 * fixed list of events. The fixture lives in an inner block, so it is destroyed before the trace
 * is closed and the file read back. ReadTrace strips the common fields, the test drops the advert,
 * log and haptic events, and the rest must match in content and order.
 */
#include "engine/automation/trace.h"
#include "flow/flow_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using Brackwater::UIManager;

namespace {

// The game events of a run, without the fields every line has.
std::vector<nlohmann::json> ReadTrace(const std::string& path)
{
    std::vector<nlohmann::json> events;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json e = nlohmann::json::parse(line);
        e.erase("t");
        e.erase("f");
        events.push_back(e);
    }
    return events;
}

} // namespace

TEST(FlowTrace, ALevelLeavesItsStepsInTheTrace)
{
    // The process id in the name keeps test processes running side by side from writing to the
    // same file.
    std::string path = testing::TempDir() + "flow_trace_" + std::to_string(getpid()) + ".jsonl";
    ASSERT_TRUE(engine::Trace::Open(path));
    {
        flowtest::FlowFixture f(flowtest::FlowOptions{.storedLevel = 3});
        f.Frames(3); // spawns, and the layout without enemies completes
        f.InFrame([&] { f.ui->SetGame(); });
        f.InFrame([&] { f.ui->SetLevelComplete(3); });
        f.InFrame([&] { f.ui->NextLevelButtonCallback(); });
        // The reload follows the press on next with a delay. Without this wait the second
        // level_spawned and the second MENU would be missing when SetGameover runs.
        f.Seconds(2.0f);
        f.InFrame([&] { f.ui->SetGameover(); });
    }
    engine::Trace::Close();

    std::vector<nlohmann::json> expected = {
        {{"ev", "level_spawned"}, {"layout", 0}, {"level", 3}},
        {{"ev", "screen"}, {"state", "MENU"}},
        {{"ev", "level_complete"}},
        {{"ev", "screen"}, {"state", "GAME"}},
        {{"ev", "screen"}, {"state", "LEVELCOMPLETE"}},
        {{"ev", "level_success"}, {"stars", 3}},
        {{"ev", "coins"}, {"value", 10}},
        {{"ev", "screen"}, {"state", "MENU"}},
        {{"ev", "level_spawned"}, {"layout", 1}, {"level", 4}}, // the next layout, just before the reload
        {{"ev", "level_spawned"}, {"layout", 1}, {"level", 4}}, // the reloaded scene
        {{"ev", "screen"}, {"state", "MENU"}},
        {{"ev", "level_complete"}},
        {{"ev", "screen"}, {"state", "GAMEOVER"}},
        {{"ev", "gameover"}},
    };
    std::vector<nlohmann::json> events;
    for (auto& e : ReadTrace(path))
        if (e["ev"] != "ad" && e["ev"] != "log" && e["ev"] != "haptic") events.push_back(e);
    EXPECT_EQ(events, expected);
    std::remove(path.c_str());
}
