/*
 * Checks the Animator's state machine: what Play does to running, unknown and clipless states,
 * when transitions fire, how parameters are stored, and how time and deactivation affect playback.
 * Tests build a controller, spawn animators on it, run frames of 1/60 s and read back state name
 * and normalized time, which is elapsed time divided by clip length. Warnings and errors are
 * counted as differences from a total taken beforehand, since the log's counters run on.
 */
#include "anim_fixture.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

using namespace engine;
using engineanimtest::AnimFixture;
using engineanimtest::Clip;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The states shared by most tests here. "idle" is added first and is therefore the default; the
// attack returns to it at its end, the death state has no way out, and "Empty" has no clip at all.
struct AttackFixture : AnimFixture
{
    AttackFixture()
    {
        controller->AddState("idle", Clip("Idle_Loop", 1.0f, true));
        controller->AddState("Attack01", Clip("2H@Attack01", 0.5f));
        controller->AddState("Death02_A", Clip("MW@Death02", 1.2f));
        controller->AddState("Empty", nullptr);
        controller->AddTransition("Attack01", AnimatorTransition::AtEnd("idle"));
    }
};

} // namespace

TEST(AnimatorPlay, TheRunningStateContinuesInsteadOfRestarting)
{
    AttackFixture f;
    Animator& a = f.Spawn();
    a.Play("Attack01");
    // 20 frames are 0.333 s, or 0.667 of the 0.5 s clip. If Play restarted the running state, the
    // time read after the last call would be 0.
    for (int i = 0; i < 20; ++i) {
        f.Frames(1);
        a.Play("Attack01"); // what a unit does every frame it fights
    }
    AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Attack01"));
    EXPECT_NEAR(info.normalizedTime, 20 * kFrame / 0.5f, 1e-4);

    // Played to its end it leaves for idle; only then does the next request start it again.
    f.Frames(11);
    EXPECT_TRUE(AnimFixture::Is(a, "idle"));
    a.Play("Attack01");
    EXPECT_TRUE(AnimFixture::Is(a, "Attack01"));
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST(AnimatorPlay, TheDefaultStateCountsAsPlayingBeforeTheFirstFrame)
{
    AttackFixture f;
    Animator& a = f.Spawn();
    EXPECT_TRUE(AnimFixture::Is(a, "idle"));
    f.Frames(6);
    // Were the default state not regarded as already playing, this request would start it over and
    // lose the 6 frames, 0.1 of the 1 s clip.
    a.Play("idle");
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 6 * kFrame, 1e-4);
}

TEST(AnimatorPlay, NormalizedTimeJumpsEvenWithinTheRunningState)
{
    AttackFixture f;
    Animator& a = f.Spawn();
    a.Play("Death02_A", 0, 0.5f);
    EXPECT_TRUE(AnimFixture::Is(a, "Death02_A"));
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    f.Frames(6);
    // Six frames have carried the state from 0.5 to about 0.58, and an explicit time takes it back
    // to 0.25. Layer -1 is accepted here just like layer 0.
    a.Play("Death02_A", -1, 0.25f);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    // Passing kKeepTime equals leaving the time out: neither call moves a state that is already
    // running.
    a.Play("Death02_A", 0, Animator::kKeepTime);
    a.Play("Death02_A");
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

TEST(AnimatorPlay, UnknownNamesAndLayersWarnOncePerControllerAndChangeNothing)
{
    AttackFixture f;
    Animator& first = f.Spawn("First");
    Animator& second = f.Spawn("Second");
    first.Play("Attack01");
    int before = Log::WarningCount();
    first.Play("Atack01");
    first.Play("Atack01");
    second.Play("Atack01"); // same controller: already reported
    EXPECT_EQ(Log::WarningCount(), before + 1);
    // Two further problems, an unknown state and a layer that does not exist, add one warning
    // each. The repeated layer request adds none, which makes three in total.
    first.Play("Walking");
    first.Play("Attack01", 1);
    first.Play("Attack01", 1);
    EXPECT_EQ(Log::WarningCount(), before + 3);
    EXPECT_TRUE(AnimFixture::Is(first, "Attack01"));
    EXPECT_TRUE(AnimFixture::Is(second, "idle"));
}

TEST(AnimatorClipInfo, NamesTheCurrentClipOfLayerZero)
{
    struct Case
    {
        const char* state;
        const char* clip;
        float length;
    };
    for (auto [state, clip, length] : {Case{"idle", "Idle_Loop", 1.0f}, Case{"Attack01", "2H@Attack01", 0.5f},
                                       Case{"Death02_A", "MW@Death02", 1.2f}}) {
        AttackFixture f;
        Animator& a = f.Spawn();
        a.Play(state);
        // Read straight after Play with no frame in between, so the clip list must follow the
        // state change at once.
        AnimatorClipInfoList clips = a.GetCurrentAnimatorClipInfo(0);
        ASSERT_EQ(clips.size(), 1u) << state;
        EXPECT_EQ(clips[0].clip->name, clip);
        EXPECT_FLOAT_EQ(clips[0].clip->length, length);
        EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).length, length);
    }
}

TEST(AnimatorClipInfo, IsEmptyWithoutAClipOrAController)
{
    AttackFixture f;
    Animator& a = f.Spawn();
    // A state without a clip can be entered, but it has no clip to report, so the list is empty.
    a.Play("Empty");
    EXPECT_TRUE(a.GetCurrentAnimatorClipInfo(0).empty());

    // With no controller the queries still answer, with an empty list and a state that matches no
    // name. Play warns once for both calls, and the frames that follow add no warning.
    Animator& bare = f.scene.CreateGameObject("Bare").AddComponent<Animator>();
    EXPECT_TRUE(bare.GetCurrentAnimatorClipInfo(0).empty());
    EXPECT_FALSE(bare.GetCurrentAnimatorStateInfo(0).IsName("idle"));
    int before = Log::WarningCount();
    bare.Play("idle");
    bare.Play("idle");
    f.Frames(2);
    EXPECT_EQ(Log::WarningCount(), before + 1);
}

TEST(AnimatorTransitions, ExitAtTheEndOfTheClip)
{
    AttackFixture f;
    Animator& a = f.Spawn();
    a.Play("Attack01");
    f.Frames(29); // 0.483 s of a 0.5 s clip
    EXPECT_TRUE(AnimFixture::Is(a, "Attack01"));
    // 31 frames are 0.517 s, so idle began only about one frame ago and its time must still be
    // below two.
    f.Frames(2);
    AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("idle"));
    EXPECT_LT(info.normalizedTime, 2 * kFrame);
}

TEST(AnimatorTransitions, AConditionedExitWaitsForItsParameter)
{
    AnimFixture f;
    f.controller->AddState("Loot Box Closed", Clip("Closed", 0.25f));
    f.controller->AddState("Loot Box Open", Clip("Open", 0.5f));
    f.controller->AddBool("Unlocked");
    // Both parts must hold: the clip has reached its end and the bool is set. After 30 frames the
    // 0.25 s clip is at normalized time 2, yet the state stays until the bool changes.
    f.controller->AddTransition("Loot Box Closed", AnimatorTransition::AtEnd("Loot Box Open").If("Unlocked"));
    Animator& a = f.Spawn();
    f.Frames(30);
    AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Loot Box Closed"));
    EXPECT_GT(info.normalizedTime, 1.0f); // a finished one-shot keeps counting
    // The end of the clip was passed long ago, so one frame is enough for the transition to be
    // taken.
    a.SetBool("Unlocked", true);
    f.Frames(1);
    EXPECT_TRUE(AnimFixture::Is(a, "Loot Box Open"));
}

TEST(AnimatorTransitions, ParametersDriveTransitionsWithoutExitTime)
{
    AnimFixture f;
    f.controller->AddState("Idle", Clip("Idle", 1.0f, true));
    f.controller->AddState("Run", Clip("Run", 0.5f, true));
    f.controller->AddState("jump", Clip("Jump", 0.4f));
    f.controller->AddState("Wave", Clip("Wave", 1.0f, true));
    f.controller->AddFloat("Motion");
    f.controller->AddTrigger("Jump");
    f.controller->AddInteger("Mood");
    f.controller->AddTransition("Idle", AnimatorTransition::To("Run").Greater("Motion", 0.5f));
    f.controller->AddTransition("Run", AnimatorTransition::To("Idle").Less("Motion", 0.1f));
    f.controller->AddTransition("Idle", AnimatorTransition::To("jump").If("Jump"));
    f.controller->AddTransition("Idle", AnimatorTransition::To("Wave").Equals("Mood", 3));
    f.controller->AddTransition("jump", AnimatorTransition::AtEnd("Idle"));
    Animator& a = f.Spawn();

    struct Step
    {
        float motion;
        const char* expected;
    };
    // Run is entered above 0.5 and left below 0.1, so 0.3 keeps whichever state is current. That
    // is why it expects Idle the first time and Run after 0.8.
    for (auto [motion, expected] :
         {Step{0.3f, "Idle"}, Step{0.8f, "Run"}, Step{0.3f, "Run"}, Step{0.05f, "Idle"}}) {
        a.SetFloat("Motion", motion);
        f.Frames(1);
        EXPECT_TRUE(AnimFixture::Is(a, expected)) << "Motion " << motion;
    }

    // Motion is still 0.05 from the last step, so the trigger is the only thing that can move Idle
    // on.
    a.SetTrigger("Jump");
    f.Frames(1);
    EXPECT_TRUE(AnimFixture::Is(a, "jump"));
    EXPECT_FALSE(a.GetBool("Jump")) << "a trigger is used up by the transition that takes it";
    // 25 frames are 0.417 s, enough to finish the 0.4 s jump and return to Idle. The spent trigger
    // must not start another.
    f.Frames(25);
    EXPECT_TRUE(AnimFixture::Is(a, "Idle"));

    // 2 is next to the wanted 3, which shows that the condition asks for equality and not for a
    // limit.
    a.SetInteger("Mood", 2);
    f.Frames(1);
    EXPECT_TRUE(AnimFixture::Is(a, "Idle"));
    a.SetInteger("Mood", 3);
    f.Frames(1);
    EXPECT_TRUE(AnimFixture::Is(a, "Wave"));
}

TEST(AnimatorParameters, RoundTripAndRejectUnknownOrMismatchedNames)
{
    AnimFixture f;
    f.controller->AddState("idle", Clip("Idle", 1.0f, true));
    f.controller->AddBool("KeyUsed");
    f.controller->AddFloat("Motion", 0.25f);
    f.controller->AddInteger("Count", 4);
    Animator& a = f.Spawn();
    EXPECT_FALSE(a.GetBool("KeyUsed"));
    EXPECT_FLOAT_EQ(a.GetFloat("Motion"), 0.25f);
    EXPECT_EQ(a.GetInteger("Count"), 4);
    a.SetBool("KeyUsed", true);
    a.SetFloat("Motion", 0.75f);
    a.SetInteger("Count", -2);
    EXPECT_TRUE(a.GetBool("KeyUsed"));
    EXPECT_FLOAT_EQ(a.GetFloat("Motion"), 0.75f);
    EXPECT_EQ(a.GetInteger("Count"), -2);

    int before = Log::WarningCount();
    // Names are case-sensitive, so this one is unknown. Setting and reading it share one warning,
    // and the two float writes to a bool share another, which gives two. The rejected writes leave
    // KeyUsed true.
    a.SetBool("Keyused", true);
    EXPECT_FALSE(a.GetBool("Keyused"));
    a.SetFloat("KeyUsed", 3.0f); // a bool, not a float
    EXPECT_TRUE(a.GetBool("KeyUsed"));
    a.SetFloat("KeyUsed", 3.0f);
    EXPECT_EQ(Log::WarningCount(), before + 2);
}

TEST(AnimatorTime, SpeedScalesAndUnscaledTimeIgnoresThePause)
{
    AnimFixture f;
    f.controller->AddState("spin", Clip("Spin", 1.0f, true));
    Animator& fast = f.Spawn("Fast");
    fast.speed = 2.0f;
    Animator& menu = f.Spawn("Menu");
    menu.unscaledTime = true;
    Animator& game = f.Spawn("Game");
    // 15 frames are 0.25 s; at speed 2 that is 0.5 of the 1 s clip.
    f.Frames(15);
    EXPECT_NEAR(fast.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4);
    // A time scale of 0 stops scaled time. Over the next 15 frames the game animator stays at
    // 0.25, while the one on unscaled time goes on to 0.5.
    Time::SetTimeScale(0.0f);
    f.Frames(15);
    EXPECT_NEAR(game.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4);
    EXPECT_NEAR(menu.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4);
}

TEST(AnimatorLifecycle, DeactivationReturnsToTheDefaultStateUnlessToldToKeepIt)
{
    for (bool keep : {false, true}) {
        AttackFixture f;
        f.controller->AddBool("KeyUsed");
        Animator& a = f.Spawn();
        a.keepStateOnDisable = keep;
        f.Frames(1);
        // Neither the death state nor the set bool is a default, so a reset shows in both. The
        // state has no exit, so it cannot have left by itself.
        a.Play("Death02_A");
        a.SetBool("KeyUsed", true);
        a.gameObject().SetActive(false);
        f.Frames(3);
        a.gameObject().SetActive(true);
        // Checked right after reactivation, before another frame runs, so the reset or the kept
        // state must already be visible.
        EXPECT_EQ(AnimFixture::Is(a, "Death02_A"), keep) << "keep " << keep;
        EXPECT_EQ(a.GetBool("KeyUsed"), keep);
    }
}

TEST(AnimatorController, RejectsDuplicatesAndTransitionsFromUnknownStates)
{
    AnimatorController c("Dup");
    EXPECT_EQ(c.AddState("idle", Clip("A", 1.0f)), 0);
    int errors = Log::ErrorCount();
    // A repeated name gives back the index of the existing state, 0, and leaves its first clip in
    // place.
    EXPECT_EQ(c.AddState("idle", Clip("B", 1.0f)), 0);
    EXPECT_EQ(c.state(0).clip->name, "A");
    EXPECT_FALSE(c.AddTransition("nowhere", AnimatorTransition::AtEnd("idle")));
    c.AddBool("x");
    c.AddFloat("x");
    // One error each for the repeated state, the unknown source state and the repeated parameter.
    // The parameter keeps its first type, Bool.
    EXPECT_EQ(Log::ErrorCount(), errors + 3);
    EXPECT_EQ(c.parameters().size(), 1u);
    EXPECT_EQ(c.parameters()[0].type, AnimatorParameterType::Bool);
}
