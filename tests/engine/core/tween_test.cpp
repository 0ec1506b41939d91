/*
 * Checks the easing curves and then the tweens that use them, by running a scene for a counted
 * number of frames and comparing positions and callback counts. Tweens are created by free
 * functions, configured by chained calls, and advanced by the scene's frames, which also drop them
 * when they finish or their target dies. Frames last 1/60 s, so 30 frames are half a second.
 * Checks at an end point usually run a few frames too many, to keep rounding out of the result.
 */
#include "engine/core/scene.h"
#include "engine/test_support.h"
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne)
{
    // InOutBounce is taken as the last curve; one added after it in the enum would not be covered
    // by this loop.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f) << e;
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f) << e;
    }
    // At the half-way point OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InCubic gives 0.5 cubed, 0.125.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
}

TEST(Tween, MovesToTheEndAndCallsComplete)
{
    enginetest::SceneFixture f;
    auto& go = f.scene.CreateGameObject("door");
    go.transform().SetLocalPosition({0, 2, 0});
    int completed = 0;
    TweenLocalY(go.transform(), -1.3f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    f.Frames(30);
    // The way from 2 to -1.3 is 3.3 long, so half of it leaves y at 0.35.
    EXPECT_NEAR(go.transform().localPosition().y, 2.0f - 3.3f * 0.5f, 1e-4f);
    f.Frames(31);
    EXPECT_FLOAT_EQ(go.transform().localPosition().y, -1.3f);
    EXPECT_EQ(completed, 1);
    // Further frames must not fire the callback of a finished tween again.
    f.Frames(10);
    EXPECT_EQ(completed, 1);
}

TEST(Tween, YoyoLoopsSwingBackAndForth)
{
    enginetest::SceneFixture f;
    auto& needle = f.scene.CreateGameObject("needle");
    // A loop count of -1 repeats without end, which is why the tween is still active after the 600
    // frames below.
    TweenLocalX(needle.transform(), 250.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    f.Frames(60); // at the far end
    EXPECT_NEAR(needle.transform().localPosition().x, 250.0f, 1e-2f);
    f.Frames(30); // half way back
    EXPECT_NEAR(needle.transform().localPosition().x, 125.0f, 1e-2f);
    f.Frames(30); // home
    EXPECT_NEAR(needle.transform().localPosition().x, 0.0f, 1e-2f);
    f.Frames(600);
    EXPECT_EQ(f.scene.tweens().activeCount(), 1u);

    // Two yoyo loops end where they began, restart loops end at the end value.
    auto& a = f.scene.CreateGameObject("a");
    auto& b = f.scene.CreateGameObject("b");
    TweenLocalZ(a.transform(), 4.0f, 0.5f).SetLoops(2, LoopType::Yoyo);
    TweenLocalZ(b.transform(), 4.0f, 0.5f).SetLoops(2, LoopType::Restart);
    // Two loops of 0.5 s last 1 s, and 70 frames are about 1.17 s, so both tweens are finished.
    f.Frames(70);
    EXPECT_FLOAT_EQ(a.transform().localPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(b.transform().localPosition().z, 4.0f);
}

TEST(Tween, KillWithAndWithoutCompleting)
{
    enginetest::SceneFixture f;
    auto& go = f.scene.CreateGameObject("needle");
    int completed = 0;
    TweenLocalX(go.transform(), 10.0f, 1.0f).OnComplete([&] { ++completed; });
    f.Frames(30);
    float mid = go.transform().localPosition().x;
    EXPECT_EQ(KillTweens(go.transform()), 1);
    // Enough frames for the tween to have finished had it still been alive; x must stay where the
    // kill left it.
    f.Frames(60);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, mid);
    EXPECT_EQ(completed, 0);

    TweenLocalX(go.transform(), 20.0f, 1.0f).OnComplete([&] { ++completed; });
    f.Frames(2);
    // Passing true moves the target to the end value and fires the callback. The count of 1
    // belongs to this second tween, as the first was killed without completing.
    KillTweens(go.transform(), true);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 20.0f);
    EXPECT_EQ(completed, 1);
}

TEST(Tween, DiesWithItsTarget)
{
    enginetest::SceneFixture f;
    auto& go = f.scene.CreateGameObject("coin");
    int completed = 0;
    TweenScale(go.transform(), 0.0f, 1.0f).OnComplete([&] { ++completed; });
    f.Frames(5);
    f.scene.Destroy(&go);
    // The object is gone after this, so go must not be used; only the counter and the scene's
    // tween count are looked at.
    f.Frames(90);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(f.scene.tweens().activeCount(), 0u);
}

TEST(Tween, SequenceRunsItemsInOrderWithCallbacks)
{
    enginetest::SceneFixture f;
    auto& coin = f.scene.CreateGameObject("coin");
    std::vector<std::string> events;
    Sequence seq;
    seq.Append(TweenMove(coin.transform(), {1, 0, 0}, 0.5f).SetEase(Ease::OutCubic))
        .AppendCallback([&] { events.push_back("mid@" + std::to_string(coin.transform().position().x)); })
        .Append(TweenMove(coin.transform(), {1, 5, 0}, 0.5f).SetEase(Ease::InCubic))
        .AppendCallback([&] { events.push_back("end"); })
        .OnComplete([&] { events.push_back("complete"); });
    // At 0.75 s the first move is over and the second is half done: InCubic gives 0.125 of 5, so y
    // is near 0.625 and only the first callback has run.
    f.Frames(45);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "mid@" + std::to_string(1.0f));
    EXPECT_GT(coin.transform().position().y, 0.0f);
    f.Frames(20);
    EXPECT_EQ(events, (std::vector<std::string>{"mid@" + std::to_string(1.0f), "end", "complete"}));
    EXPECT_FLOAT_EQ(coin.transform().position().y, 5.0f);
}

TEST(Tween, RealtimeDelayedCallIgnoresTimeScale)
{
    enginetest::SceneFixture f;
    int realCalls = 0, gameCalls = 0;
    Time::SetTimeScale(0.0f);
    DelayedCall(0.3f, [&] { ++realCalls; });
    // The last argument, false, makes this call count game time; the one above leaves it out and
    // counts real time.
    DelayedCall(
        0.3f, [&] { ++gameCalls; }, false);
    // 17 frames are 0.283 s, just short of the 0.3 s delay, and two more make 0.317 s.
    f.Frames(17);
    EXPECT_EQ(realCalls, 0);
    f.Frames(2);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
    Time::SetTimeScale(1.0f);
    // These 20 frames are 0.333 s of game time. The call needs them because the 19 frames at scale
    // 0 added nothing to its delay.
    f.Frames(20);
    EXPECT_EQ(gameCalls, 1);
}

TEST(Tween, DelayPostponesTheStartValue)
{
    enginetest::SceneFixture f;
    auto& go = f.scene.CreateGameObject("text");
    TweenLocalX(go.transform(), 10.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    f.Frames(15);
    go.transform().SetLocalPosition({5, 0, 0}); // moved before the tween starts: it starts from here
    f.Frames(30);
    // At 0.75 s the tween is 0.25 s into its 0.5 s, half way from 5 to 10. Had it started from the
    // x of 0 at creation, it would be near 5. One frame moves x by about 0.17, so the tolerance
    // allows for one frame of difference.
    EXPECT_NEAR(go.transform().localPosition().x, 7.5f, 0.2f);
    f.Frames(30);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 10.0f);
}
