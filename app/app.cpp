#include "app.h"

#include "carve_command.h"
#include "content/level_loader.h"
#include "economy/shop_manager.h"
#include "engine/automation/trace.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"
#include "engine/render/debug_draw.h"
#include "flow/level_manager.h"
#include "frame_clock.h"
#include "generate_command.h"
#include "level_times.h"
#include "progress/player_prefs_manager.h"
#include "run_setup.h"
#include "scene_catalog.h"
#include "version.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <iostream>

namespace sandmarch {
namespace {

std::atomic<bool> gStopSignal{false};

void OnSignal(int) { gStopSignal = true; }

} // namespace

std::string ParseScreenshotRequest(const std::string& text, ScreenshotRequest& out)
{
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size())
        return "--screenshot-at wants SECONDS:FILE, got '" + text + "'";
    const char* begin = text.data();
    const char* end = begin + colon;
    double seconds = 0.0;
    auto [ptr, ec] = std::from_chars(begin, end, seconds);
    if (ec != std::errc() || ptr != end || !std::isfinite(seconds) || seconds < 0.0)
        return "--screenshot-at: '" + text.substr(0, colon) + "' is not a number of seconds (0 or more)";
    out.seconds = seconds;
    out.path = text.substr(colon + 1);
    return {};
}

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& o)
{
    CLI::App cli{"Sandmarch: carve channels in the sand and march your crowd to the castle."};
    cli.set_version_flag("--version", VersionText(),
                         "Print the version and the commit it was built from, and exit");
    cli.add_flag("--headless", o.headless,
                 "No window, sound or GPU; fixed 1/60 s frames, as fast as possible");
    cli.add_option("--prefs-dir", o.prefsDir,
                   "Folder of the saved progress (default $XDG_DATA_HOME/sandmarch)");
    cli.add_option("--seed", o.seed, "Seed of the random source (same seed and input give the same run)");
    cli.add_option("--max-frames", o.maxFrames, "Quit after this many frames");
    cli.add_option("--max-seconds", o.maxSeconds, "Quit after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--input", o.inputFile,
                   "Scripted input file (one event per line, see docs/automation.md)");
    cli.add_flag("--autoplay", o.autoplay,
                 "A built-in player digs a channel from the crowd to the castle and presses through the "
                 "screens (not with --input)");
    cli.add_option("--max-levels", o.maxLevels,
                   "Quit once the saved level has gone up by this many (levels won or skipped)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--level-times", o.levelTimesFile,
                   "Write the wall-clock frame times of every level played to this file, one JSON line "
                   "per level (machine-dependent, so never in the trace)");
    cli.add_option("--frame-times", o.frameTimesFile,
                   "Write one line per frame: game seconds, milliseconds of work, milliseconds since the "
                   "frame before, physics steps (machine-dependent, so never in the trace)");
    cli.add_option("--trace", o.traceFile, "Write game events to this file as JSON lines");
    cli.add_option("--log", o.logFile, "Also write the log to this file");
    std::string logLevels;
    cli.add_option("--log-level", logLevels,
                   "Level of each log channel, CHANNEL=LEVEL,... or one LEVEL for all (debug, info, "
                   "warning, error; default info). Channels: " +
                       engine::LogChannelNames());
    cli.add_option("--scene", o.scene, "Scene to start: " + SceneNames())->check([](const std::string& name) {
        return FindScene(name) ? std::string() : "unknown scene '" + name + "'; known: " + SceneNames();
    });
    std::vector<std::string> screenshots;
    cli.add_option("--screenshot-at", screenshots,
                   "Save the frame at SECONDS of game time as a PNG file (SECONDS:FILE; may be repeated)")
        ->check([](const std::string& text) {
            ScreenshotRequest ignored;
            return ParseScreenshotRequest(text, ignored);
        });
    std::string windowSize;
    cli.add_option("--window", windowSize,
                   "Play in a window of this size, WIDTHxHEIGHT (default: as the window was left last time; "
                   "a --headless run has no window and ignores it)")
        ->type_name("WxH")
        ->check([](const std::string& text) {
            glm::ivec2 ignored;
            return ParseWindowSize(text, ignored);
        });
    cli.add_flag("--fullscreen", o.window.fullscreen, "Play fullscreen (F11 switches while playing)");
    cli.add_flag("--debug-view", o.debugView,
                 "Start with the world view shown (F4 toggles it): colliders by layer, unit states, rays, "
                 "detection radii, the autoplay lane");
    cli.add_flag("--dev", o.dev,
                 "Developer shortcuts: in the shop the A key starts a random unlock without coins");
    std::string ads = "simulated", adResult;
    cli.add_option("--ads", ads, "Advert network: simulated or off")
        ->check(CLI::IsMember({"simulated", "off"}));
    cli.add_option("--ad-result", adResult, "End every advert this way: finished, skipped or failed")
        ->check(CLI::IsMember({"finished", "skipped", "failed"}));
    cli.add_option("--level", o.level,
                   "Start at this level index (0 is the first); it is saved as the current level")
        ->check(CLI::Range(0, Brackwater::PlayerPrefsManager::kMaxLevel));
    cli.add_option("--levels", o.levelsDir, "Play the level files of this folder (default assets/levels)");
    cli.add_flag(
        "--check-levels", o.checkLevels,
        "Check every level file (of --levels), print one line per problem and exit: 0 when all are fine");
    // `sandmarch carve ...` is a tool run, not a game: it does its work here and the program stops.
    CarveOptions carve;
    CLI::App* carveCommand = CarveCommand::AddTo(cli, carve);
    GenerateOptions generate;
    CLI::App* generateCommand = GenerateCommand::AddTo(cli, generate);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (argc > 0 && argv[0] && argv[0][0]) o.program = argv[0];
    // Before anything logs, so tool runs (carve, --check-levels) follow the levels too.
    if (!logLevels.empty()) {
        const std::string error = engine::Log::ApplyLevels(logLevels);
        if (!error.empty()) {
            std::cerr << "error: --log-level: " << error << "\n";
            return 2;
        }
    }
    if (carveCommand->parsed()) return CarveCommand::RunFromCommandLine(carve);
    if (generateCommand->parsed()) return GenerateCommand::RunFromCommandLine(generate);
    if (o.autoplay && !o.inputFile.empty()) {
        std::cerr << "error: --autoplay and --input both drive the pointer; give only one of them\n";
        return 2;
    }
    // Checking the levels is a tool run too.
    if (o.checkLevels)
        return LevelLoader::CheckFolder(o.levelsDir.empty() ? LevelLoader::DefaultFolder() : o.levelsDir,
                                        std::cout);
    o.services.ads = *engine::AdModeFromName(ads);
    o.services.adResult = engine::AdShowResultFromName(adResult);
    if (!windowSize.empty()) ParseWindowSize(windowSize, o.window.size.emplace());
    for (const std::string& text : screenshots) {
        ScreenshotRequest r;
        ParseScreenshotRequest(text, r);
        o.screenshots.push_back(r);
    }
    return std::nullopt;
}

namespace {

// The level a frame is played in, as the level-times file counts it: the one being played when the
// frame starts (a press of "next" inside it still belongs to the level it ends).
struct PlayingLevel
{
    int level = -1; // none yet
    int layout = 0;
    static PlayingLevel Now()
    {
        LevelManager* levels = LevelManager::Instance.get();
        return levels ? PlayingLevel{levels->level, levels->LayoutIndex()} : PlayingLevel{};
    }
};

// The files a run writes besides the trace: per-level and per-frame wall-clock times.
struct TimingFiles
{
    LevelTimes levels;
    FrameTimesFile frames;
    std::string Open(const AppOptions& o)
    {
        if (!o.levelTimesFile.empty())
            if (std::string error = levels.Open(o.levelTimesFile); !error.empty()) return error;
        return frames.Open(o.frameTimesFile);
    }
};

// The seed given, else a fixed one headless (runs repeat) and the clock in a window (games differ).
uint64_t RunSeed(const AppOptions& o)
{
    return o.seed.value_or(
        o.headless ? 1u : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

engine::RuntimeSettings SettingsFor(const AppOptions& o, uint64_t seed, Display& display,
                                    std::unique_ptr<engine::InputBackend> input)
{
    engine::RuntimeSettings settings;
    settings.headless = o.headless;
    settings.seed = seed;
    settings.input = std::move(input);
    settings.render = std::move(display.render);
    settings.audio = !o.headless;
    const SceneEntry* entry = FindScene(o.scene);
    settings.build = entry->build;
    settings.sceneIndex = entry->index;
    settings.screenshots = o.screenshots;
    settings.services = o.services;
    settings.traceHooks = true;
    // Headless frames are always 1/60 s, so the cap only matters in a window.
    if (!o.headless) settings.maxFixedStepsPerFrame = kMaxFixedStepsPerFrame;
    return settings;
}

void TraceStart(const AppOptions& o, uint64_t seed)
{
    nlohmann::json options = {{"headless", o.headless}, {"scene", o.scene}};
    if (o.maxFrames) options["max_frames"] = *o.maxFrames;
    if (o.maxSeconds) options["max_seconds"] = *o.maxSeconds;
    if (o.maxLevels) options["max_levels"] = *o.maxLevels;
    if (!o.inputFile.empty()) options["input"] = o.inputFile;
    if (o.autoplay) options["autoplay"] = true;
    engine::Trace::Emit("start", {{"version", SANDMARCH_VERSION}, {"seed", seed}, {"options", options}});
}

// Why the run ends after this frame, if it does; the first that holds wins.
std::optional<std::string_view> StopReason(const AppOptions& o, const Display& display,
                                           engine::Runtime& runtime, int firstLevel)
{
    using engine::Time;
    const engine::InputBackend* input = runtime.inputBackend();
    if (display.pump->quitRequested()) return "window_closed";
    // The window's own input reports its close above; only a script's end counts here.
    if (!o.inputFile.empty() && input && input->quitRequested()) return "input";
    if (gStopSignal) return "signal";
    if (o.maxFrames && Time::frameCount() >= *o.maxFrames) return "max_frames";
    if (o.maxSeconds && Time::timeAsDouble() >= *o.maxSeconds) return "max_seconds";
    if (o.maxLevels && Brackwater::PlayerPrefsManager::GetLevel() >= int64_t{firstLevel} + *o.maxLevels)
        return "max_levels";
    return std::nullopt;
}

// Says why the run cannot go on and ends it with `reason` in the trace.
int Refuse(engine::Runtime& runtime, std::string_view reason, const std::string& error, int exitCode)
{
    std::cerr << "error: " << error << "\n";
    runtime.Stop(reason);
    return exitCode;
}

// From the save folder to the last frame; the runtime closes down when this returns.
int Play(const AppOptions& o, Display& display, std::unique_ptr<engine::InputBackend> input)
{
    using namespace engine;
    const bool scripted = !o.inputFile.empty();
    const uint64_t seed = RunSeed(o);
    Runtime runtime(SettingsFor(o, seed, display, std::move(input)));
    TraceStart(o, seed);
    if (std::string error = runtime.UseSaveFolder(o.prefsDir); !error.empty())
        return Refuse(runtime, "save_in_use", error, 3);
    if (display.window) {
        ShowWindowAsChosen(*display.window, o.window);
        glm::ivec2 drawable = display.window->drawableSize();
        Screen::SetSize(drawable.x, drawable.y);
    }
    // --level takes effect as if the player had reached that level: the scene spawns it from "LEVEL".
    if (o.level) Brackwater::PlayerPrefsManager::SaveLevel(*o.level);
    const int firstLevel = Brackwater::PlayerPrefsManager::GetLevel();
    TimingFiles timing;
    if (std::string error = timing.Open(o); !error.empty()) return Refuse(runtime, "config", error, 2);
    if (std::string error = runtime.Start(); !error.empty()) return Refuse(runtime, "config", error, 2);
    // A closed terminal (SIGHUP) ends the run like a polite kill: the progress is saved first.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnSignal);

    // With scripted input or the built-in player the window still has to answer (close, resize,
    // F11): the loop pumps it.
    const bool loopPumps = display.window && (scripted || o.autoplay);
    FramePacer pacer(display.window.get(), o.headless);
    while (!runtime.stopped()) {
        const float dt = pacer.Next();
        const PlayingLevel playing = PlayingLevel::Now();
        const auto frameStart = std::chrono::steady_clock::now();
        const uint64_t stepsBefore = runtime.physics().stepCount();
        if (loopPumps) display.pump->Pump();
        runtime.Frame(dt);
        const double workMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
        timing.levels.Frame(playing.level, playing.layout, workMs);
        timing.frames.Frame(workMs, dt, runtime.physics().stepCount() - stepsBefore);
        Prefs::Flush();
        if (auto reason = StopReason(o, display, runtime, firstLevel)) runtime.Stop(*reason);
    }
    if (display.window) SaveWindowState(*display.window);
    timing.levels.Close();
    return 0;
}

} // namespace

int RunApp(const AppOptions& o)
{
    using namespace engine;
    if (!o.headless) Window::PreferDriverThread(); // while this is the only thread
    if (!o.levelsDir.empty()) LevelLoader::SetFolder(o.levelsDir);
    if (int code = OpenLogFile(o)) return code;
    std::vector<ScriptedEvent> script;
    if (int code = LoadScript(o, script)) return code;
    if (std::string busy = Runtime::SaveFolderInUse(o.prefsDir); !busy.empty()) {
        std::cerr << "error: " << busy << "\n";
        return 3;
    }
    // What the scene can make without a window (the font's atlas, the sounds) is made meanwhile.
    if (const SceneEntry* entry = FindScene(o.scene); entry && entry->prepare) entry->prepare();
    // The window comes first: without one there is nothing to play in, and nothing else should start.
    Display display;
    if (int code = OpenDisplay(o, display)) return code;
    if (!o.traceFile.empty() && !Trace::Open(o.traceFile)) return 2;
    Brackwater::ShopManager::devShortcuts = o.dev;
    DebugDraw::SetVisible(o.debugView);
    const int code = Play(o, display, ChooseInput(o, std::move(script), display));
    Trace::Close();
    return code;
}

} // namespace sandmarch
