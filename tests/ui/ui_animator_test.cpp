/*
 * Checks at which moment each part of the level-complete panel appears and when the next button
 * starts to work. The fixture opens the panel in its constructor and notes the time, so each test
 * begins on a running timeline and steps forward to moments counted from that opening. Where the
 * level asks for an interstitial and one is loaded, everything after the coin container is held
 * back until the advert ends.
 */
#include "flow/flow_fixture.h"

#include <gtest/gtest.h>

using Brackwater::UIManager;
using flowtest::FlowFixture;
using flowtest::FlowOptions;

namespace {

struct AnimatorFixture : FlowFixture
{
    double openedAt = 0.0;
    int nextClicks = 0;

    explicit AnimatorFixture(FlowOptions o) : FlowFixture(o)
    {
        Frames(1);
        animator->nextButton->GetComponent<engine::Button>()->onClick.AddListener([this] { ++nextClicks; });
        // Cleared right before the panel opens, so Firework can only find requests made since
        // then.
        haptics().ClearRequests();
        InFrame([] { UIManager::setLevelCompleteDelegate.Invoke(3); });
        openedAt = engine::Time::timeAsDouble();
    }
    // Runs frames until `seconds` have passed since the panel opened.
    void At(double seconds)
    {
        while (engine::Time::timeAsDouble() - openedAt < seconds - 1e-6) Frames(1);
    }
    bool Shown(const engine::Ref<engine::RectTransform>& r) const { return r->gameObject().activeSelf(); }
    bool NextClickable() const { return animator->nextButton->GetComponent<engine::Button>()->IsClickable(); }
    // The firework is recognised by the Success haptic that goes with it, not by anything drawn.
    bool Firework() const
    {
        for (const auto& r : engine::Services::haptics().requests())
            if (r.type == engine::HapticType::Success) return true;
        return false;
    }
};

} // namespace

TEST(UIAnimatorTimeline, WithoutAnInterstitial)
{
    struct Case
    {
        int stored;
        bool loaded;
    };
    // Levels 1 and 2 never ask for one, even when one is loaded.
    for (auto c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        // The stored level counts from zero: 0 and 1 are levels 1 and 2, and 2 is level 3, which
        // would ask for an advert but has none loaded here.
        AnimatorFixture f(FlowOptions{.storedLevel = c.stored});
        if (c.loaded) f.ads->ready.insert("Interstitial_Android");
        auto& a = *f.animator;
        // At stops on the first frame at or after the given time. Checks in pairs such as 0.25 and
        // 0.35 therefore bracket a step, here the coin container, without depending on the exact
        // frame.
        f.At(0.25);
        EXPECT_FALSE(f.Shown(a.getMoneyContainer));
        EXPECT_FALSE(f.Shown(a.nextButton));
        f.At(0.35);
        EXPECT_TRUE(f.Shown(a.getMoneyContainer));
        EXPECT_FALSE(f.Shown(a.levelCompleteTextContainer));
        f.At(0.85);
        EXPECT_TRUE(f.Shown(a.levelCompleteTextContainer)) << "level " << c.stored + 1;
        EXPECT_FALSE(f.Shown(a.luckyContainer));
        f.At(1.35);
        EXPECT_TRUE(f.Shown(a.luckyContainer));
        EXPECT_TRUE(f.Shown(a.doubleButton));
        EXPECT_TRUE(f.Shown(a.nextButton));
        EXPECT_TRUE(a.nextTxt->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(a.nextTxt->color.a, 0.0f) << "the caption is still transparent";
        EXPECT_TRUE(f.Firework()) << "the firework follows the title by 0.5 s";
        EXPECT_FALSE(f.NextClickable());
        // The caption is halfway through its fade here and the button is still blocked. Both are
        // done by 3.4.
        f.At(2.8);
        EXPECT_GT(a.nextTxt->color.a, 0.0f);
        EXPECT_LT(a.nextTxt->color.a, 1.0f);
        EXPECT_FALSE(f.NextClickable());
        f.At(3.4);
        EXPECT_FLOAT_EQ(a.nextTxt->color.a, 1.0f);
        EXPECT_TRUE(f.NextClickable());
        EXPECT_TRUE(f.ads->shown.empty()) << "level " << c.stored + 1;
    }
}

TEST(UIAnimatorTimeline, TheRestWaitsForTheInterstitial)
{
    AnimatorFixture f(FlowOptions{.storedLevel = 2});
    // Loaded after the panel has opened and still shown by 0.85, so readiness is looked up on the
    // timeline and not at the opening.
    f.ads->ready.insert("Interstitial_Android");
    auto& a = *f.animator;
    f.At(0.85);
    ASSERT_EQ(f.ads->showing, "Interstitial_Android");
    f.At(5.0);
    EXPECT_TRUE(f.Shown(a.getMoneyContainer));
    EXPECT_FALSE(f.Shown(a.levelCompleteTextContainer)) << "nothing more before the advert closes";
    EXPECT_FALSE(f.Shown(a.nextButton));
    EXPECT_FALSE(f.Firework());

    f.InFrame([&] { f.ads->Finish(engine::AdShowResult::Finished); });
    EXPECT_TRUE(f.Shown(a.levelCompleteTextContainer));
    // The timeline goes on from the end of the advert at about 5.0: the title at once, the rest
    // 0.5 s later, which 5.6 just covers.
    f.At(5.6);
    EXPECT_TRUE(f.Shown(a.luckyContainer));
    EXPECT_TRUE(f.Firework());
    EXPECT_FALSE(f.NextClickable());
    f.At(8.0);
    EXPECT_TRUE(f.NextClickable());
}

TEST(UIAnimatorTimeline, AnEarlyPressOnNextDoesNothing)
{
    AnimatorFixture f(FlowOptions{});
    auto* next = f.animator->nextButton->GetComponent<engine::Button>();
    // At 2.0 the button has been visible for a while but its caption is still fading in, so the
    // press must be refused and the listener must not run.
    f.At(2.0);
    EXPECT_FALSE(next->Press());
    EXPECT_EQ(f.nextClicks, 0);
    f.At(3.4);
    EXPECT_TRUE(next->Press());
    EXPECT_EQ(f.nextClicks, 1);
}
