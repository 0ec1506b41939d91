// The finish stairs: counting arrivals per step, settling and lifting, the score index, the haptic
// pulses, the end of the stairs and the victory routine.
#include "crowd_fixture.h"

#include "crowd/stair_steps.h"
#include "engine/automation/trace.h"
#include "progress/player_prefs_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace crowdtest;
using Brackwater::PlayerPrefsManager;

namespace {

constexpr int kSettleFrames = 35; // a little over the 0.5 s settling move

// Soldiers standing at the foot of the stairs. No physics: only the stair moves change them.
struct StairFixture : CrowdFixture
{
    std::vector<engine::Ref<Soldier>> soldiers;

    explicit StairFixture(int count) : CrowdFixture(NoPhysics())
    {
        // The soldiers start 0.3 off the centre line, which lets a test tell a settled soldier,
        // moved to x 0, from a lifted one that keeps its x.
        for (int i = 0; i < count; ++i) soldiers.emplace_back(AddSoldier({0.3f, 0.0f, 0.0f}));
        Frames(1);
        // The state is set after the first frame, once the soldiers have been through their
        // start-up.
        for (auto& s : soldiers) s->soldierState = SoldierState::Complete;
    }
    static CrowdOptions NoPhysics()
    {
        CrowdOptions o;
        o.physics = false;
        return o;
    }

    // Every soldier climbs until it settles, as a stream of runners does: on each step the ones that
    // find room start their half-second settling move, and the ones lifted off a full step reach the
    // next step's trigger a frame or two later, long before the settlers behind them have finished.
    void Climb()
    {
        // Holds the soldiers still on their way up; each pass of the loop narrows it to those
        // lifted off the step.
        std::vector<Soldier*> climbing;
        for (auto& s : soldiers) climbing.push_back(s.get());
        for (int step = 1; step <= StairSteps::kCount && !climbing.empty(); ++step) {
            // The free places are read before the wave enters, since each arrival raises the
            // step's counter. With 13 climbers and 10 places, those at index 10, 11 and 12 are
            // lifted and go on to step 2.
            int room = static_cast<int>(climbing.front()->StepCapacity(step)) -
                       PlayerPrefsManager::GetStairCount(step);
            std::vector<Soldier*> lifted;
            for (size_t i = 0; i < climbing.size(); ++i) {
                climbing[i]->EnterStairStep(step);
                if (static_cast<int>(i) >= room) lifted.push_back(climbing[i]);
            }
            Frames(2);
            climbing = lifted;
        }
        // The last wave has had only two frames so far, so it is given the time to finish its
        // settling move.
        Frames(kSettleFrames);
    }
};

} // namespace

TEST(StairSteps, TableMatchesTheStairs)
{
    const float lifts[] = {2.61f, 5.55f, 8.613f, 11.59f, 14.62f, 17.6f, 20.616f, 23.6f, 26.596f, 29.51f};
    // Steps 1 and 2 both score index 0; from step 3 on the index is the step less two, which makes
    // 8 on step 10.
    const int scores[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    const char* tags[] = {"Bonus",   "Bonus_2", "Bonus_3", "Bonus_4", "Bonus_5",
                          "Bonus_6", "Bonus_7", "Bonus_8", "Bonus_9", "Bonus_10"};
    // Pointers to members name the flag that belongs to each step without needing a LevelManager
    // object.
    bool LevelManager::*flags[] = {&LevelManager::vibration_1, &LevelManager::vibration_2,
                                   &LevelManager::vibration_3, &LevelManager::vibration_4,
                                   &LevelManager::vibration_5, &LevelManager::vibration_6,
                                   &LevelManager::vibration_7, &LevelManager::vibration_8,
                                   &LevelManager::vibration_9, &LevelManager::vibration_10};
    for (int k = 1; k <= 10; ++k) {
        const StairStep* s = StairSteps::Find(k);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->step, k);
        EXPECT_EQ(s->lift, lifts[k - 1]) << k;
        EXPECT_EQ(s->scoreIndex, scores[k - 1]) << k;
        EXPECT_EQ(s->tag, tags[k - 1]) << k;
        // The way back from tag to step is checked too, since a trigger box is known by its tag.
        EXPECT_EQ(ContactTags::StairStep(tags[k - 1]), k);
        EXPECT_TRUE(s->hapticFlag == flags[k - 1]) << k;
    }
    // Numbers just outside 1 to 10 give null, so a caller must check the result before using it.
    EXPECT_EQ(StairSteps::Find(0), nullptr);
    EXPECT_EQ(StairSteps::Find(11), nullptr);
}

TEST(Stairs, TenSettleOnTheFirstStepTheEleventhIsLiftedWithOnePulse)
{
    StairFixture f(12);
    // Eleven of the twelve arrive now; the last is held back to show later what a second lift
    // does.
    for (int i = 0; i < 11; ++i) f.soldiers[i]->Bonus_01();
    f.Frames(kSettleFrames);
    for (int i = 0; i < 10; ++i) {
        Soldier& s = *f.soldiers[i];
        // Settling brings x from 0.3 to 0 and leaves the height alone, while the eleventh soldier
        // below keeps its x and gains height.
        EXPECT_NEAR(s.transform().localPosition().x, 0.0f, 1e-5f) << i;
        EXPECT_NEAR(s.transform().localPosition().y, 0.0f, 1e-5f) << i;
        EXPECT_EQ(s.rig->drag, 100.0f);
        EXPECT_EQ(s.rig->mass, 100.0f);
        EXPECT_TRUE(s.soldierAnimator->animator->GetCurrentAnimatorStateInfo(0).IsName("Salsa"));
        EXPECT_EQ(s.soldierState, SoldierState::Complete) << "a settled soldier keeps running into its riser";
    }
    EXPECT_EQ(f.levels->getStairScore, 0);
    EXPECT_NEAR(f.soldiers[10]->transform().localPosition().y, 2.61f, 1e-5f);
    EXPECT_NEAR(f.soldiers[10]->transform().localPosition().x, 0.3f, 1e-5f) << "a lifted soldier runs on";
    EXPECT_EQ(f.HeavyHaptics(), 1);
    EXPECT_TRUE(f.levels->vibration_1);

    // The twelfth arrival is lifted as well, but vibration_1 is already up and no second pulse
    // follows.
    f.soldiers[11]->Bonus_01();
    f.Frames(2);
    EXPECT_EQ(f.HeavyHaptics(), 1) << "one pulse per step";
    // The counter holds arrivals, not places taken: ten settled and two lifted make 12.
    EXPECT_EQ(PlayerPrefsManager::GetBonusCount(), 12);
}

TEST(Stairs, HapticPulsesNeedTheVibrationSwitch)
{
    StairFixture f(11);
    Brackwater::VibrationButton::state = false;
    for (auto& s : f.soldiers) s->Bonus_01();
    f.Frames(3);
    EXPECT_EQ(f.HeavyHaptics(), 0);
    // The step's flag goes up even with vibration switched off; only the pulse itself is held
    // back.
    EXPECT_TRUE(f.levels->vibration_1);
}

TEST(Stairs, ScoreIndexFollowsTheHighestSettledStepAndCountersKeepTheExcess)
{
    struct Case
    {
        int soldiers;
        int expectedIndex;
        // Each step passes on what exceeds its ten places, so 25 soldiers leave 25, 15 and 5. The
        // last five settle on step 3, whose score index is 1. With 101, one soldier is lifted off
        // step 10 too, and the index becomes 9, one above that step's own 8.
        std::vector<int> counters; // steps 1..10
    };
    const std::vector<Case> cases = {
        {10, 0, {10, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {13, 0, {13, 3, 0, 0, 0, 0, 0, 0, 0, 0}},
        {25, 1, {25, 15, 5, 0, 0, 0, 0, 0, 0, 0}},
        {101, 9, {101, 91, 81, 71, 61, 51, 41, 31, 21, 11}},
    };
    for (const Case& c : cases) {
        // The expected counters hold only if they start from zero, so each case builds its own
        // fixture.
        StairFixture f(c.soldiers);
        f.Climb();
        EXPECT_EQ(f.levels->getStairScore, c.expectedIndex) << c.soldiers << " soldiers";
        for (int step = 1; step <= 10; ++step)
            EXPECT_EQ(PlayerPrefsManager::GetStairCount(step), c.counters[step - 1])
                << c.soldiers << " soldiers, step " << step;
    }
}

TEST(Stairs, SoldierLiftedOffTheTopStepRunsOnTowardsTheFinal)
{
    StairFixture f(101);
    f.Climb();
    // The last soldier is behind the ten settlers in every wave, so it is lifted off all ten
    // steps. Its final height is the top step's lift alone: a lift sets the height and does not
    // add to the one before.
    Soldier& last = *f.soldiers.back();
    EXPECT_NEAR(last.transform().localPosition().y, 29.51f, 1e-4f);
    EXPECT_EQ(last.soldierState, SoldierState::Complete);
    // Leaving the top step does not end the stairs by itself; the state stays None until something
    // else ends them.
    EXPECT_EQ(f.levels->CurrentState(), LevelManager::State::None);
    EXPECT_EQ(f.HeavyHaptics(), 10) << "the first lift off each step";
}

TEST(Stairs, FinalTriggerEndsTheStairsAndLaterStepsAreNotCounted)
{
    CrowdOptions options;
    options.physics = false;
    options.cameraController = true;
    CrowdFixture f(options);
    int completes = 0;
    // The comparison adds 1 for a completion with three stars and 0 for one with another rating.
    engine::Subscription sub = Brackwater::UIManager::setLevelCompleteDelegate.Subscribe(
        [&completes](int stars) { completes += stars == 3; });
    // On stairs beyond the stairs view (z 106.5), as the layouts place them.
    Soldier& winner = f.AddSoldier({0.0f, 5.0f, 160.0f});
    Soldier& late = f.AddSoldier({0.0f, 0.0f, 150.0f});
    f.Frames(1);
    engine::GameObject& finalTrigger =
        f.AddBox("Final", "Bonus_Final", {0.0f, 30.0f, 200.0f}, glm::vec3(1.0f));
    // With physics off no contact would ever be reported, so the test calls the trigger handler
    // itself.
    winner.soldierDetection->OnTriggerEnter(*finalTrigger.GetComponent<engine::Collider>());
    EXPECT_EQ(f.levels->CurrentState(), LevelManager::State::Over);
    EXPECT_EQ(winner.soldierState, SoldierState::Bonus);
    EXPECT_TRUE(winner.soldierAnimator->animator->GetCurrentAnimatorStateInfo(0).IsName("Victory"));
    EXPECT_EQ(f.cameraController->cameraState, CameraController::CameraState::Stair);
    EXPECT_TRUE(f.levels->isStairCamera);

    engine::GameObject& step4 = f.AddBox("Step 4", "Bonus_4", {0.0f, 12.0f, 150.0f}, glm::vec3(1.0f));
    // The stairs are already Over, so this arrival must leave the counter of step 4 at zero.
    late.soldierDetection->OnTriggerEnter(*step4.GetComponent<engine::Collider>());
    EXPECT_EQ(PlayerPrefsManager::GetBonus4Count(), 0);

    // The two waits bracket the delay of the victory routine: nothing at 0.4 s, confetti and
    // completion by 0.6 s.
    f.Seconds(0.4f);
    EXPECT_FALSE(f.levels->isConfetti);
    f.Seconds(0.2f);
    EXPECT_TRUE(f.levels->isConfetti);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(winner.rig->drag, 100.0f);
    EXPECT_TRUE(f.levels->vibration_11);
    // The finish gives one heavy pulse and raises vibration_11, a flag apart from the ten that
    // belong to the steps.
    EXPECT_EQ(f.HeavyHaptics(), 1);
}

TEST(Stairs, SettlingAfterTheCameraSawTheCrowdStopEndsTheStairs)
{
    CrowdOptions options;
    options.physics = false;
    options.cameraController = true;
    CrowdFixture f(options);
    Soldier& s = f.AddSoldier({0.0f, 0.0f, 0.0f});
    f.Frames(1);
    // Set by hand in place of a camera that has seen the crowd stop. From then on a soldier that
    // settles ends the stairs, with no final trigger needed.
    f.cameraController->isLastStair = true;
    s.Bonus_03();
    f.Frames(kSettleFrames);
    // Step 3 carries score index 1, and settling there has stored it.
    EXPECT_EQ(f.levels->getStairScore, 1);
    EXPECT_EQ(s.soldierState, SoldierState::Bonus);
    EXPECT_EQ(f.levels->CurrentState(), LevelManager::State::Over);
    EXPECT_FALSE(f.levels->isStairCamera) << "the camera is already frozen on the last stair";
}

TEST(Stairs, RunningSoldierIsCountedByTheStepTrigger)
{
    CrowdFixture f;
    Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
    // Physics is on in this fixture, so the contact comes from the soldier really running into the
    // box.
    f.AddBox("Step 1", "Bonus", {0.0f, -0.5f, 4.0f}, {8.0f, 2.0f, 0.5f});
    f.Frames(1);
    s.soldierState = SoldierState::Complete;
    f.Seconds(0.5f);
    // The soldier passes through the box over several frames yet is counted once, and the box does
    // not hold it back.
    EXPECT_EQ(PlayerPrefsManager::GetBonusCount(), 1);
    EXPECT_GT(s.transform().position().z, 4.0f);
}

TEST(Stairs, EveryStepContactIsTraced)
{
    char path[] = "/tmp/sandmarch_stair_traceXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        StairFixture f(2);
        // The trace is opened after the fixture has run its first frame, so it holds what the
        // three calls below cause.
        ASSERT_TRUE(engine::Trace::Open(path));
        f.soldiers[0]->Bonus_01();
        f.soldiers[1]->Bonus_01();
        // Each step counts for itself: the second soldier is number 2 on step 1 but number 1 on
        // step 2.
        f.soldiers[1]->Bonus_02();
        engine::Trace::Close();
    }
    std::ifstream in(path);
    std::string line;
    std::vector<nlohmann::json> stairs;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        // The trace can hold events of other kinds, so only the stair lines are kept for the
        // count.
        if (j["ev"] == "stair") stairs.push_back(j);
    }
    std::remove(path);
    ASSERT_EQ(stairs.size(), 3u);
    EXPECT_EQ(stairs[0]["step"], 1);
    EXPECT_EQ(stairs[0]["count"], 1);
    EXPECT_EQ(stairs[1]["count"], 2);
    EXPECT_EQ(stairs[2]["step"], 2);
    EXPECT_EQ(stairs[2]["count"], 1);
}
