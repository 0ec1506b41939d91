/*
 * Drives coroutines on a component frame by frame and reads a log of strings to see when each one
 * resumed. A started routine runs at once up to its first wait, and the scene's frames then resume
 * it when its wait is over. The tests cover game time, real time, end of frame, fixed steps and
 * nested routines. They also check that a routine does not outlive its object, a deactivation or a
 * stop request.
 */
#include "engine/core/scene.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Runner : ComponentOf<Runner>
{
    std::vector<std::string> log;
    Routine Steps()
    {
        log.push_back("begin");
        co_await Wait(0.5f);
        log.push_back("after-wait@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        log.push_back("next@" + std::to_string(Time::frameCount()));
        // Awaiting another routine holds this one until the inner one has finished, its waits
        // included.
        co_await Inner();
        log.push_back("after-inner");
    }
    Routine Inner()
    {
        log.push_back("inner");
        co_await WaitRealtime(0.1f);
        log.push_back("inner-done");
    }
    Routine Realtime(float s)
    {
        co_await WaitRealtime(s);
        log.push_back("real");
    }
    Routine GameTime(float s)
    {
        co_await Wait(s);
        log.push_back("game");
    }
    // Has no end of its own, so if it disappears from the scene's count something outside must
    // have stopped it.
    Routine Forever()
    {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
    Routine EndOfFrameThenFixed()
    {
        co_await EndOfFrame();
        log.push_back("eof@" + std::to_string(Time::frameCount()));
        co_await FixedStep();
        log.push_back("fixed");
    }
};

Runner& MakeRunner(enginetest::SceneFixture& f)
{
    auto& r = f.scene.CreateGameObject("runner").AddComponent<Runner>();
    // This frame brings the frame count to 1, which is why a wait of 30 more frames is logged at
    // frame 31.
    f.Frames(1);
    return r;
}

} // namespace

TEST(Routine, RunsSynchronouslyToItsFirstWaitThenResumesOnTime)
{
    enginetest::SceneFixture f;
    Runner& r = MakeRunner(f);
    r.StartRoutine(r.Steps());
    ASSERT_EQ(r.log, std::vector<std::string>{"begin"});
    f.Frames(29); // 29/60 s < 0.5 s
    EXPECT_EQ(r.log.size(), 1u);
    f.Frames(1); // frame 31: game time 0.5 s
    ASSERT_EQ(r.log.size(), 2u);
    EXPECT_EQ(r.log[1], "after-wait@31");
    f.Frames(1);
    EXPECT_EQ(r.log[2], "next@32");
    // Inner starts in the same resume that logged "next", because awaiting it costs no extra
    // frame.
    EXPECT_EQ(r.log[3], "inner");
    // Inner waits 0.1 s, about six frames; ten leave a margin.
    f.Frames(10);
    EXPECT_EQ(r.log.back(), "after-inner");
    EXPECT_EQ(f.scene.routines().count(), 0u);
}

TEST(Routine, RealTimeWaitIgnoresTimeScaleGameTimeWaitDoesNot)
{
    enginetest::SceneFixture f;
    Runner& r = MakeRunner(f);
    Time::SetTimeScale(0.0f);
    r.StartRoutine(r.Realtime(0.2f));
    r.StartRoutine(r.GameTime(0.2f));
    // 20 frames are 0.333 s of real time, past the 0.2 s wait, while game time stands still at
    // scale 0.
    f.Frames(20);
    EXPECT_EQ(r.log, std::vector<std::string>{"real"});
    Time::SetTimeScale(1.0f);
    f.Frames(20);
    EXPECT_EQ(r.log, (std::vector<std::string>{"real", "game"}));
}

TEST(Routine, StopsWithItsObjectOnDeactivationAndOnRequest)
{
    struct Case
    {
        const char* name;
        void (*stop)(Runner&);
    };
    const Case cases[] = {
        {"destroy", [](Runner& r) { Scene::Current()->Destroy(&r.gameObject()); }},
        {"deactivate", [](Runner& r) { r.gameObject().SetActive(false); }},
        {"stop-all", [](Runner& r) { r.StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        enginetest::SceneFixture f;
        Runner& r = MakeRunner(f);
        r.StartRoutine(r.Forever());
        f.Frames(3);
        // Starting only reaches the first wait and logs nothing, so three frames give three ticks.
        EXPECT_EQ(r.log.size(), 3u) << c.name;
        c.stop(r);
        f.Frames(3);
        EXPECT_EQ(f.scene.routines().count(), 0u) << c.name;
        // After "destroy" the runner no longer exists and r dangles, so its log may be read only
        // in the other two cases.
        if (std::string(c.name) != "destroy") { EXPECT_EQ(r.log.size(), 3u) << c.name; }
    }
}

TEST(Routine, EndOfFrameAndFixedStep)
{
    enginetest::SceneFixture f;
    Runner& r = MakeRunner(f);
    r.StartRoutine(r.EndOfFrameThenFixed());
    f.scene.Frame(0.01f); // no fixed step yet in this frame (accumulated 0.01 + leftover)
    ASSERT_FALSE(r.log.empty());
    EXPECT_EQ(r.log[0], "eof@" + std::to_string(Time::frameCount()));
    f.Frames(3, 0.02f);
    EXPECT_EQ(r.log.back(), "fixed");
}

TEST(Routine, InactiveObjectCannotStartRoutines)
{
    enginetest::SceneFixture f;
    Runner& r = MakeRunner(f);
    r.gameObject().SetActive(false);
    // An id of 0 means that no routine was started.
    EXPECT_EQ(r.StartRoutine(r.Forever()), 0u);
    EXPECT_EQ(f.scene.routines().count(), 0u);
}
