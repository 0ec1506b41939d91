#pragma once
// The game's one facade over the ad network: the banner, frequency-counted interstitials and
// rewarded videos. After each advert it decides from the network's result whether to run the one
// pending callback its caller left with it: always when an interstitial closes (watched, skipped or
// failed), only when a rewarded video was watched to the end.
#include "engine/core/component.h"
#include "engine/events/engine_event.h"
#include "engine/events/event.h"
#include "engine/services/ad_service.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
struct AdConfig;
}

enum class TargetPlatform : int32_t
{
    Android = 0,
    IOS = 1
};
// OtherNetwork shows no adverts at all.
enum class AdNetwork : int32_t
{
    OtherNetwork = 0,
    SdkNetwork = 1
};
enum class CustomBannerPosition : int32_t
{
    BOTTOM = 0,
    TOP = 1
};

class AdManager : public engine::ComponentOf<AdManager>, public engine::AdListener
{
public:
    static inline engine::Ref<AdManager> instance;
    // Raised before the pending callback whenever an advert pays.
    static inline engine::Event<> onRewardVideoWatched;

    // Replaced by each request and never cleared.
    std::optional<engine::EngineEvent<>> rewardVideoWatchedCallback;
    TargetPlatform targetPlatform = TargetPlatform::Android;
    AdNetwork adNetwork = AdNetwork::SdkNetwork;
    CustomBannerPosition bannerPosition = CustomBannerPosition::BOTTOM;
    bool testMode = true;
    // Interstitial requests per interstitial shown.
    int32_t interstitialFrequency = 1;
    bool enableBanner = true;
    std::string androidGameID, iosGameID;
    std::string androidBannerID, iosBannerID;
    std::string androidInterstitialID, iosInterstitialID;
    std::string androidRewardedVideoID, iosRewardedVideoID;
    // Interstitial requests since the last one shown.
    int32_t counter = 0;

    // Copies the ids, frequency, test mode and banner settings of the config.
    void ApplyConfig(const engine::AdConfig& config);

    void ShowRewardedVideo(const engine::EngineEvent<>& rewardAction);
    void ShowRewardedVideo();
    void ShowInterstitialAd(const engine::EngineEvent<>& callBackAction);
    void ShowInterstitialAd();
    bool IsLoadedInterstitialAd() const;
    void ShowBanner();
    void HideBanner();
    engine::AdBannerPosition GetBannerPosition() const;

    // Ad network callbacks (main thread).
    void OnAdsReady(const std::string& placementId) override;
    void OnAdsDidError(const std::string& message) override;
    void OnAdsDidStart(const std::string& placementId) override;
    void OnAdsDidFinish(const std::string& placementId, engine::AdShowResult result) override;

    void Awake() override;
    void Start() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

private:
    engine::Routine BannerRoutine();
    void Pay();
    // The continuation a suppressed interstitial would have run when it closed.
    void RunSkippedInterstitialContinuation(const char* why);

    engine::Subscription networkListener_;
};
