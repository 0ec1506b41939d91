/*
 * Checks when AdManager runs the callbacks it was handed, how it guards its static slot, and how
 * the banner and the reward button work through it. Most tests drive a simulated ad network frame
 * by frame until an advert has ended; the table of results instead calls OnAdsDidFinish directly.
 * Callbacks write their names into the fixture's Journal, so both their number and their order can
 * be compared. The manager's slot and its event are static, so each case builds a fresh AdFixture
 * that resets them.
 */
#include "ads/ad_manager.h"
#include "ads/reward_video_button.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "services/service_test_support.h"

#include <gtest/gtest.h>

using engine::AdShowResult;

namespace {

// Counts how often an engine event ran, in order with the log's warnings.
struct Journal
{
    std::vector<std::string> entries;
    engine::EngineEvent<> Event(const std::string& name)
    {
        engine::EngineEvent<> e;
        // The listener keeps a pointer to this journal, so the journal must stay in place for as
        // long as the event can run.
        e.AddListener([this, name] { entries.push_back(name); });
        return e;
    }
    int Count(const std::string& name) const
    {
        return static_cast<int>(std::count(entries.begin(), entries.end(), name));
    }
};

// Every placement gets its own id, so a test can tell which one was used. The banner stays off
// unless a test switches it on afterwards.
void Configure(AdManager& m)
{
    m.androidGameID = "game";
    m.androidBannerID = "banner_a";
    m.iosBannerID = "banner_i";
    m.androidInterstitialID = "inter_a";
    m.iosInterstitialID = "inter_i";
    m.androidRewardedVideoID = "reward_a";
    m.iosRewardedVideoID = "reward_i";
    m.enableBanner = false;
}

struct AdFixture : servicetest::ServicesFixture
{
    engine::SimulatedAdNetwork* network = nullptr;
    Journal journal;

    AdFixture()
    {
        AdManager::instance.Reset();
        AdManager::onRewardVideoWatched.Clear();
    }
    // Listeners capture locals of the test, so none may stay behind on the static event.
    ~AdFixture() { AdManager::onRewardVideoWatched.Clear(); }

    AdManager& Manager(std::optional<AdShowResult> forced = std::nullopt, int frequency = 1)
    {
        auto options = Quick();
        options.forcedResult = forced;
        options.placements = {"inter_a", "reward_a", "banner_a"};
        // The network has to be in place before the manager's first frame, which registers with
        // it. The ids are likewise set before that frame.
        network = &UseNetwork(options);
        AdManager& m = scene.CreateGameObject("AdManager").AddComponent<AdManager>();
        Configure(m);
        m.interstitialFrequency = frequency;
        Frames(1); // first frame: registers and initialises the network
        // Waiting for both placements keeps a later request from meeting an advert that is still
        // loading. ASSERT is not possible here, as the function returns a value.
        EXPECT_TRUE(FramesUntil([&] { return network->IsReady("inter_a") && network->IsReady("reward_a"); }));
        return m;
    }
};

} // namespace

TEST(AdManager, WhatEachResultPays)
{
    enum Pays
    {
        Nothing,
        Callback
    };
    struct Case
    {
        AdShowResult result;
        const char* placement;
        Pays pays;
        bool warns;
    };
    // The rules behind the rows: a rewarded placement pays only when finished, while an
    // interstitial pays on all three results because a screen is waiting to go on. The ids of both
    // platforms count, case matters ("Reward_a" pays nothing), and a failure warns even for an
    // unknown placement.
    const Case cases[] = {
        {AdShowResult::Finished, "reward_a", Callback, false},
        {AdShowResult::Finished, "reward_i", Callback, false},
        {AdShowResult::Finished, "inter_a", Callback, false},
        {AdShowResult::Finished, "inter_i", Callback, false},
        {AdShowResult::Finished, "Reward_a", Nothing, false},
        {AdShowResult::Skipped, "reward_a", Nothing, false},
        {AdShowResult::Skipped, "inter_a", Callback, false},
        {AdShowResult::Skipped, "elsewhere", Nothing, false},
        {AdShowResult::Failed, "reward_a", Nothing, true},
        {AdShowResult::Failed, "inter_i", Callback, true},
        {AdShowResult::Failed, "elsewhere", Nothing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::ToString(c.result)) + " " + c.placement);
        AdFixture f;
        AdManager& m = f.scene.CreateGameObject("AdManager").AddComponent<AdManager>();
        Configure(m);
        int watched = 0;
        auto sub = AdManager::onRewardVideoWatched.Subscribe([&] {
            f.journal.entries.push_back("watched");
            ++watched;
        });
        m.rewardVideoWatchedCallback = f.journal.Event("paid");
        servicetest::LogCapture log;
        int logHook = engine::Log::AddListener([&](engine::LogLevel, std::string_view, std::string_view) {
            f.journal.entries.push_back("warning");
        });

        m.OnAdsDidFinish(c.placement, c.result);
        // The hook refers to this turn's fixture, so it is removed before the fixture goes.
        engine::Log::RemoveListener(logHook);

        std::vector<std::string> expected;
        // The order matters too: a failed "inter_i" must give watched, paid, warning, and a failed
        // "elsewhere" only the warning.
        if (c.pays == Callback) expected = {"watched", "paid"};
        if (c.warns) expected.push_back("warning");
        EXPECT_EQ(f.journal.entries, expected);
        EXPECT_EQ(log.Count("The ad did not finish due to an error."), c.warns ? 1 : 0);
        EXPECT_TRUE(m.rewardVideoWatchedCallback.has_value()) << "the callback stays set after it ran";
    }
}

TEST(AdManager, RewardedVideoPaysOnALaterFrameOnlyWhenWatchedToTheEnd)
{
    for (AdShowResult forced : {AdShowResult::Finished, AdShowResult::Skipped, AdShowResult::Failed}) {
        SCOPED_TRACE(engine::ToString(forced));
        AdFixture f;
        AdManager& m = f.Manager(forced);
        m.ShowRewardedVideo(f.journal.Event("reward"));
        // Nothing may be paid inside the requesting call, whatever the result will be.
        EXPECT_TRUE(f.journal.entries.empty());
        f.FramesUntil([&] { return !f.network->IsShowing() && f.network->IsReady("reward_a"); });
        // Two more frames give a late callback its chance, so that a count of 0 for a skipped or
        // failed video means something.
        f.Frames(2);
        EXPECT_EQ(f.journal.Count("reward"), forced == AdShowResult::Finished ? 1 : 0);
    }
}

TEST(AdManager, EveryInterstitialRequestLetsTheWaitingScreenGoOn)
{
    struct Case
    {
        int frequency;
        int requests;
        int shown; // adverts that appeared
    };
    // With frequency 2 the first request only raises the counter and goes on without an advert;
    // the second shows one. Frequency 0 behaves like 1: every request shows an advert.
    for (auto [frequency, requests, shown] : {Case{0, 2, 2}, Case{1, 2, 2}, Case{2, 1, 0}, Case{2, 2, 1}}) {
        SCOPED_TRACE("frequency " + std::to_string(frequency) + ", " + std::to_string(requests) +
                     " requests");
        AdFixture f;
        AdManager& m = f.Manager(AdShowResult::Skipped, frequency);
        int adverts = 0;
        for (int i = 0; i < requests; ++i) {
            m.ShowInterstitialAd(f.journal.Event("continue"));
            // Read straight after the request, before a frame can end the advert; the bool adds 0
            // or 1.
            adverts += f.network->IsShowing();
            ASSERT_TRUE(f.FramesUntil([&] { return f.journal.Count("continue") == i + 1; }))
                << "request " << i + 1 << " never continued";
            // The placement must have loaded again, or the next request could go without an advert
            // for the wrong reason.
            ASSERT_TRUE(f.FramesUntil([&] { return f.network->IsReady("inter_a"); }));
        }
        EXPECT_EQ(adverts, shown);
        // One request at frequency 2 leaves the counter at 1; in the other rows the last request
        // showed an advert and the counter is back at 0.
        EXPECT_EQ(m.counter, requests < frequency ? requests : 0);
    }
}

TEST(AdManager, NoInterstitialWithoutTheNetworkOrWhileDisabledButTheScreenStillGoesOn)
{
    // Manager() has already waited for a loaded interstitial and uses frequency 1, so only the
    // disabled state or the other network can hold the advert back.
    for (bool disabled : {true, false}) {
        AdFixture f;
        AdManager& m = f.Manager();
        if (disabled)
            m.SetEnabled(false);
        else
            m.adNetwork = AdNetwork::OtherNetwork;
        m.ShowInterstitialAd(f.journal.Event("continue"));
        EXPECT_FALSE(f.network->IsShowing());
        // No frame runs after the request, so the callback must have run within ShowInterstitialAd
        // itself.
        EXPECT_EQ(f.journal.Count("continue"), 1) << (disabled ? "disabled" : "other network");
    }
}

TEST(AdManager, ASecondManagerRemovesItsOwnSceneObject)
{
    struct Case
    {
        const char* when;
        bool duringBuild;
    };
    for (auto [when, duringBuild] :
         {Case{"created with the scene", true}, Case{"created during a frame", false}}) {
        SCOPED_TRACE(when);
        AdFixture f;
        f.UseNetwork();
        AdManager* first = nullptr;
        if (duringBuild) {
            f.scene.BeginBuild();
            first = &f.scene.CreateGameObject("Ads").AddComponent<AdManager>();
            f.scene.CreateGameObject("Ads 2").AddComponent<AdManager>();
            f.scene.EndBuild();
        } else {
            first = &f.scene.CreateGameObject("Ads").AddComponent<AdManager>();
            f.Frames(1);
            // Creates the second manager from inside an Update, so the duplicate turns up while a
            // frame is under way.
            struct Spawner : engine::ComponentOf<Spawner>
            {
                void Update() override
                {
                    // Without this guard a new "Ads 2" would appear every frame and the check that
                    // it is gone could not hold.
                    if (done) return;
                    done = true;
                    gameObject().scene()->CreateGameObject("Ads 2").AddComponent<AdManager>();
                }
                bool done = false;
            };
            f.scene.CreateGameObject("spawner").AddComponent<Spawner>();
        }
        // The first frame lets the spawner run; the second leaves time for the duplicate to be
        // removed.
        f.Frames(2);
        EXPECT_EQ(AdManager::instance.get(), first);
        EXPECT_NE(f.scene.Find("Ads"), nullptr);
        EXPECT_EQ(f.scene.Find("Ads 2"), nullptr);
        EXPECT_EQ(f.scene.FindObjectsOfType<AdManager>().size(), 1u);
    }
}

TEST(AdManager, AfterAReloadTheNewManagerTakesTheSlot)
{
    AdFixture f;
    f.UseNetwork();
    f.scene.CreateGameObject("Ads").AddComponent<AdManager>();
    f.Frames(1);
    // Takes the first manager away while the static slot stays. The next one must not mistake the
    // old entry for a living manager and remove itself.
    f.scene.Clear();
    AdManager& next = f.scene.CreateGameObject("Ads").AddComponent<AdManager>();
    f.Frames(1);
    EXPECT_EQ(AdManager::instance.get(), &next);
    EXPECT_NE(f.scene.Find("Ads"), nullptr);
}

TEST(AdManager, TheBannerAppearsOnceItsPlacementIsReady)
{
    for (auto position : {CustomBannerPosition::BOTTOM, CustomBannerPosition::TOP}) {
        AdFixture f;
        auto options = servicetest::ServicesFixture::Quick();
        auto& network = f.UseNetwork(options);
        AdManager& m = f.scene.CreateGameObject("Ads").AddComponent<AdManager>();
        Configure(m);
        m.enableBanner = true;
        m.bannerPosition = position;
        // No frame has run yet, so this wait covers registering, initialising and loading as well
        // as showing the banner.
        ASSERT_TRUE(f.FramesUntil([&] { return network.IsBannerShown(); }));
        EXPECT_EQ(network.bannerPlacement(), "banner_a");
        EXPECT_EQ(network.bannerPosition(), position == CustomBannerPosition::TOP
                                                ? engine::AdBannerPosition::TopCenter
                                                : engine::AdBannerPosition::BottomCenter);
    }
}

TEST(RewardVideoButton, AClickAsksForAVideoAndTheRewardFollowsIt)
{
    AdFixture f;
    // The returned manager is not handed to the button, which has to reach it by itself.
    f.Manager(AdShowResult::Finished);
    engine::GameObject& go = f.scene.CreateGameObject("FreeCoins");
    engine::Button& button = go.AddComponent<engine::Button>();
    RewardVideoButton& reward = go.AddComponent<RewardVideoButton>();
    reward.rewardVideoWatchedEvent = f.journal.Event("coins");
    // No frame runs between adding the components and the press, so the click must already be
    // connected by then.
    ASSERT_TRUE(button.Press());
    EXPECT_TRUE(f.network->IsShowing());
    // The advert is on screen but not finished, so the reward must still be outstanding.
    EXPECT_EQ(f.journal.Count("coins"), 0);
    ASSERT_TRUE(f.FramesUntil([&] { return f.journal.Count("coins") == 1; }));
}
