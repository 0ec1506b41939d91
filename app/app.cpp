#include "app.h"

#include "engine/automation/trace.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/file_pref_backend.h"
#include "engine/prefs/prefs.h"
#include "scene_catalog.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace sandmarch {
namespace {

std::atomic<bool> gStopSignal{false};

void OnSignal(int) { gStopSignal = true; }

std::string StateFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/sandmarch";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/state/sandmarch";
}

nlohmann::json TraceValue(const engine::PrefValue& v)
{
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    return std::get<std::string>(v);
}

} // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& o)
{
    CLI::App cli{"Sandmarch: carve channels in the sand and march your crowd to the castle."};
    cli.add_flag("--headless", o.headless, "No window, sound or GPU; fixed 1/60 s frames, as fast as possible");
    cli.add_option("--prefs-dir", o.prefsDir, "Folder of the saved progress (default $XDG_DATA_HOME/sandmarch)");
    cli.add_option("--seed", o.seed, "Seed of the random source (same seed and input give the same run)");
    cli.add_option("--max-frames", o.maxFrames, "Quit after this many frames");
    cli.add_option("--max-seconds", o.maxSeconds, "Quit after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--input", o.inputFile, "Scripted input file (one event per line, see docs/automation.md)");
    cli.add_option("--trace", o.traceFile, "Write game events to this file as JSON lines");
    cli.add_option("--log", o.logFile, "Also write the log to this file");
    cli.add_option("--scene", o.scene, "Scene to start: " + SceneNames())->check([](const std::string& name) {
        return FindScene(name) ? std::string() : "unknown scene '" + name + "'; known: " + SceneNames();
    });
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}

int RunApp(const AppOptions& o)
{
    using namespace engine;
    if (!o.logFile.empty()) {
        if (!Log::OpenFile(o.logFile)) std::cerr << "warning: cannot write the log file " << o.logFile << "\n";
    } else if (!o.headless) {
        Log::OpenFile(StateFolder() + "/sandmarch.log");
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
    if (!o.inputFile.empty()) options["input"] = o.inputFile;
    Trace::Emit("start", {{"version", SANDMARCH_VERSION}, {"seed", seed}, {"options", options}});

    auto store = std::make_unique<PrefStore>(std::make_unique<FilePrefBackend>(o.prefsDir));
    store->SetWriteListener([](const PrefWrite& w) {
        switch (w.kind) {
        case PrefWriteKind::Set: Trace::Emit("pref", {{"key", w.key}, {"value", TraceValue(*w.value)}}); break;
        case PrefWriteKind::DeleteKey: Trace::Emit("pref", {{"key", w.key}, {"deleted", true}}); break;
        case PrefWriteKind::DeleteAll: Trace::Emit("pref", {{"deleted_all", true}}); break;
        }
    });
    Prefs::Use(std::move(store));

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    Time::Reset();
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
    InputSystem input(std::move(backend));
    scene.AddSystem(&input);

    const SceneEntry* entry = FindScene(o.scene);
    scene.SetBuilder([entry](Scene& s, int index) { entry->build(s, index); });
    scene.SetOnLoaded([](int index) { Trace::Emit("scene_load", {{"index", index}}); });
    scene.LoadSceneNow(entry->index);

    std::string reason = "end";
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        float dt = 1.0f / 60.0f;
        if (!o.headless) {
            // Real time, paced to the target frame rate.
            int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
            auto frameLength = std::chrono::duration<double>(1.0 / fps);
            std::this_thread::sleep_until(last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength));
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        scene.Frame(dt);
        Prefs::Flush();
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
    }
    Trace::Emit("quit", {{"reason", reason}});
    scene.Clear();
    Prefs::Flush();
    Scene::SetCurrent(nullptr);
    Trace::Close();
    return 0;
}

} // namespace sandmarch
