#pragma once
// The platform services the game calls, reached from anywhere through Services. Until the app
// installs the desktop set, quiet stand-ins serve: a simulated ad network, haptics and a browser
// that only record, localization and config read from the asset folder. Services that need the
// frame (advert results, finished background checks) run once the scene is attached.
#include "engine/services/ad_service.h"
#include "engine/services/app_services.h"
#include "engine/services/browser_service.h"
#include "engine/services/config_file.h"
#include "engine/services/haptic_service.h"
#include "engine/services/localization_service.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Scene;

enum class AdMode
{
    Simulated,
    Off
};

// What the command line says about the services (the app fills it).
struct ServiceOptions
{
    bool headless = false; // no controller rumble, no browser: requests are only recorded
    AdMode ads = AdMode::Simulated;
    std::optional<AdShowResult> adResult; // every advert ends with this result
    std::string configPath;               // empty: config.json of the asset folder
};

std::optional<AdMode> AdModeFromName(std::string_view name);
std::optional<AdShowResult> AdShowResultFromName(std::string_view name);

class Services
{
public:
    // Loads and checks the config file (with the game's parts, which it hands their values), then
    // installs the desktop services for a run. Returns the file's error (naming the file and the
    // field) and installs nothing when it is invalid.
    static std::string Install(const ServiceOptions& options);
    // Adds the services' frame hook to the scene (once per scene object).
    static void Attach(Scene& scene);
    static void Detach(Scene& scene);
    // Joins background work, closes an advert still up (restoring the time scale) and releases the
    // haptics device. The services stay usable.
    static void Shutdown();
    // Fresh stand-ins, for tests.
    static void Reset();

    static AdService& ads();
    static HapticService& haptics();
    static AppServices& app();
    static BrowserService& browser();
    static LocalizationService& localization();
    // The advert settings of the validated config file. Loaded from the asset folder on first use
    // when none were set; a file that fails validation is reported once and the built-in values are
    // used.
    static const AdConfig& adConfig();

    static void UseAds(std::unique_ptr<AdService> service);
    static void UseHaptics(std::unique_ptr<HapticService> service);
    static void UseApp(std::unique_ptr<AppServices> service);
    static void UseBrowser(std::unique_ptr<BrowserService> service);
    static void UseLocalization(std::unique_ptr<LocalizationService> service);
};

} // namespace engine
