/*
 * Holds the process-wide service instances behind the static Services functions and drives them
 * from scene frames. Install replaces the set from a config file and options, the Use functions
 * replace one service each, and an accessor that finds its slot empty creates a quiet default
 * there. Attach adds one shared ServicesSystem to a scene, which forwards frame events to the
 * current ad service and polls the app services. The state sits in one function-local State that
 * takes no lock of its own.
 */
#include "engine/services/services.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/services/asset_path.h"
#include "engine/services/internal/desktop_app_services.h"
#include "engine/services/internal/desktop_browser.h"
#include "engine/services/internal/desktop_haptics.h"
#include "engine/services/json_localization.h"
#include "engine/services/simulated_ad_network.h"

#include <algorithm>

namespace engine {
namespace {

// Hooks the services into a scene's frame. The current services are looked up every time, so a
// service replaced later is still driven.
class ServicesSystem : public SceneSystem
{
public:
    void OnFrameStart(Scene& scene) override
    {
        // Polling from here makes dependency-check completions run on the thread that drives the
        // scene, after the adverts have had their frame start.
        Services::ads().OnFrameStart(scene);
        Services::app().Poll();
    }
    void OnFixedStep(Scene& scene) override { Services::ads().OnFixedStep(scene); }
    void OnRender(Scene& scene) override { Services::ads().OnRender(scene); }
    void OnFrameEnd(Scene& scene) override { Services::ads().OnFrameEnd(scene); }
    void OnSceneCleared(Scene& scene) override { Services::ads().OnSceneCleared(scene); }
};

struct State
{
    std::unique_ptr<AdService> ads;
    std::unique_ptr<HapticService> haptics;
    std::unique_ptr<AppServices> app;
    std::unique_ptr<BrowserService> browser;
    std::unique_ptr<LocalizationService> localization;
    std::optional<AdConfig> adConfig;
    ServicesSystem system;
    // Borrowed pointers. Detach takes a scene out again, which matters because Attach recognises a
    // scene by its address alone.
    std::vector<Scene*> attached;
};

State& S()
{
    // Built on the first call, so the services can be reached whatever the order of static
    // initialisation elsewhere.
    static State state;
    return state;
}

SimulatedAdOptions AdOptionsFor(const ServiceOptions& options, const AdConfig& c)
{
    SimulatedAdOptions ad;
    ad.enabled = options.ads == AdMode::Simulated;
    ad.forcedResult = options.adResult;
    ad.defaultBannerPlacement = c.androidBannerID;
    ad.placements = {c.androidBannerID,        c.iosBannerID,
                     c.androidInterstitialID,  c.iosInterstitialID,
                     c.androidRewardedVideoID, c.iosRewardedVideoID};
    return ad;
}

} // namespace

std::optional<AdMode> AdModeFromName(std::string_view name)
{
    // Names match exactly, case included: "Off" gives nullopt, which lets the caller tell an
    // unknown name from a chosen mode.
    if (name == "simulated") return AdMode::Simulated;
    if (name == "off") return AdMode::Off;
    return std::nullopt;
}

std::optional<AdShowResult> AdShowResultFromName(std::string_view name)
{
    if (name == "finished") return AdShowResult::Finished;
    if (name == "skipped") return AdShowResult::Skipped;
    if (name == "failed") return AdShowResult::Failed;
    return std::nullopt;
}

std::string Services::Install(const ServiceOptions& options)
{
    std::string path = options.configPath.empty() ? AssetPath("config.json") : options.configPath;
    ConfigResult config = LoadConfig(path);
    // Nothing has been touched yet, so a bad file leaves the previous services and config running.
    if (!config) return config.error;
    State& s = S();
    if (s.ads) s.ads->Shutdown();
    s.adConfig = *config.ads;
    for (const ConfigPart& part : ConfigParts()) part.use(config.parts[part.name]);
    s.ads = std::make_unique<SimulatedAdNetwork>(AdOptionsFor(options, *s.adConfig));
    // This does not open the device: until Initialize is called on the new service, requests are
    // recorded without a rumble.
    s.haptics = std::make_unique<DesktopHaptics>(!options.headless);
    if (s.app) s.app->Shutdown();
    // Built without a root, so its checks look in the asset folder found at run time even when
    // options.configPath names a file elsewhere.
    s.app = std::make_unique<DesktopAppServices>();
    s.browser = std::make_unique<DesktopBrowser>(!options.headless);
    s.localization = std::make_unique<JsonLocalization>();
    return {};
}

void Services::Attach(Scene& scene)
{
    State& s = S();
    // A second hook on the same scene would run the ad callbacks twice per frame.
    if (std::find(s.attached.begin(), s.attached.end(), &scene) != s.attached.end()) return;
    scene.AddSystem(&s.system);
    s.attached.push_back(&scene);
}

void Services::Detach(Scene& scene)
{
    State& s = S();
    scene.RemoveSystem(&s.system);
    std::erase(s.attached, &scene);
}

void Services::Shutdown()
{
    State& s = S();
    if (s.ads) s.ads->Shutdown();
    if (s.app) s.app->Shutdown();
    // The object stays in its slot, but it needs Initialize again before it can rumble.
    if (s.haptics) s.haptics->Release();
}

void Services::Reset()
{
    State& s = S();
    Shutdown();
    // Scenes stay attached through a reset. Their next frame start calls ads() and app(), which
    // fill the empty slots with defaults.
    s.ads.reset();
    s.haptics.reset();
    s.app.reset();
    s.browser.reset();
    s.localization.reset();
    s.adConfig.reset();
    for (const ConfigPart& part : ConfigParts()) part.reset();
}

AdService& Services::ads()
{
    State& s = S();
    // Default options mean simulated adverts with no forced result. adConfig() may read the config
    // file here and fill s.adConfig on the way.
    if (!s.ads) s.ads = std::make_unique<SimulatedAdNetwork>(AdOptionsFor({}, adConfig()));
    return *s.ads;
}

HapticService& Services::haptics()
{
    State& s = S();
    // Passing false keeps this default away from the controller even if Initialize is called on
    // it.
    if (!s.haptics) s.haptics = std::make_unique<DesktopHaptics>(false);
    return *s.haptics;
}

AppServices& Services::app()
{
    State& s = S();
    if (!s.app) s.app = std::make_unique<DesktopAppServices>();
    return *s.app;
}

BrowserService& Services::browser()
{
    State& s = S();
    if (!s.browser) s.browser = std::make_unique<DesktopBrowser>(false);
    return *s.browser;
}

LocalizationService& Services::localization()
{
    State& s = S();
    if (!s.localization) s.localization = std::make_unique<JsonLocalization>();
    return *s.localization;
}

const AdConfig& Services::adConfig()
{
    State& s = S();
    if (!s.adConfig) {
        ConfigResult loaded = LoadConfig(AssetPath("config.json"));
        if (loaded) {
            s.adConfig = *loaded.ads;
        } else {
            Log::Error(LogChannel::Config, loaded.error + "; using the built-in values");
            // The fallback is stored like a loaded config, so the file is not read again, nor the
            // error logged again, until Reset clears it or Install replaces it.
            s.adConfig = AdConfig{};
        }
    }
    return *s.adConfig;
}

void Services::UseAds(std::unique_ptr<AdService> service)
{
    if (S().ads) S().ads->Shutdown();
    // A null service leaves the slot empty, and the next ads() call creates the default.
    S().ads = std::move(service);
}
void Services::UseHaptics(std::unique_ptr<HapticService> service) { S().haptics = std::move(service); }
void Services::UseApp(std::unique_ptr<AppServices> service)
{
    // The old service is stopped before it is replaced; for DesktopAppServices that joins its
    // workers and drops completions not yet delivered.
    if (S().app) S().app->Shutdown();
    S().app = std::move(service);
}
void Services::UseBrowser(std::unique_ptr<BrowserService> service) { S().browser = std::move(service); }
void Services::UseLocalization(std::unique_ptr<LocalizationService> service)
{
    S().localization = std::move(service);
}

} // namespace engine
