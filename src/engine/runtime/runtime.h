#pragma once
// The game as one object: the scene, the engine systems in their one frame order, the services, the
// saved progress and the trace hooks. The program, the tests and the benchmarks all run the game
// through a Runtime, so the order in which a frame visits the systems is written down once
// (kFrameOrder, runtime.cpp) and nobody retypes it.
//
//   engine::RuntimeSettings settings;
//   settings.build = [](engine::Scene& s, int) { MainScene::Build(s); };
//   engine::Runtime runtime(std::move(settings));
//   runtime.Start();
//   while (!runtime.stopped()) runtime.Frame(1.0f / 60.0f);
#include "engine/core/frame_split.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/render_backend.h"
#include "engine/services/services.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioSystem;
class InputSystem;
class PhysicsWorld;
class Physics2DSystem;
class Renderer;
class UiSystem;

struct ScreenshotRequest
{
    double seconds = 0.0; // game time
    std::string path;
};

// The engine systems, in the order every phase of a frame visits them.
enum class Stage
{
    Input,       // the pointer and keys of this frame, from the device, a script or the built-in player
    Physics,     // Bullet and the crowd solver, stepped once per fixed step
    Services,    // advert overlay, app services
    Interface,   // pointer routing to widgets, the 2D draw list
    Contacts2D,  // interface shapes (the level-complete needle)
    Screenshots, // --screenshot-at
    Renderer,    // the 3D view, the interface, the F3 and F4 overlays
    Audio,       // OpenAL, or silent
};
inline constexpr int kStageCount = 8;
const char* StageName(Stage stage);

struct RuntimeSettings
{
    bool headless = true;
    std::optional<uint64_t> seed;          // of the one random source; none leaves it as it is
    std::unique_ptr<InputBackend> input;   // null: no device, Input holds only what code sets
    std::unique_ptr<RenderBackend> render; // null: the null back end (frames are built, not drawn)
    bool audio = false;                    // the sound device when there is one; else silent
    Scene::Builder build;                  // runs at every load of the scene; none: the caller builds
    int sceneIndex = 0;
    std::vector<ScreenshotRequest> screenshots;
    // Installed by Start (the config is checked then); none keeps the services already in place, as
    // tests that bring their own do.
    std::optional<ServiceOptions> services;
    // Warnings and errors of the log, preference writes and scene loads become trace events.
    bool traceHooks = false;
    // Stages left out, keeping the order of the rest: a test that places units by hand runs without
    // a physics world.
    std::vector<Stage> without;
    // A frame runs at most this many physics steps; a slower frame slows the game down instead of
    // catching up. 0: as many as the frame's time holds (fixed 1/60 s frames never need more than 1).
    int maxFixedStepsPerFrame = 0;
};

class Runtime
{
public:
    // Seeds the random source (when a seed is given) and, with trace hooks, routes the log's warnings into
    // the trace. The scene is made current; nothing else starts until Start.
    explicit Runtime(RuntimeSettings settings);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    // Closes down in the order the pieces need: background work joined, the scene destroyed while
    // the systems still exist, the services detached, the preferences saved.
    ~Runtime();

    // Opens the save folder (empty: the default one) as the preference store. Call it before Start
    // when the run keeps progress; without it the store in place is kept. Returns an error message
    // (and installs nothing) when another running copy holds the folder.
    std::string UseSaveFolder(const std::string& folder);
    // The same message when another running copy holds the folder now, empty when it is free: a
    // second copy can stop before it opens a window. UseSaveFolder decides for good.
    static std::string SaveFolderInUse(const std::string& folder);

    // Installs the services, adds the systems in frame order and loads the scene (when there is a
    // builder). Returns an error message, empty on success; on error nothing runs.
    std::string Start();

    // One frame of `dt` seconds of real time. Whether to go on is the caller's call (a script's end,
    // a closed window, a frame limit), made with Stop.
    void Frame(float dt);
    // Ends the run: screenshots still waiting are reported, and the trace's quit event carries the
    // reason when the runtime closes. The first reason given wins.
    void Stop(std::string_view reason);
    bool stopped() const { return !stopReason_.empty(); }
    const std::string& stopReason() const { return stopReason_; }

    Scene& scene() { return scene_; }
    const Scene& scene() const { return scene_; }
    // Valid after Start, unless the stage was left out.
    InputSystem& input() { return *input_; }
    PhysicsWorld& physics() { return *physics_; }
    UiSystem& ui() { return *ui_; }
    Renderer& renderer() { return *renderer_; }
    AudioSystem& audio() { return *audio_; }
    InputBackend* inputBackend() const;
    // The frame-time split the F3 overlay shows (means over the last frames while it is shown).
    const FrameSplit& frameSplit() const { return split_; }

private:
    class Screenshots;
    void AddStage(Stage stage);
    void FollowOverlay();

    RuntimeSettings settings_;
    Scene scene_;
    std::unique_ptr<InputSystem> input_;
    // After the scene, so it goes first: bodies leave Bullet before their objects die.
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<Physics2DSystem> physics2d_;
    std::unique_ptr<Screenshots> screenshots_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<AudioSystem> audio_;
    FrameSplit split_;
    bool started_ = false;
    bool servicesAttached_ = false;
    bool profiling_ = false; // this runtime switched the frame profile on for the overlay
    int logListener_ = 0;
    std::string stopReason_;
};

} // namespace engine
