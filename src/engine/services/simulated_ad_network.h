#pragma once
// The ad network of the desktop build: a stand-in that behaves like a phone's. After Initialize it
// becomes ready after a delay, and each placement has an advert loaded a little later. An advert is a
// full-screen panel with a countdown and a close button ("AdClose", or the Escape key): closing it
// early skips it, and when the countdown runs out it closes itself as watched. While it is up game time
// stands still and touches reach only the panel. Results arrive at the start of a later frame through the
// listeners. A forced result (scripted runs) ends every advert that way; a forced failure shows none.
#include "engine/core/ref.h"
#include "engine/services/ad_service.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Text;
struct Rect;

struct SimulatedAdOptions
{
    bool enabled = true; // false: the network never initialises and every show fails
    std::optional<AdShowResult> forcedResult;
    // Seconds of real time.
    float initDelaySeconds = 0.5f;
    float loadDelaySeconds = 1.0f;
    float advertSeconds = 5.0f;
    std::string defaultBannerPlacement = "banner";
    // Placements that start loading as soon as the network is initialised; any other placement
    // starts loading the first time it is asked about.
    std::vector<std::string> placements;
    // Draw the panel and banner with interface widgets in the attached scene.
    bool drawOverlay = true;
};

class SimulatedAdNetwork : public AdService
{
public:
    explicit SimulatedAdNetwork(SimulatedAdOptions options = {});
    ~SimulatedAdNetwork() override;

    Subscription AddListener(AdListener& listener) override;
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    bool IsShowing() const override { return showing_.has_value(); }
    void SetBannerPosition(AdBannerPosition position) override;
    void ShowBanner() override;
    void ShowBanner(const std::string& placementId) override;
    void HideBanner() override;
    bool IsBannerShown() const override { return bannerShown_; }
    void Shutdown() override;

    void OnFrameStart(Scene& scene) override;
    void OnSceneCleared(Scene& scene) override;

    // Clicks the close button as a finger would (keyboard shortcut, tests).
    void PressClose();
    // Seconds left on the countdown of the advert up now; 0 when none.
    float secondsLeft() const { return showing_ ? showing_->secondsLeft : 0.0f; }
    const std::string& showingPlacement() const;
    const std::string& bannerPlacement() const { return bannerPlacement_; }
    AdBannerPosition bannerPosition() const { return bannerPosition_; }
    const SimulatedAdOptions& options() const { return options_; }
    // The close button's rectangle in window pixels (origin bottom left) for a window of `screen`.
    static Rect CloseButtonRect(glm::vec2 screen);

private:
    struct Placement
    {
        bool ready = false;
        bool loading = false;
        double readyAt = 0.0;
        bool announced = false;
    };
    struct Showing
    {
        std::string placement;
        float secondsLeft = 0.0f;
        float savedTimeScale = 1.0f;
        bool closeRequested = false;
    };
    using Delivery = std::function<void(AdListener&)>;

    Placement& Track(const std::string& placementId) const;
    void StartLoading(Placement& p) const;
    void Queue(Delivery delivery);
    void Fail(const std::string& placementId, const std::string& why);
    void Close(bool early);
    void HandlePointer();
    void ReleaseCaptureWhenLifted();
    void UpdateOverlay(Scene& scene);
    void DestroyOverlay();
    void UpdateBanner(Scene& scene);
    void DestroyBanner();

    SimulatedAdOptions options_;
    Event<const Delivery&> listeners_;
    std::vector<Delivery> pending_;
    mutable std::map<std::string, Placement> placements_;
    double clock_ = 0.0; // real seconds seen by this network
    bool initializing_ = false;
    bool initialized_ = false;
    double initializedAt_ = 0.0;
    std::optional<Showing> showing_;
    bool pressStartedOnClose_ = false;
    bool capturing_ = false; // holds Input's capture
    bool bannerShown_ = false;
    std::string bannerPlacement_;
    AdBannerPosition bannerPosition_ = AdBannerPosition::BottomCenter;
    Ref<GameObject> overlay_;
    Ref<Text> countdownText_;
    Ref<GameObject> banner_;
    AdBannerPosition bannerBuiltAt_ = AdBannerPosition::BottomCenter;
};

} // namespace engine
