#include "engine/runtime/runtime.h"

#include "engine/audio/audio_system.h"
#include "engine/automation/trace.h"
#include "engine/core/frame_profile.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/prefs/file_pref_backend.h"
#include "engine/prefs/prefs.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// The one order of the engine systems. Input comes first so everything else sees this frame's
// touches; services follow it because an advert overlay takes the pointer before the interface
// does; the interface fills the 2D draw list the renderer draws; screenshots are asked for before
// the renderer draws the frame they save; audio collects finished voices last.
constexpr std::array<Stage, kStageCount> kFrameOrder{
    Stage::Input,      Stage::Physics,     Stage::Services, Stage::Interface,
    Stage::Contacts2D, Stage::Screenshots, Stage::Renderer, Stage::Audio,
};

nlohmann::json TraceValue(const PrefValue& v)
{
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    return std::get<std::string>(v);
}

void TraceWrite(const PrefWrite& w)
{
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
}

std::string InUseMessage(const std::string& folder)
{
    return "Sandmarch is already running with the save folder " + folder +
           "; close that copy first (or give this one its own --prefs-dir)";
}

} // namespace

const char* StageName(Stage stage)
{
    switch (stage) {
    case Stage::Input:
        return "input";
    case Stage::Physics:
        return "physics";
    case Stage::Services:
        return "services";
    case Stage::Interface:
        return "interface";
    case Stage::Contacts2D:
        return "2D contacts";
    case Stage::Screenshots:
        return "screenshots";
    case Stage::Renderer:
        return "renderer";
    case Stage::Audio:
        return "audio";
    }
    return "?";
}

// Asks for each screenshot in the first frame whose game time has reached its moment, so that frame
// is the one saved.
class Runtime::Screenshots : public SceneSystem
{
public:
    explicit Screenshots(std::vector<ScreenshotRequest> requests) : pending_(std::move(requests)) {}
    void OnFrameStart(Scene&) override
    {
        std::erase_if(pending_, [](const ScreenshotRequest& r) {
            if (Time::timeAsDouble() + 1e-9 < r.seconds) return false;
            ScreenCapture::CaptureScreenshot(r.path);
            return true;
        });
    }
    // The run ended before their moment: they are said to be lost, once.
    void ReportPending()
    {
        for (const ScreenshotRequest& r : pending_)
            Log::Warning(LogChannel::Render, "screenshot " + r.path + " at " + std::to_string(r.seconds) +
                                                 " s was not taken: the run ended first");
        pending_.clear();
    }

private:
    std::vector<ScreenshotRequest> pending_;
};

Runtime::Runtime(RuntimeSettings settings) : settings_(std::move(settings))
{
    if (settings_.seed) Random::InitState(*settings_.seed);
    if (settings_.traceHooks)
        logListener_ =
            Log::AddListener([](LogLevel level, std::string_view channel, std::string_view message) {
                Trace::Emit("log", {{"level", ToString(level)}, {"channel", channel}, {"message", message}});
            });
    Scene::SetCurrent(&scene_);
}

Runtime::~Runtime()
{
    if (settings_.traceHooks) Trace::Emit("quit", {{"reason", stopped() ? stopReason_ : "end"}});
    if (started_) Services::Shutdown();
    scene_.Clear();
    if (servicesAttached_) Services::Detach(scene_);
    physics_.reset();
    for (SceneSystem* system : std::initializer_list<SceneSystem*>{
             input_.get(), ui_.get(), physics2d_.get(), screenshots_.get(), renderer_.get(), audio_.get()})
        if (system) scene_.RemoveSystem(system);
    Prefs::Flush();
    if (profiling_) FrameProfile::SetEnabled(false);
    if (logListener_) Log::RemoveListener(logListener_);
    if (Scene::Current() == &scene_) Scene::SetCurrent(nullptr);
}

std::string Runtime::UseSaveFolder(const std::string& folder)
{
    auto backend = std::make_unique<FilePrefBackend>(folder);
    const FilePrefBackend& file = *backend;
    auto store = std::make_unique<PrefStore>(std::move(backend));
    // Two copies saving into one folder would spoil each other's saves: the second one stops
    // before it shows anything.
    if (file.HeldByAnotherCopy()) return InUseMessage(file.Folder());
    if (settings_.traceHooks) store->SetWriteListener(TraceWrite);
    Prefs::Use(std::move(store));
    return {};
}

std::string Runtime::SaveFolderInUse(const std::string& folder)
{
    if (!FilePrefBackend::InUseByAnotherCopy(folder)) return {};
    return InUseMessage(folder.empty() ? FilePrefBackend::DefaultFolder() : folder);
}

std::string Runtime::Start()
{
    if (started_) return "the runtime has started already";
    // Services read the config and the language choice, so they start after the store.
    if (settings_.services) {
        ServiceOptions services = *settings_.services;
        services.headless = settings_.headless;
        if (std::string error = Services::Install(services); !error.empty()) return error;
    }
    Time::Reset();
    if (settings_.maxFixedStepsPerFrame > 0)
        Time::SetMaximumDeltaTime(static_cast<float>(settings_.maxFixedStepsPerFrame) *
                                  Time::kFixedDeltaTime);

    // Systems a caller added before the start are timed as "other".
    std::vector<std::string> labels(scene_.systemCount(), "other");
    for (Stage stage : kFrameOrder) {
        AddStage(stage);
        labels.resize(scene_.systemCount(), StageName(stage));
    }
    split_.SetPlaceLabels(std::move(labels));
    if (renderer_) renderer_->SetFrameSplit(&split_);
    started_ = true;

    if (settings_.build) {
        scene_.SetBuilder(settings_.build);
        if (settings_.traceHooks)
            scene_.SetOnLoaded([](int index) { Trace::Emit("scene_load", {{"index", index}}); });
        scene_.LoadSceneNow(settings_.sceneIndex);
    }
    return {};
}

void Runtime::AddStage(Stage stage)
{
    if (std::find(settings_.without.begin(), settings_.without.end(), stage) != settings_.without.end())
        return;
    switch (stage) {
    case Stage::Input:
        input_ = std::make_unique<InputSystem>(std::move(settings_.input));
        scene_.AddSystem(input_.get());
        break;
    case Stage::Physics:
        physics_ = std::make_unique<PhysicsWorld>(scene_); // adds itself
        break;
    case Stage::Services:
        Services::Attach(scene_);
        servicesAttached_ = true;
        break;
    case Stage::Interface:
        ui_ = std::make_unique<UiSystem>();
        scene_.AddSystem(ui_.get());
        break;
    case Stage::Contacts2D:
        physics2d_ = std::make_unique<Physics2DSystem>();
        scene_.AddSystem(physics2d_.get());
        break;
    case Stage::Screenshots:
        screenshots_ = std::make_unique<Screenshots>(std::move(settings_.screenshots));
        scene_.AddSystem(screenshots_.get());
        break;
    case Stage::Renderer: {
        std::unique_ptr<RenderBackend> backend = std::move(settings_.render);
        if (!backend) backend = std::make_unique<NullRenderBackend>();
        renderer_ = std::make_unique<Renderer>(std::move(backend));
        scene_.AddSystem(renderer_.get());
        break;
    }
    case Stage::Audio:
        // Headless runs and machines without a sound device get the silent back end.
        audio_ = AudioSystem::Create(settings_.headless || !settings_.audio);
        scene_.AddSystem(audio_.get());
        break;
    }
}

void Runtime::Frame(float dt)
{
    FollowOverlay();
    scene_.Frame(dt);
    if (profiling_) split_.Sample();
}

// The frame profile runs while the F3 overlay is up, and only then: it costs a clock read per part.
void Runtime::FollowOverlay()
{
    const bool wanted = renderer_ && renderer_->overlayVisible();
    if (wanted == profiling_) return;
    if (wanted && FrameProfile::enabled()) return; // someone else (a benchmark) is timing
    profiling_ = wanted;
    FrameProfile::SetEnabled(wanted);
    split_.Restart();
}

void Runtime::Stop(std::string_view reason)
{
    if (stopped()) return;
    stopReason_ = std::string(reason);
    if (screenshots_) screenshots_->ReportPending();
}

InputBackend* Runtime::inputBackend() const { return input_ ? input_->backend() : nullptr; }

} // namespace engine
