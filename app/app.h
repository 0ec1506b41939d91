#pragma once
// The sandmarch program: command line, backends, frame loop.
#include "engine/runtime/runtime.h"
#include "engine/services/services.h"
#include "window_prefs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sandmarch {

using engine::ScreenshotRequest;

struct AppOptions
{
    bool headless = false;
    std::string prefsDir;         // empty: the default data folder
    std::optional<uint64_t> seed; // none: a fixed seed when headless, the clock otherwise
    std::optional<uint64_t> maxFrames;
    std::optional<double> maxSeconds; // game time
    std::string inputFile;
    bool autoplay = false;        // --autoplay: the built-in player drives the pointer
    std::optional<int> maxLevels; // quit once this many more levels are reached
    std::string levelTimesFile;   // wall-clock frame times per level (soak runs)
    std::string frameTimesFile;   // one line per frame: game time, work, interval, physics steps
    std::string traceFile;
    std::string logFile;
    std::string scene = "main";
    std::optional<int> level; // --level: start at this level index (saved as "LEVEL")
    std::string levelsDir;    // --levels: folder of level files; empty: assets/levels
    bool checkLevels = false; // --check-levels: check the level files and stop
    std::vector<ScreenshotRequest> screenshots;
    engine::ServiceOptions services;   // adverts, haptics, browser, localization
    bool dev = false;                  // developer shortcuts (they ignore the coin balance)
    bool debugView = false;            // start with the F4 world view shown
    std::string program = "sandmarch"; // how the program was started, for the hints it prints
    WindowRequest window;              // --window, --fullscreen
};

// A windowed frame runs at most this many physics steps; a slower frame slows the game down instead
// of catching up, so one slow frame does not make the next one slower still.
constexpr int kMaxFixedStepsPerFrame = 3;

// Reads "SECONDS:FILE"; returns an error message, empty on success.
std::string ParseScreenshotRequest(const std::string& text, ScreenshotRequest& out);

// Parses the command line. Returns the exit code to stop with (0 after --help), or none to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options);

// Runs the game until it quits; returns the process exit code.
int RunApp(const AppOptions& options);

} // namespace sandmarch
