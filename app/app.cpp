#include "app.h"

#include "autoplay/autoplay_input.h"
#include "carve_command.h"
#include "content/level_loader.h"
#include "economy/shop_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/automation/trace.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input_backend.h"
#include "engine/physics/physics_world.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/platform/sdl_event_pump.h"
#include "engine/platform/window.h"
#include "engine/prefs/file_pref_backend.h"
#include "engine/prefs/prefs.h"
#include "engine/render/debug_draw.h"
#include "engine/render/gles_render_backend.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/ui/ui_system.h"
#include "flow/level_manager.h"
#include "generate_command.h"
#include "level_times.h"
#include "progress/player_prefs_manager.h"
#include "scene_catalog.h"
#include "version.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace sandmarch {
namespace {

std::atomic<bool> gStopSignal{false};

void OnSignal(int) { gStopSignal = true; }

// The folder of the windowed run's log; empty when there is no home to put it in (a log under
// whatever folder the game was started from would be a surprise).
std::string StateFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/sandmarch";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    return std::string(home) + "/.local/state/sandmarch";
}

bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && value[0] != '\0') return true;
    }
    return false;
}

nlohmann::json TraceValue(const engine::PrefValue& v)
{
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    return std::get<std::string>(v);
}

// Asks for each screenshot in the first frame whose game time has reached its moment, so that frame
// is the one saved.
class ScreenshotSchedule : public engine::SceneSystem
{
public:
    explicit ScreenshotSchedule(std::vector<ScreenshotRequest> requests) : pending_(std::move(requests)) {}
    void OnFrameStart(engine::Scene&) override
    {
        std::erase_if(pending_, [](const ScreenshotRequest& r) {
            if (engine::Time::timeAsDouble() + 1e-9 < r.seconds) return false;
            engine::ScreenCapture::CaptureScreenshot(r.path);
            return true;
        });
    }
    const std::vector<ScreenshotRequest>& pending() const { return pending_; }

private:
    std::vector<ScreenshotRequest> pending_;
};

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

int RunApp(const AppOptions& o)
{
    using namespace engine;
    if (!o.levelsDir.empty()) LevelLoader::SetFolder(o.levelsDir);
    if (!o.logFile.empty()) {
        if (std::string error = Log::OpenFile(o.logFile, false); !error.empty()) {
            std::cerr << "error: cannot write the log file " << o.logFile << ": " << error << "\n";
            return 2;
        }
    } else if (!o.headless) {
        if (std::string folder = StateFolder(); folder.empty())
            Log::Warning(engine::LogChannel::App,
                         "neither XDG_STATE_HOME nor HOME names a folder: this run keeps no log file");
        else if (std::string error = Log::OpenFile(folder + "/sandmarch.log", true); !error.empty())
            Log::Warning(engine::LogChannel::App,
                         "cannot write the log file " + folder + "/sandmarch.log: " + error);
    }

    // Scripted input is checked before anything starts, so a typo never runs half a script.
    std::vector<ScriptedEvent> script;
    if (!o.inputFile.empty()) {
        ScriptParseResult parsed = LoadInputScript(o.inputFile);
        if (!parsed.error.empty()) {
            std::cerr << "error: " << parsed.error << "\n";
            return 2;
        }
        script = std::move(parsed.events);
    }

    if (FilePrefBackend::InUseByAnotherCopy(o.prefsDir)) {
        std::cerr << "error: Sandmarch is already running with the save folder "
                  << (o.prefsDir.empty() ? FilePrefBackend::DefaultFolder() : o.prefsDir)
                  << "; close that copy first (or give this one its own --prefs-dir)\n";
        return 3;
    }

    // The window comes first: without one there is nothing to play in, and nothing else should start.
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderBackend> renderBackend;
    if (o.headless) {
        renderBackend = std::make_unique<NullRenderBackend>();
    } else {
        std::string error;
        // Hidden until its size is known: the saved one comes with the preferences, further down.
        WindowSettings settings;
        settings.hidden = true;
        window = Window::Create(settings, error);
        std::unique_ptr<GlesRenderBackend> gles;
        if (window) gles = GlesRenderBackend::Create(error);
        if (!gles) {
            std::cerr << "error: " << error << "\n";
            if (HasDisplay()) {
                std::cerr << "Sandmarch needs a display with OpenGL ES 3.0; to run without a window use "
                             "--headless.\n";
            } else {
                // No display at all: say how to play anyway.
                std::cerr << "Play without a window, e.g. scripted:  " << o.program
                          << " --headless --max-seconds 60 [--input FILE] [--trace FILE]\n"
                          << "or under a virtual display:           xvfb-run -s '-screen 0 1080x1920x24' "
                          << o.program << "\n";
            }
            return 1;
        }
        renderBackend = std::move(gles);
        glm::ivec2 drawable = window->drawableSize();
        Screen::SetSize(drawable.x, drawable.y);
    }
    SdlEventPump pump(window.get());

    if (!o.traceFile.empty() && !Trace::Open(o.traceFile)) return 2;

    uint64_t seed = o.seed.value_or(
        o.headless ? 1u : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Random::InitState(seed);
    Log::AddListener([](LogLevel level, std::string_view channel, std::string_view message) {
        Trace::Emit("log", {{"level", ToString(level)}, {"channel", channel}, {"message", message}});
    });

    nlohmann::json options = {{"headless", o.headless}, {"scene", o.scene}};
    if (o.maxFrames) options["max_frames"] = *o.maxFrames;
    if (o.maxSeconds) options["max_seconds"] = *o.maxSeconds;
    if (o.maxLevels) options["max_levels"] = *o.maxLevels;
    if (!o.inputFile.empty()) options["input"] = o.inputFile;
    if (o.autoplay) options["autoplay"] = true;
    Trace::Emit("start", {{"version", SANDMARCH_VERSION}, {"seed", seed}, {"options", options}});

    auto prefsBackend = std::make_unique<FilePrefBackend>(o.prefsDir);
    const FilePrefBackend& prefsFile = *prefsBackend;
    auto store = std::make_unique<PrefStore>(std::move(prefsBackend));
    // Two copies saving into one folder would spoil each other's saves: the second one stops
    // before it shows anything.
    if (prefsFile.HeldByAnotherCopy()) {
        std::cerr << "error: Sandmarch is already running with the save folder " << prefsFile.Folder()
                  << "; close that copy first (or give this one its own --prefs-dir)\n";
        Trace::Emit("quit", {{"reason", "save_in_use"}});
        Trace::Close();
        return 3;
    }
    store->SetWriteListener([](const PrefWrite& w) {
        switch (w.kind) {
        case PrefWriteKind::Set:
            Trace::Emit("pref", {{"key", w.key}, {"value", TraceValue(*w.value)}});
            break;
        case PrefWriteKind::DeleteKey:
            Trace::Emit("pref", {{"key", w.key}, {"deleted", true}});
            break;
        case PrefWriteKind::DeleteAll:
            Trace::Emit("pref", {{"deleted_all", true}});
            break;
        }
    });
    Prefs::Use(std::move(store));
    if (window) {
        ShowWindowAsChosen(*window, o.window);
        glm::ivec2 drawable = window->drawableSize();
        Screen::SetSize(drawable.x, drawable.y);
    }
    // --level takes effect as if the player had reached that level: the scene spawns it from "LEVEL".
    if (o.level) Brackwater::PlayerPrefsManager::SaveLevel(*o.level);
    const int firstLevel = Brackwater::PlayerPrefsManager::GetLevel();
    LevelTimes levelTimes;
    if (!o.levelTimesFile.empty()) {
        if (std::string error = levelTimes.Open(o.levelTimesFile); !error.empty()) {
            std::cerr << "error: " << error << "\n";
            Trace::Emit("quit", {{"reason", "config"}});
            Prefs::Flush();
            return 2;
        }
    }

    // Services read the config and the language choice, so they start after the store.
    ServiceOptions services = o.services;
    services.headless = o.headless;
    if (std::string error = Services::Install(services); !error.empty()) {
        std::cerr << "error: " << error << "\n";
        Trace::Emit("quit", {{"reason", "config"}});
        Prefs::Flush();
        return 2;
    }

    // A closed terminal (SIGHUP) ends the run like a polite kill: the progress is saved first.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnSignal);

    Brackwater::ShopManager::devShortcuts = o.dev;
    DebugDraw::SetVisible(o.debugView);
    Time::Reset();
    // Headless frames are always 1/60 s, so this cap only matters in a window.
    if (!o.headless) Time::SetMaximumDeltaTime(kMaxFixedStepsPerFrame * Time::kFixedDeltaTime);
    Scene scene;
    Scene::SetCurrent(&scene);

    ScriptedInputBackend* scripted = nullptr;
    std::unique_ptr<InputBackend> backend;
    if (!o.inputFile.empty()) {
        auto s = std::make_unique<ScriptedInputBackend>(std::move(script));
        s->SetAppliedListener([](const ScriptedEvent& e) {
            nlohmann::json fields = {{"kind", ToString(e.kind)}, {"line", e.line}};
            using K = ScriptedEvent::Kind;
            if (e.kind == K::Down || e.kind == K::Move || e.kind == K::Tap || e.kind == K::Drag)
                fields["x"] = e.a.x, fields["y"] = e.a.y;
            if (e.kind == K::Drag) fields["x2"] = e.b.x, fields["y2"] = e.b.y, fields["seconds"] = e.seconds;
            if (e.kind == K::Key) fields["key"] = KeyName(e.key);
            if (e.kind == K::Button) fields["name"] = e.name;
            Trace::Emit("input", fields);
        });
        scripted = s.get();
        backend = std::move(s);
    }
    if (o.autoplay) backend = std::make_unique<AutoplayInput>();
    if (!backend && window) backend = std::make_unique<SdlInputBackend>(pump, window.get());
    // With scripted input or the built-in player the window still has to answer (close, resize,
    // F11): the loop pumps it.
    const bool loopPumps = window && (scripted || o.autoplay);
    InputSystem input(std::move(backend));
    scene.AddSystem(&input);
    // Declared after the scene so it goes first: bodies leave Bullet before their objects die.
    PhysicsWorld physics(scene);
    // Services come after input (an advert overlay takes the pointer) and before the interface.
    Services::Attach(scene);
    // Interface routing runs after input; it fills the 2D draw list before the renderer draws it.
    UiSystem ui;
    scene.AddSystem(&ui);
    // Contacts of interface shapes (the level-complete needle), after every fixed step.
    Physics2DSystem physics2d;
    scene.AddSystem(&physics2d);
    ScreenshotSchedule screenshots(o.screenshots);
    scene.AddSystem(&screenshots);
    Renderer renderer(std::move(renderBackend));
    scene.AddSystem(&renderer);
    // Headless runs and machines without a sound device get the silent back end.
    std::unique_ptr<AudioSystem> audio = AudioSystem::Create(o.headless);
    scene.AddSystem(audio.get());

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameTimes(nullptr, &std::fclose);
    if (!o.frameTimesFile.empty()) {
        frameTimes.reset(std::fopen(o.frameTimesFile.c_str(), "w"));
        if (!frameTimes) {
            std::cerr << "error: cannot write the frame times file " << o.frameTimesFile << "\n";
            Trace::Emit("quit", {{"reason", "config"}});
            Prefs::Flush();
            return 2;
        }
    }

    const SceneEntry* entry = FindScene(o.scene);
    scene.SetBuilder([entry](Scene& s, int index) { entry->build(s, index); });
    scene.SetOnLoaded([](int index) { Trace::Emit("scene_load", {{"index", index}}); });
    scene.LoadSceneNow(entry->index);

    std::string reason = "end";
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        float dt = 1.0f / 60.0f;
        if (window && window->vsync()) {
            // The swap waits for the display; measure the real time it took.
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        } else if (!o.headless) {
            // Real time, paced to the target frame rate.
            int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
            auto frameLength = std::chrono::duration<double>(1.0 / fps);
            std::this_thread::sleep_until(
                last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength));
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        // The frame counts for the level being played when it starts (a press of "next" inside it
        // still belongs to the level it ends).
        int playing = -1, layout = 0;
        if (LevelManager* levels = LevelManager::Instance.get()) {
            const int count = static_cast<int>(levels->levelLayouts.size());
            playing = levels->level;
            layout = count > 0 ? ((playing % count) + count) % count : 0;
        }
        const auto frameStart = std::chrono::steady_clock::now();
        const uint64_t stepsBefore = physics.stepCount();
        if (loopPumps) pump.Pump();
        scene.Frame(dt);
        if (window) window->SwapBuffers();
        const double workMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
        levelTimes.Frame(playing, layout, workMs);
        if (frameTimes)
            std::fprintf(frameTimes.get(), "%.4f %.3f %.3f %llu\n", Time::timeAsDouble(), workMs,
                         static_cast<double>(dt) * 1000.0,
                         static_cast<unsigned long long>(physics.stepCount() - stepsBefore));
        Prefs::Flush();
        if (pump.quitRequested()) {
            reason = "window_closed";
            break;
        }
        if (scripted && scripted->quitRequested()) {
            reason = "input";
            break;
        }
        if (gStopSignal) {
            reason = "signal";
            break;
        }
        if (o.maxFrames && Time::frameCount() >= *o.maxFrames) {
            reason = "max_frames";
            break;
        }
        if (o.maxSeconds && Time::timeAsDouble() >= *o.maxSeconds) {
            reason = "max_seconds";
            break;
        }
        if (o.maxLevels && Brackwater::PlayerPrefsManager::GetLevel() >= int64_t{firstLevel} + *o.maxLevels) {
            reason = "max_levels";
            break;
        }
    }
    for (const ScreenshotRequest& r : screenshots.pending())
        Log::Warning(engine::LogChannel::Render, "screenshot " + r.path + " at " + std::to_string(r.seconds) +
                                                     " s was not taken: the run ended first");
    if (window) SaveWindowState(*window);
    Trace::Emit("quit", {{"reason", reason}});
    levelTimes.Close();
    Services::Shutdown();
    scene.Clear();
    Services::Detach(scene);
    Prefs::Flush();
    Scene::SetCurrent(nullptr);
    Trace::Close();
    return 0;
}

} // namespace sandmarch
