/*
 * Requests for interstitials and rewarded videos store their callback here, then go to the ad
 * service or, for an interstitial held back, run the callback at once. The service reports a
 * closed advert to OnAdsDidFinish, which matches the placement id and calls Pay when the caller
 * may go on. Awake settles which component is the live instance; Start relies on that, then
 * registers the listener and launches the banner routine. The config has to be applied before
 * Start, which reads the game id, test mode and enableBanner once.
 */
#include "ads/ad_manager.h"

#include "engine/automation/trace.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/services/config_file.h"
#include "engine/services/services.h"

namespace {

constexpr engine::LogChannel kChannel = engine::LogChannel::Ads;
constexpr float kBannerPollSeconds = 0.5f;

// Requests that never reach the network are traced too, with the reason, such as "counted", in
// place of a result.
void TraceAd(const char* kind, const std::string& placement, const char* result)
{
    engine::Trace::Emit("ad", {{"kind", kind}, {"placement", placement}, {"result", result}});
}

// Takes a scene object down at the end of the first frame: destroying it while the scene is still
// waking its objects would pull components out from under that pass.
engine::Routine DestroyAtEndOfFrame(engine::GameObject* object)
{
    // Taken before the routine suspends: something else may destroy the object before the frame
    // ends, so the raw pointer must not be used after the wait.
    engine::Ref<engine::GameObject> target(object);
    co_await engine::EndOfFrame();
    if (engine::GameObject* go = target.get()) engine::Destroy(go);
}

} // namespace

void AdManager::ApplyConfig(const engine::AdConfig& c)
{
    androidGameID = c.androidGameID;
    iosGameID = c.iosGameID;
    androidBannerID = c.androidBannerID;
    iosBannerID = c.iosBannerID;
    androidInterstitialID = c.androidInterstitialID;
    iosInterstitialID = c.iosInterstitialID;
    androidRewardedVideoID = c.androidRewardedVideoID;
    iosRewardedVideoID = c.iosRewardedVideoID;
    interstitialFrequency = c.interstitialFrequency;
    testMode = c.testMode;
    enableBanner = c.enableBanner;
    bannerPosition = c.bannerAtTop ? CustomBannerPosition::TOP : CustomBannerPosition::BOTTOM;
}

// The first manager to wake stays. A later one removes its whole game object and leaves instance
// untouched, which is how Start recognises a duplicate.
void AdManager::Awake()
{
    AdManager* live = instance.get();
    if (live && live != this) {
        engine::Log::Info(kChannel, "a second advert manager removes its scene object");
        engine::Scene* scene = gameObject().scene();
        // Outside a running frame, or with no scene, the removal is left to the routine.
        if (scene && scene->inFrame())
            scene->Destroy(&gameObject());
        else
            StartRoutine(DestroyAtEndOfFrame(&gameObject()));
        return;
    }
    instance = this;
}

void AdManager::Start()
{
    if (instance.get() != this) return; // a duplicate on its way out
    engine::AdService& network = engine::Services::ads();
    if (adNetwork == AdNetwork::SdkNetwork) {
        // Listening starts before Initialize, so a callback raised during initialization is not
        // missed.
        networkListener_ = network.AddListener(*this);
        network.Initialize(androidGameID, testMode);
    }
    if (enableBanner) StartRoutine(BannerRoutine());
}

// Polls twice a second, first for the service and then for the placement. Neither wait has a time
// limit, so a banner that never loads leaves the routine waiting without holding up anything else.
// The position is set before the banner is shown.
engine::Routine AdManager::BannerRoutine()
{
    while (!engine::Services::ads().IsInitialized()) co_await engine::Wait(kBannerPollSeconds);
    engine::Services::ads().SetBannerPosition(GetBannerPosition());
    std::string placement = targetPlatform == TargetPlatform::IOS ? iosBannerID : androidBannerID;
    while (!engine::Services::ads().IsReady(placement)) co_await engine::Wait(kBannerPollSeconds);
    engine::Services::ads().ShowBanner(placement);
}

engine::AdBannerPosition AdManager::GetBannerPosition() const
{
    return bannerPosition == CustomBannerPosition::TOP ? engine::AdBannerPosition::TopCenter
                                                       : engine::AdBannerPosition::BottomCenter;
}

void AdManager::ShowRewardedVideo(const engine::EngineEvent<>& rewardAction)
{
    rewardVideoWatchedCallback = rewardAction;
    ShowRewardedVideo();
}

// With no network the stored callback is not run, so no reward is given. A held-back interstitial
// differs: its caller has to go on.
void AdManager::ShowRewardedVideo()
{
    if (adNetwork != AdNetwork::SdkNetwork) {
        TraceAd("rewarded", androidRewardedVideoID, "no_network");
        return;
    }
    engine::Services::ads().Show(androidRewardedVideoID);
}

void AdManager::ShowInterstitialAd(const engine::EngineEvent<>& callBackAction)
{
    rewardVideoWatchedCallback = callBackAction;
    ShowInterstitialAd();
}

// With interstitialFrequency 3, the first two requests raise counter to 1 and 2 and only run the
// continuation; the third reaches 3, resets counter to 0 and shows the advert. A frequency of 1 or
// less shows one on every request. Requests made while the component is disabled are not counted.
void AdManager::ShowInterstitialAd()
{
    if (!enabled()) {
        RunSkippedInterstitialContinuation("disabled");
        return;
    }
    ++counter;
    if (counter < interstitialFrequency) {
        RunSkippedInterstitialContinuation("counted");
        return;
    }
    counter = 0;
    if (adNetwork != AdNetwork::SdkNetwork) {
        RunSkippedInterstitialContinuation("no_network");
        return;
    }
    engine::Services::ads().Show(androidInterstitialID);
}

void AdManager::RunSkippedInterstitialContinuation(const char* why)
{
    // The screen that asked waits for this continuation: it must run whether or not an advert
    // appears, or the level-complete and game-over screens would stall.
    TraceAd("interstitial", androidInterstitialID, why);
    // Invoked on a copy for the same reason as in Pay. Unlike Pay, this does not raise
    // onRewardVideoWatched, since no advert was shown.
    if (rewardVideoWatchedCallback) {
        engine::EngineEvent<> callback = *rewardVideoWatchedCallback;
        callback.Invoke();
    }
}

bool AdManager::IsLoadedInterstitialAd() const
{
    return engine::Services::ads().IsReady(androidInterstitialID);
}

void AdManager::ShowBanner()
{
    if (enabled() && adNetwork == AdNetwork::SdkNetwork) engine::Services::ads().ShowBanner();
}

void AdManager::HideBanner()
{
    if (enabled() && adNetwork == AdNetwork::SdkNetwork) engine::Services::ads().HideBanner();
}

// Serves interstitials as well as rewarded videos, so onRewardVideoWatched is also raised when an
// interstitial closes.
void AdManager::Pay()
{
    if (!onRewardVideoWatched.empty()) onRewardVideoWatched.Invoke();
    if (rewardVideoWatchedCallback) {
        // A copy: the callback may leave a new one with us.
        engine::EngineEvent<> callback = *rewardVideoWatchedCallback;
        callback.Invoke();
    }
}

void AdManager::OnAdsReady(const std::string&) {}
void AdManager::OnAdsDidError(const std::string&) {}
void AdManager::OnAdsDidStart(const std::string&) {}

// The ids of both platforms are accepted. A placement that matches none of them, such as a banner,
// is traced as "unknown" and never pays.
void AdManager::OnAdsDidFinish(const std::string& placementId, engine::AdShowResult result)
{
    bool interstitial = placementId == androidInterstitialID || placementId == iosInterstitialID;
    bool rewarded = placementId == androidRewardedVideoID || placementId == iosRewardedVideoID;
    TraceAd(rewarded       ? "rewarded"
            : interstitial ? "interstitial"
                           : "unknown",
            placementId, engine::ToString(result));
    switch (result) {
    case engine::AdShowResult::Finished:
        if (rewarded || interstitial) Pay();
        break;
    case engine::AdShowResult::Skipped:
        // A skipped interstitial still lets the waiting screen go on; a skipped video earns nothing.
        if (interstitial) Pay();
        break;
    case engine::AdShowResult::Failed:
        if (interstitial) Pay();
        engine::Log::Warning(kChannel, "The ad did not finish due to an error.");
        break;
    }
}

void AdManager::VisitRefs(engine::RefVisitor& visitor)
{
    if (rewardVideoWatchedCallback) visitor(*rewardVideoWatchedCallback);
}
