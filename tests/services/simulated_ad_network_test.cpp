/*
 * Drives the simulated ad network frame by frame through initialising, loading, showing and
 * closing. Show only starts an advert; its result reaches the listener on a later frame, so the
 * tests queue a tap, run frames and then look at what the recorder collected. While an advert is
 * up the time scale is 0 and touches are kept from the game, and both must return to their former
 * state afterwards. The tests also cover shows that can't happen, a cleared scene and the banner.
 */
#include "service_test_support.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <optional>

using engine::AdShowResult;

namespace {

// Keeps the callbacks in the order they arrive, so tests can check both what was reported and how
// often.
struct Recorder : engine::AdListener
{
    std::vector<std::string> ready, errors, started;
    std::vector<std::pair<std::string, AdShowResult>> finished;
    void OnAdsReady(const std::string& p) override { ready.push_back(p); }
    void OnAdsDidError(const std::string& m) override { errors.push_back(m); }
    void OnAdsDidStart(const std::string& p) override { started.push_back(p); }
    void OnAdsDidFinish(const std::string& p, AdShowResult r) override { finished.emplace_back(p, r); }
};

// Records what game code sees of the pointer each frame.
class PointerWatcher : public engine::ComponentOf<PointerWatcher>
{
public:
    int presses = 0;
    // The bool adds 1 for a frame in which the button goes down and 0 otherwise, so one tap counts
    // once.
    void Update() override { presses += engine::Input::GetMouseButtonDown(0); }
};

// The network is owned by the services, and this pointer to it stays usable until the base
// destructor resets them. Members are destroyed in reverse order and before the base, so the
// subscription goes first, while the recorder and the network still exist.
struct NetworkFixture : servicetest::ServicesFixture
{
    Recorder recorder;
    engine::Subscription subscription;
    engine::SimulatedAdNetwork* network = nullptr;

    // Hides the runtime's own Start, which the base constructor has already run. On return both
    // placements are loaded. It returns void because ASSERT_TRUE needs that.
    void Start(engine::SimulatedAdOptions options = Quick())
    {
        options.placements = {"video", "rewarded"};
        network = &UseNetwork(options);
        subscription = network->AddListener(recorder);
        network->Initialize("1234", true);
        ASSERT_TRUE(FramesUntil([&] { return network->IsReady("video") && network->IsReady("rewarded"); }));
    }
    // Computed from the current screen size on each call, so taps hit the button at any
    // resolution.
    glm::vec2 CloseCentre() const
    {
        return engine::SimulatedAdNetwork::CloseButtonRect({static_cast<float>(engine::Screen::width()),
                                                            static_cast<float>(engine::Screen::height())})
            .center();
    }
};

} // namespace

TEST(SimulatedAdNetwork, PlacementsBecomeReadyOnlyAfterInitialisingAndLoading)
{
    // NetworkFixture::Start is not called here, since it would wait until everything is loaded and
    // skip the stages under test.
    NetworkFixture f;
    auto& network = f.UseNetwork(servicetest::ServicesFixture::Quick());
    Recorder recorder;
    auto sub = network.AddListener(recorder);
    EXPECT_FALSE(network.IsReady("video"));
    network.Initialize("1234", true);
    f.Frames(3); // 0.05 s: still starting
    EXPECT_FALSE(network.IsInitialized());
    ASSERT_TRUE(f.FramesUntil([&] { return network.IsInitialized(); }));
    EXPECT_FALSE(network.IsReady("video")) << "a placement needs its load delay after initialisation";
    // 30 frames are 0.5 s, enough for the load delay of 0.2 s.
    ASSERT_TRUE(f.FramesUntil([&] { return network.IsReady("video"); }, 30));
    // The ready callback gets one more frame to arrive after IsReady turns true.
    f.Frames(1);
    EXPECT_EQ(recorder.ready, std::vector<std::string>{"video"});
}

TEST(SimulatedAdNetwork, AdvertOutcomes)
{
    enum class Close
    {
        Early,
        Countdown
    };
    struct Case
    {
        const char* name;
        // Without a value the outcome depends on how the advert closes; with one, that result is
        // reported however it closes.
        std::optional<AdShowResult> forced;
        Close close;
        AdShowResult expected;
        // False only for the forced failure, which never puts an advert on screen and so leaves
        // the time scale at 1.
        bool shows;
    };
    const Case cases[] = {
        {"closed early", std::nullopt, Close::Early, AdShowResult::Skipped, true},
        {"watched to the end", std::nullopt, Close::Countdown, AdShowResult::Finished, true},
        {"forced skip", AdShowResult::Skipped, Close::Countdown, AdShowResult::Skipped, true},
        {"forced finish", AdShowResult::Finished, Close::Early, AdShowResult::Finished, true},
        {"forced failure", AdShowResult::Failed, Close::Countdown, AdShowResult::Failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkFixture f;
        auto options = servicetest::ServicesFixture::Quick();
        options.forcedResult = c.forced;
        f.Start(options);

        f.network->Show("video");
        EXPECT_TRUE(f.recorder.finished.empty()) << "results never arrive inside the show call";
        EXPECT_EQ(f.network->IsShowing(), c.shows);
        EXPECT_EQ(engine::Time::timeScale(), c.shows ? 0.0f : 1.0f);
        if (c.shows) {
            f.Frames(2);
            ASSERT_NE(f.scene.Find("AdOverlay/AdClose"), nullptr);
            EXPECT_NE(f.scene.Find("AdOverlay/AdClose")->GetComponent<engine::Button>(), nullptr);
            EXPECT_EQ(f.recorder.started, std::vector<std::string>{"video"});
            // This only queues the tap; the frames run below deliver it. In the countdown cases
            // nothing is touched and the advert ends by itself after 0.5 s, about 30 frames, well
            // within the limit of 120.
            if (c.close == Close::Early) f.Tap(f.CloseCentre());
        }
        ASSERT_TRUE(f.FramesUntil([&] { return !f.recorder.finished.empty(); }, 120));
        EXPECT_EQ(f.recorder.finished.front(), std::make_pair(std::string("video"), c.expected));
        // A second report for the same show would let a game pay out a reward twice.
        EXPECT_EQ(f.recorder.finished.size(), 1u);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        f.Frames(2);
        EXPECT_EQ(f.scene.Find("AdOverlay"), nullptr);
    }
}

TEST(SimulatedAdNetwork, ShowsThatCannotHappenFailOnALaterFrame)
{
    struct Case
    {
        const char* name;
        bool enabled;
        bool initialise;
        const char* placement;
    };
    for (const Case& c :
         {Case{"switched off", false, true, "video"}, Case{"not initialised", true, false, "video"},
          Case{"nothing loaded yet", true, true, "unheard-of"}}) {
        SCOPED_TRACE(c.name);
        servicetest::ServicesFixture f;
        auto options = servicetest::ServicesFixture::Quick();
        options.enabled = c.enabled;
        auto& network = f.UseNetwork(options);
        Recorder recorder;
        auto sub = network.AddListener(recorder);
        if (c.initialise) {
            network.Initialize("1234", true);
            // Ten frames are about 0.17 s: past the 0.1 s start-up but short of the 0.2 s load
            // delay.
            f.Frames(10); // initialised, but a new placement has not loaded yet
        }
        network.Show(c.placement);
        EXPECT_FALSE(network.IsShowing());
        EXPECT_TRUE(recorder.finished.empty());
        // The failure is delivered on the next frame, through the same callback as any other
        // result.
        f.Frames(1);
        ASSERT_EQ(recorder.finished.size(), 1u);
        EXPECT_EQ(recorder.finished[0].second, AdShowResult::Failed);
        EXPECT_FALSE(recorder.errors.empty());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

TEST(SimulatedAdNetwork, GameStandsStillAndSeesNoTouchWhileAnAdvertIsUp)
{
    NetworkFixture f;
    auto options = servicetest::ServicesFixture::Quick();
    // The 30 frames run below take 0.5 s, which is the whole length of a quick advert, so a longer
    // one is needed to still be up afterwards.
    options.advertSeconds = 2.0f;
    f.Start(options);
    auto& watcher = f.scene.CreateGameObject("watcher").AddComponent<PointerWatcher>();
    // A value other than 1 shows whether the old scale is restored or merely reset to normal.
    engine::Time::SetTimeScale(0.5f);

    f.network->Show("video");
    // Game time must not move at all at scale 0, so the later comparison is exact.
    double gameTime = engine::Time::timeAsDouble();
    f.Tap({100.0f, 100.0f}); // on the advert, away from its close button
    f.Frames(30);
    EXPECT_EQ(watcher.presses, 0);
    EXPECT_EQ(engine::Time::timeAsDouble(), gameTime);
    EXPECT_TRUE(f.network->IsShowing()) << "a touch off the close button does not close the advert";

    f.Tap(f.CloseCentre());
    // The tap needs two frames, one to press and one to release; the third leaves room for the
    // advert to close.
    f.Frames(3);
    EXPECT_FALSE(f.network->IsShowing());
    EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "the time scale from before the advert comes back";
    EXPECT_EQ(watcher.presses, 0) << "the closing touch belongs to the advert";

    f.Tap({100.0f, 100.0f});
    f.Frames(2);
    EXPECT_EQ(watcher.presses, 1) << "after the advert, touches reach the game again";
}

TEST(SimulatedAdNetwork, AnAdvertUpDuringASceneReloadIsRedrawnInTheNewScene)
{
    NetworkFixture f;
    f.Start();
    f.network->Show("rewarded");
    f.Frames(1);
    ASSERT_NE(f.scene.Find("AdOverlay"), nullptr);
    // Clearing removes the overlay objects but not the network's own state, so it has to build
    // them again on the next frame.
    f.scene.Clear();
    EXPECT_EQ(f.scene.Find("AdOverlay"), nullptr);
    f.Frames(1);
    EXPECT_NE(f.scene.Find("AdOverlay"), nullptr);
    EXPECT_TRUE(f.network->IsShowing());
}

TEST(SimulatedAdNetwork, BannerNeedsALoadedPlacementAndFollowsItsPosition)
{
    NetworkFixture f;
    f.Start();
    // "banner" is not among the placements that Start loads, so this first request comes too
    // early.
    f.network->ShowBanner("banner"); // not loaded yet: refused
    f.Frames(1);
    EXPECT_FALSE(f.network->IsBannerShown());
    ASSERT_TRUE(f.FramesUntil([&] { return f.network->IsReady("banner"); }, 60));
    f.network->SetBannerPosition(engine::AdBannerPosition::TopCenter);
    f.network->ShowBanner("banner");
    f.Frames(1);
    EXPECT_TRUE(f.network->IsBannerShown());
    ASSERT_NE(f.scene.Find("AdBanner"), nullptr);
    f.network->HideBanner();
    // Hiding takes effect over the following frames, so the object is looked for only after they
    // have run.
    f.Frames(2);
    EXPECT_EQ(f.scene.Find("AdBanner"), nullptr);
}
