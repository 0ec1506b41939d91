#pragma once
// The ad network as the game sees it: initialise once with a game id, ask whether a placement has an
// advert loaded, show it, and hear back through listener callbacks. Callbacks always arrive on the
// main thread at the start of a later frame, never inside the call that caused them.
#include "engine/core/scene_system.h"
#include "engine/events/event.h"

#include <string>

namespace engine {

enum class AdShowResult
{
    Failed = 0,
    Skipped = 1,
    Finished = 2
};

// Positions as the ad network numbers them.
enum class AdBannerPosition
{
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomCenter = 4,
    BottomRight = 5,
    Center = 6,
};

const char* ToString(AdShowResult result);

class AdListener
{
public:
    virtual ~AdListener() = default;
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placementId) = 0;
    virtual void OnAdsDidFinish(const std::string& placementId, AdShowResult result) = 0;
};

// A SceneSystem so a network can run its own frame work (loading, countdowns, deliveries) once
// Services::Attach has hooked it into the scene.
class AdService : public SceneSystem
{
public:
    ~AdService() override = default;

    // The listener is called until the returned subscription is reset or destroyed; keep it as a
    // member of the listener.
    [[nodiscard]] virtual Subscription AddListener(AdListener& listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    // An advert is loaded for the placement and can be shown now.
    virtual bool IsReady(const std::string& placementId) const = 0;
    // Shows the placement's advert; the outcome comes through OnAdsDidFinish. A placement that cannot
    // be shown finishes with Failed.
    virtual void Show(const std::string& placementId) = 0;
    // An advert covers the screen.
    virtual bool IsShowing() const = 0;

    virtual void SetBannerPosition(AdBannerPosition position) = 0;
    // Shows the banner of the default placement, or of the given one.
    virtual void ShowBanner() = 0;
    virtual void ShowBanner(const std::string& placementId) = 0;
    // Hides the banner; it can be shown again.
    virtual void HideBanner() = 0;
    virtual bool IsBannerShown() const = 0;
    // Takes down an advert still up (restoring the time scale) without delivering more results.
    virtual void Shutdown() {}
};

} // namespace engine
