// The units' animation wrappers: guarded attacks that are never cut short, random deaths and falls.
#include "crowd_fixture.h"

#include <gtest/gtest.h>

using namespace crowdtest;

namespace {

// Puts the animator on an object of its own, apart from the unit templates, so a wrapper can be
// tested without a soldier or enemy acting on it.
engine::Animator& MakeAnimator(CrowdFixture& f, std::shared_ptr<engine::AnimatorController> controller)
{
    engine::GameObject& go = f.scene.CreateGameObject("Model");
    auto& a = go.AddComponent<engine::Animator>();
    a.controller = std::move(controller);
    return a;
}

// Finds the current state by trying the candidates in order, as the state info is only asked
// whether it matches a name. A state outside the list gives "?", which then shows up in the failed
// comparison.
std::string StateName(const engine::Animator& a, const std::vector<std::string>& names)
{
    auto info = a.GetCurrentAnimatorStateInfo(0);
    for (const auto& n : names)
        if (info.IsName(n)) return n;
    return "?";
}

} // namespace

// Attack may interrupt idle and walking, but must leave a running Attack02 or the Empty state
// alone. The state is read with no frame in between, so the change has to take effect within the
// call.
TEST(SoldierAnimation, AttackIsGuardedByTheRunningClip)
{
    struct Case
    {
        const char* playing;
        const char* after;
    };
    const std::vector<std::string> names = {"idle", "Walking", "Attack01", "Attack02", "Empty"};
    for (auto [playing, after] : {Case{"idle", "Attack01"}, Case{"Walking", "Attack01"},
                                  Case{"Attack02", "Attack02"}, Case{"Empty", "Empty"}}) {
        CrowdFixture f;
        engine::Animator& a = MakeAnimator(f, SoldierController());
        SoldierAnimator& wrapper = a.gameObject().AddComponent<SoldierAnimator>();
        wrapper.animator = &a;
        a.Play(playing);
        wrapper.Attack();
        EXPECT_EQ(StateName(a, names), after) << "while " << playing;
    }
}

TEST(SoldierAnimation, AttackCalledEveryFrameLetsTheClipRunToItsEnd)
{
    CrowdOptions options;
    options.physics = false;
    CrowdFixture f(options);
    engine::Animator& a = MakeAnimator(f, SoldierController());
    SoldierAnimator& wrapper = a.gameObject().AddComponent<SoldierAnimator>();
    wrapper.animator = &a;
    a.Play("idle");
    f.Frames(1);
    wrapper.Attack();
    std::vector<float> times;
    for (int i = 0; i < 60; ++i) {
        // The frame comes first and the call second, so when the clip has ended and the controller
        // has gone to idle, Attack has already restarted it by the time the state is checked.
        f.Frames(1);
        wrapper.Attack();
        ASSERT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Attack01")) << "frame " << i;
        times.push_back(a.GetCurrentAnimatorStateInfo(0).normalizedTime);
    }
    // The 0.7 s clip plays through once (42 frames), then the controller leaves it and the next call
    // starts it again: exactly one restart in a second.
    int restarts = 0, firstRestart = -1;
    // Normalized time rises while the clip plays, so a drop between two neighbouring samples marks
    // a restart.
    for (size_t i = 1; i < times.size(); ++i)
        if (times[i] < times[i - 1]) {
            ++restarts;
            if (firstRestart < 0) firstRestart = static_cast<int>(i);
        }
    EXPECT_EQ(restarts, 1);
    // 0.7 s at 60 frames a second is 42 frames; the tolerance of 2 covers the frame on which the
    // end is noticed.
    EXPECT_NEAR(firstRestart, 42, 2);
}

TEST(SoldierAnimation, NamedStates)
{
    CrowdFixture f;
    engine::Animator& a = MakeAnimator(f, SoldierController());
    SoldierAnimator& w = a.gameObject().AddComponent<SoldierAnimator>();
    w.animator = &a;
    // Pairs each wrapper method with the controller state it must enter, called through a member
    // pointer on one and the same animator.
    struct Case
    {
        void (SoldierAnimator::*call)();
        const char* state;
    };
    for (auto [call, state] :
         {Case{&SoldierAnimator::Idle, "idle"}, Case{&SoldierAnimator::Walk, "Walking"},
          Case{&SoldierAnimator::Die, "DyingBackward"}, Case{&SoldierAnimator::Salsa, "Salsa"},
          Case{&SoldierAnimator::Victory, "Victory"}}) {
        (w.*call)();
        EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName(state)) << state;
    }
    int fall1 = 0, fall2 = 0;
    // Going back to idle after each draw means a call that did nothing would be counted in neither
    // total, and the sum would fall short of 200. An even split gives about 100 each, so the floor
    // of 50 leaves wide room for chance.
    for (int i = 0; i < 200; ++i) {
        w.FallAnimation();
        fall1 += a.GetCurrentAnimatorStateInfo(0).IsName("Fall1");
        fall2 += a.GetCurrentAnimatorStateInfo(0).IsName("Fall2");
        a.Play("idle");
    }
    EXPECT_EQ(fall1 + fall2, 200);
    EXPECT_GT(fall1, 50);
    EXPECT_GT(fall2, 50);
}

TEST(EnemyAnimation, GuardedStatesAndRandomDeaths)
{
    const std::vector<std::string> names = {"idle",      "CombatIdle01", "Attack01", "Death02_A",
                                            "Death03_A", "Death04_A",    "jump",     "Empty"};
    struct Case
    {
        void (EnemyAnimator::*call)();
        const char* playing;
        // "death" is a marker for this table, not a state in the controller; the check below
        // accepts any of the three death states for it.
        const char* after; // "death": one of the three
    };
    // Rows with the same state before and after are the guarded ones: a boss idle must not cut off
    // an attack, a second Die must not switch to another death, and Empty is not left by Salsa or
    // Die.
    const Case cases[] = {
        {&EnemyAnimator::IdleBoss, "idle", "CombatIdle01"},
        {&EnemyAnimator::IdleBoss, "Attack01", "Attack01"},
        {&EnemyAnimator::Walk, "CombatIdle01", "Attack01"},
        {&EnemyAnimator::Salsa, "Empty", "Empty"},
        {&EnemyAnimator::Die, "Attack01", "death"},
        {&EnemyAnimator::Die, "Death03_A", "Death03_A"},
        {&EnemyAnimator::Die, "Empty", "Empty"},
        {&EnemyAnimator::Jump, "idle", "jump"},
    };
    for (const Case& c : cases) {
        // A new fixture for each row, so no state or animator carries over from the row before.
        CrowdFixture f;
        engine::Animator& a = MakeAnimator(f, EnemyController());
        EnemyAnimator& w = a.gameObject().AddComponent<EnemyAnimator>();
        w.animator = &a;
        a.Play(c.playing);
        (w.*c.call)();
        std::string now = StateName(a, names);
        if (std::string(c.after) == "death")
            EXPECT_TRUE(now == "Death02_A" || now == "Death03_A" || now == "Death04_A") << now;
        else
            EXPECT_EQ(now, c.after) << "while " << c.playing;
    }
}

TEST(EnemyAnimation, AllThreeDeathsOccur)
{
    CrowdFixture f;
    engine::Animator& a = MakeAnimator(f, EnemyController());
    EnemyAnimator& w = a.gameObject().AddComponent<EnemyAnimator>();
    w.animator = &a;
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) {
        // Needed before each Die, because a death that is already playing is kept and the draw
        // would not be repeated.
        a.Play("idle");
        w.Die();
        for (const char* d : {"Death02_A", "Death03_A", "Death04_A"})
            if (a.GetCurrentAnimatorStateInfo(0).IsName(d)) ++seen[d];
    }
    // An entry is created only when its state is seen, so a size of 3 means each death occurred at
    // least once. The loop below then asks for more than 60 of 300, where an even split gives
    // about 100.
    ASSERT_EQ(seen.size(), 3u);
    for (auto& [name, n] : seen) EXPECT_GT(n, 60) << name;
}

TEST(EnemyAnimation, MotionFollowsTheSpeed)
{
    CrowdFixture f;
    engine::Animator& a = MakeAnimator(f, EnemyController());
    EnemyAnimator& w = a.gameObject().AddComponent<EnemyAnimator>();
    w.animator = &a;
    struct Case
    {
        float speed;
        float motion;
    };
    // Covers a value inside the range and both ends: 1.5 gives 0.5, while 6 gives 1 and the
    // negative speed gives 0.
    for (auto [speed, motion] : {Case{1.5f, 0.5f}, Case{6.0f, 1.0f}, Case{-2.0f, 0.0f}}) {
        w.ManageAnimation(speed);
        EXPECT_FLOAT_EQ(a.GetFloat("Motion"), motion) << speed;
    }
}
