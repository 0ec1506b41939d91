// The soldier's state machine and movement: the camera limit, walking and pursuit, steering at
// walls, damage, the completion run and its delay, the boss fight, recruits and the model setup.
#include "crowd_fixture.h"

#include "engine/prefs/prefs.h"
#include "progress/player_prefs_manager.h"

#include <gtest/gtest.h>

using namespace crowdtest;

namespace {

// One frame at 60 frames per second, used to predict how far a soldier turns per frame and to wait
// for a single frame.
constexpr float kDt = 1.0f / 60.0f;

// Physics no longer moves a kinematic body, but the soldier's own code still runs and can set its
// velocity. Tests use this to keep a soldier in place while they watch its decisions.
void MakeKinematic(Soldier& s) { s.GetComponent<engine::Rigidbody>()->isKinematic = true; }

} // namespace

TEST(SoldierMovement, BehindTheCameraByExactlyTenSurvivesFartherIsRemovedSilently)
{
    struct Case
    {
        float behind;
        bool survives;
    };
    // The camera stands at z 5, so the soldiers start at z -5, -5.01 and -20. The limit itself
    // still belongs to the surviving side.
    for (auto [behind, survives] : {Case{10.0f, true}, Case{10.01f, false}, Case{25.0f, false}}) {
        CrowdOptions options;
        options.cameraPosition = {0.0f, 10.0f, 5.0f};
        CrowdFixture f(options);
        int& died = f.Count(f.soldierDied);
        Soldier& s = f.AddSoldier({0.0f, -0.5f, 5.0f - behind});
        // Taken before the frame, because the soldier may be gone after it and `s` would then be
        // unusable.
        engine::Ref<engine::GameObject> splash = s.splashParticles;
        engine::Ref<Soldier> soldier(s);
        f.Frames(1);
        EXPECT_EQ(static_cast<bool>(soldier), survives) << behind << " behind";
        EXPECT_EQ(died, 0) << "removal behind the camera is silent";
        // The splash went with the soldier instead of being released into the world.
        EXPECT_EQ(static_cast<bool>(splash), survives);
    }
}

TEST(SoldierMovement, WalksFreelyUnlessAnEnemyIsWithinFifty)
{
    struct Case
    {
        float enemyDistance;
        bool pursues;
    };
    // The two distances lie on either side of the detection radius of 50.
    for (auto [distance, pursues] : {Case{49.0f, true}, Case{51.0f, false}}) {
        CrowdFixture f;
        Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
        Enemy& e = f.AddEnemy({0.0f, -0.5f, distance});
        f.Frames(1); // no physics step in a first frame of 1/60 s: the velocity is the one code set
        glm::vec3 v = s.rig->velocity();
        if (pursues) {
            EXPECT_TRUE(s.currentTarget == &e.transform());
            // One blend step from rest towards 5 units per second straight at the enemy.
            EXPECT_NEAR(v.z, 0.3f * s.forwardForce, 1e-4f);
        } else {
            EXPECT_FALSE(s.currentTarget);
            // Free walking sets the full forward speed at once. Pursuit blends towards its
            // velocity, so its first frame reaches just 0.3 of it.
            EXPECT_NEAR(v.z, s.forwardForce, 1e-4f);
        }
        EXPECT_NEAR(v.x, 0.0f, 1e-5f);
        EXPECT_EQ(s.soldierState, SoldierState::Running);
    }
}

TEST(SoldierMovement, PursuitSkipsTheLookAheadRays)
{
    CrowdFixture f;
    Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
    // Without this the soldier would be pushed about by the walls or leave them behind, and the
    // rays would no longer have anything to hit.
    MakeKinematic(s);
    // Walls ahead and behind would make a free walker turn.
    f.AddWall({0.0f, -0.5f, 0.45f}, {6.0f, 2.0f, 0.1f});
    f.AddWall({0.0f, -0.5f, -1.0f}, {6.0f, 2.0f, 0.1f});
    Enemy& e = f.AddEnemy({0.0f, -0.5f, 30.0f});
    f.Frames(10);
    EXPECT_TRUE(s.currentTarget == &e.transform());
    // An exact zero is right here: a pursuing soldier does not touch the angle, whereas a blocked
    // walker adds to it frame by frame.
    EXPECT_EQ(s.lookAngle, 0.0f);
}

TEST(SoldierMovement, BlockedSoldierKeepsItsVelocityTurnsAndSnapsBackWhenNothingIsBehind)
{
    CrowdFixture f;
    Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
    MakeKinematic(s);
    f.AddWall({0.0f, -0.5f, 0.45f}, {6.0f, 2.0f, 0.1f});
    engine::GameObject& behind = f.AddWall({0.0f, -0.5f, -1.0f}, {6.0f, 2.0f, 0.1f});
    // The first frame lets the soldier set itself up and may already turn it. That is why the
    // velocity is planted and the starting angle read after it.
    f.Frames(1);
    const glm::vec3 before{1.0f, 0.0f, 2.0f};
    s.rig->SetVelocity(before);
    // The steering speed differs between soldiers, within 1 to 2 per second, so the expected turn
    // is derived from this soldier's own value. At 1.5 a frame adds 0.025, and eight frames add
    // 0.2.
    const float perFrame = kDt * s.soldierSteeringSpeed;
    ASSERT_GE(s.soldierSteeringSpeed, 1.0f);
    ASSERT_LE(s.soldierSteeringSpeed, 2.0f);
    const float start = s.lookAngle;
    f.Frames(8);
    EXPECT_NEAR(s.lookAngle - start, 8.0f * perFrame, 1e-4f);
    EXPECT_EQ(s.rig->velocity(), before) << "a blocked soldier keeps the velocity it had";

    // The wall ahead stays, so the soldier is still blocked in front. What resets the angle is the
    // missing wall behind, and it happens in one frame, not by turning back gradually.
    engine::Destroy(&behind);
    f.Frames(1);
    EXPECT_EQ(s.lookAngle, 0.0f) << "nothing within 1.5 behind: straight ahead again";
}

TEST(SoldierDamage, BigSoldierTakesTenHitsOrdinaryOne)
{
    struct Case
    {
        bool big;
        int lethalHit;
    };
    for (auto [big, lethalHit] : {Case{true, 10}, Case{false, 1}}) {
        CrowdFixture f;
        int& died = f.Count(f.soldierDied);
        Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
        // The flag must be set before the first frame, in which the soldier takes on its double
        // scale.
        s.isBig = big;
        f.Frames(1);
        if (big) { EXPECT_EQ(s.transform().localScale(), glm::vec3(2.0f)); }
        engine::Ref<Soldier> soldier(s);
        engine::Ref<engine::GameObject> splash = s.splashParticles;
        // For an ordinary soldier this loop does not run at all, and the hit after it is the
        // first. A big one takes nine here and falls to the tenth.
        for (int hit = 1; hit < lethalHit; ++hit) soldier->TakeDamage();
        EXPECT_TRUE(soldier) << "survives " << lethalHit - 1 << " hits";
        EXPECT_EQ(died, 0);
        soldier->TakeDamage();
        EXPECT_FALSE(soldier);
        EXPECT_EQ(died, 1);
        ASSERT_TRUE(splash) << "the splash stays in the world";
        EXPECT_TRUE(splash->activeSelf());
        // The splash is detached before the soldier is destroyed; as a child it would be destroyed
        // with it. Removal behind the camera skips this step.
        EXPECT_EQ(splash->transform().parent(), nullptr);
    }
}

TEST(SoldierDamage, HitsOnADyingSoldierDoNotKillItTwice)
{
    CrowdFixture f;
    int& died = f.Count(f.soldierDied);
    Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
    f.Frames(1);
    engine::Ref<Soldier> soldier(s);
    // Blows from a trap and two enemies within one frame.
    f.InFrame([&] {
        // Inside a frame the destroyed soldier still exists until the frame ends, so the later
        // calls do reach it. It has to remember that it is dying, or this would raise three death
        // events instead of one.
        soldier->TakeDamage();
        soldier->TakeDamage();
        soldier->Die();
    });
    EXPECT_FALSE(soldier);
    EXPECT_EQ(died, 1);
}

TEST(SoldierCompletion, RunsAfterFiveSecondsWhileTheBossExistsOtherwiseFromTheNextFrame)
{
    struct Case
    {
        bool boss;
        float waitBefore;
        float waitAfter;
    };
    for (auto [boss, before, after] : {Case{true, 4.9f, 0.2f}, Case{false, 0.0f, kDt}}) {
        CrowdFixture f;
        Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
        engine::GameObject& bossObject = f.scene.CreateGameObject("Boss");
        bossObject.transform().SetPosition({0.0f, -0.5f, 300.0f});
        // The level's pointer decides about the delay. The object named "Boss" exists in both
        // cases, but without the pointer it counts for nothing.
        if (boss) f.levels->bossTrans = &bossObject.transform();
        f.Frames(1);
        Level::onLevelComplete.Invoke();
        // With a boss the soldier is checked at 4.9 s and again at 5.1 s, on either side of the
        // five-second delay. Without one the first check follows the event directly, before
        // another frame has run.
        if (before > 0.0f) f.Seconds(before);
        EXPECT_EQ(s.soldierState, SoldierState::Running) << (boss ? "boss" : "no boss");
        f.Seconds(after);
        EXPECT_EQ(s.soldierState, SoldierState::Complete) << (boss ? "boss" : "no boss");
        // The state changes in one frame, and the run's velocity is read after one more.
        f.Frames(1);
        // The completion run: straight ahead at 18, pulled towards the middle.
        glm::vec3 x = s.transform().position();
        EXPECT_NEAR(s.rig->velocity().z, 18.0f, 1e-4f);
        // The sideways speed is -30 times the distance from the middle: at x 0.1 it would be -3,
        // back towards zero.
        EXPECT_NEAR(s.rig->velocity().x, -30.0f * x.x, 1e-3f);
    }
}

TEST(SoldierBossFight, EveryWalkerStrikesTheBossOncePerCooldownRecruitsStayPut)
{
    CrowdOptions options;
    options.cameraController = true;
    CrowdFixture f(options);
    Enemy& boss = f.AddEnemy({0.0f, -0.5f, 40.0f}, 100, true);
    // All within 23 units of the boss: the boss view puts the camera 13 units behind it.
    std::vector<Soldier*> walkers;
    // The walkers stand 22 to 3 units from the boss, with x spread from -0.7 to 1.2. If striking
    // still depended on the usual attack distance of 4, most of them would miss.
    for (float z : {18.0f, 22.0f, 28.0f, 33.0f, 37.0f}) {
        Soldier& s = f.AddSoldier({z * 0.1f - 2.5f, -0.5f, z});
        // Enough health to outlast the boss's blows, so that five walkers strike in both rounds.
        s.health = 1000;
        MakeKinematic(s);
        walkers.push_back(&s);
    }
    Soldier& recruit = f.AddSoldier({3.0f, -0.5f, 25.0f}, true);
    f.Frames(1);
    f.levels->bossTrans = &boss.transform();
    f.levels->isBossAttack = true;
    f.Frames(1);
    for (Soldier* s : walkers) EXPECT_EQ(s->soldierState, SoldierState::MoveBoss);
    EXPECT_EQ(recruit.soldierState, SoldierState::Stop);
    // Five walkers take one point each: 100 - 5 = 95. The recruit doesn't strike, or this would be
    // 94.
    EXPECT_EQ(boss.health, 95) << "every walker struck once, whatever its distance";
    EXPECT_EQ(f.camera->transform().position(), glm::vec3(0.0f, 19.0f, 27.0f));
    f.Seconds(0.3f);
    EXPECT_EQ(boss.health, 95) << "the gates are closed for 0.5 s";
    // Now 0.6 s have passed since the first strikes, which is past the 0.5 s cooldown but short of
    // a third round at about 1 s.
    f.Seconds(0.3f);
    EXPECT_EQ(boss.health, 90);
    EXPECT_TRUE(f.levels->isBossAttack);

    // The fight ends; the level completes without a boss any more: everybody runs, recruits too.
    f.levels->isBossAttack = false;
    // The pointer must be cleared before the event. With a boss still set, the soldiers would wait
    // five seconds and the two frames below would not be enough.
    f.levels->bossTrans = nullptr;
    Level::onLevelComplete.Invoke();
    f.Frames(2);
    EXPECT_EQ(recruit.soldierState, SoldierState::Complete);
    for (Soldier* s : walkers) EXPECT_EQ(s->soldierState, SoldierState::Complete);
}

TEST(SoldierBossFight, GoneBossSendsWalkersToTheFinish)
{
    CrowdFixture f;
    Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
    f.Frames(1);
    f.levels->isBossAttack = true; // the boss transform is missing
    // With no boss to walk to, the soldier goes over to the finish run by itself, without the
    // completion event and without its delay.
    f.Frames(1);
    EXPECT_EQ(s.soldierState, SoldierState::Complete);
}

TEST(SoldierAttack, AttackEventFiresOnEveryAttackingFrameAlsoWithTheGateClosed)
{
    CrowdFixture f;
    int& attacks = f.Count(f.soldierAttack);
    Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
    MakeKinematic(s);
    // With 100 health the enemy survives the test, so the target stays valid through all the
    // attacking frames.
    Enemy& e = f.AddEnemy({0.0f, -0.5f, 0.8f}, 100);
    e.GetComponent<engine::Rigidbody>()->isKinematic = true;
    e.GetComponent<EnemyDetection>()->soldiersMask = 0; // it does not fight back
    f.Frames(1);
    EXPECT_EQ(s.soldierState, SoldierState::Attacking) << "an enemy within 1 is nearer than 4";
    EXPECT_TRUE(s.currentAttackTarget == &e.transform());
    // The first frame just picks the target and changes the state; attacking begins with the next
    // one, so 20 more frames give exactly 20 events.
    EXPECT_EQ(attacks, 0);
    f.Frames(20); // 0.33 s: one strike, then the gate stays closed
    EXPECT_EQ(attacks, 20);
    // The event and the damage are separate: 20 events, but one strike. Listeners must not count
    // hits by it.
    EXPECT_EQ(e.health, 99);
    EXPECT_FALSE(s.attackSystem->canAttack);
}

TEST(SoldierAttack, TargetGoneReturnsToRunning)
{
    CrowdFixture f;
    Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
    MakeKinematic(s);
    Enemy& e = f.AddEnemy({0.0f, -0.5f, 0.8f}, 1);
    e.GetComponent<EnemyDetection>()->soldiersMask = 0;
    engine::Ref<Enemy> enemy(e);
    // The first frame enters the attack and the second lands the blow that kills the enemy, which
    // has 1 health. It takes a third frame for the soldier to see that its target is gone.
    f.Frames(2);
    EXPECT_FALSE(enemy) << "one strike killed it";
    f.Frames(1);
    EXPECT_EQ(s.soldierState, SoldierState::Running);
}

TEST(SoldierRecruit, WalkerTouchingARecruitMakesItJoin)
{
    CrowdFixture f;
    int& added = f.Count(f.soldierAdded);
    f.AddSoldier({0.0f, -0.5f, 0.0f});
    Soldier& recruit = f.AddSoldier({0.0f, -0.5f, 3.0f}, true);
    f.Frames(1);
    EXPECT_EQ(recruit.soldierState, SoldierState::Stop);
    EXPECT_TRUE(recruit.rig->isKinematic) << "held still while it waits";
    EXPECT_TRUE(recruit.stopHuman->gameObject().activeSelf());
    EXPECT_FALSE(recruit.runHuman->gameObject().activeSelf());
    // Time for the walker to cover the 3 units to the recruit, which waits as a kinematic trigger.
    f.Seconds(1.0f);
    EXPECT_EQ(recruit.soldierState, SoldierState::Running);
    EXPECT_FALSE(recruit.isStop);
    EXPECT_EQ(recruit.gameObject().tag, "Untagged");
    // Joining turns the waiting figure into an ordinary walker: its collider becomes solid,
    // physics moves its body again, it becomes a child of the crowd, and the running model
    // replaces the standing one. Leaving out one of these steps would give a half-joined soldier.
    EXPECT_FALSE(recruit.GetComponent<engine::CapsuleCollider>()->isTrigger);
    EXPECT_FALSE(recruit.rig->isKinematic);
    EXPECT_EQ(recruit.transform().parent(), f.crowd.get());
    EXPECT_TRUE(recruit.runHuman->gameObject().activeSelf());
    EXPECT_FALSE(recruit.stopHuman->gameObject().activeSelf());
    EXPECT_EQ(added, 1);
    EXPECT_EQ(f.SoldierCount(), 2);
}

TEST(SoldierSetup, CloneOfTheChosenCharacterReplacesThePlaceholder)
{
    CrowdOptions options;
    options.characterModels = 3;
    CrowdFixture f(options);
    // Stored before the soldier is created, because the model is chosen during its setup. With
    // three models, index 2 is the last valid one.
    Brackwater::PlayerPrefsManager::SetCurCharacter(2);
    Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
    f.Frames(1);
    ASSERT_TRUE(s.runHuman);
    EXPECT_TRUE(s.ragdollParent == s.runHuman.get());
    EXPECT_EQ(s.runHuman->gameObject().name, "Character 2(Clone)");
    EXPECT_EQ(s.runHuman->parent(), &s.transform());
    EXPECT_EQ(s.runHuman->localPosition(), glm::vec3(0.0f, -0.5f, 0.0f));
    EXPECT_EQ(s.runHuman->localScale(), glm::vec3(3.0f));
    // The placeholder is switched off, not destroyed, so `defaultRagdoll` can still be read.
    EXPECT_FALSE(s.defaultRagdoll->gameObject().activeSelf());
    ASSERT_TRUE(s.soldierAnimator->animator);
    // The animator must come from the new clone. One taken from the hidden placeholder would leave
    // the visible model without animation.
    EXPECT_TRUE(s.soldierAnimator->animator->transform().IsChildOf(*s.runHuman));
    EXPECT_EQ(s.GetComponent<SoldierDetection>()->detectionRadius, 50.0f);
    EXPECT_EQ(s.minDistanceToAttack, 4.0f);
}

TEST(SoldierSetup, StoredCharacterIndexOutOfRangeFallsBackToCharacterZeroWithOneWarning)
{
    // With two models the valid indices are 0 and 1. The cases are the first index past the end,
    // one far beyond it, and a negative one.
    for (int stored : {2, 7, -1}) {
        CrowdOptions options;
        options.characterModels = 2;
        CrowdFixture f(options);
        int warnings = 0;
        int listener = engine::Log::AddListener(
            [&warnings](engine::LogLevel level, std::string_view channel, std::string_view) {
                // The comparison adds 1 for a warning on the "crowd" channel and 0 for other
                // messages, so unrelated log output does not disturb the count.
                warnings += level == engine::LogLevel::Warning && channel == "crowd";
            });
        Brackwater::PlayerPrefsManager::SetCurCharacter(stored);
        Soldier& a = f.AddSoldier({-1.0f, -0.5f, 0.0f});
        Soldier& b = f.AddSoldier({1.0f, -0.5f, 0.0f});
        f.Frames(1);
        // The listener holds a reference to the local `warnings`, so it must be removed before
        // that variable goes out of scope at the end of the case.
        engine::Log::RemoveListener(listener);
        ASSERT_TRUE(a.runHuman && b.runHuman) << stored;
        EXPECT_EQ(a.runHuman->gameObject().name, "Character 0(Clone)") << stored;
        EXPECT_EQ(b.runHuman->gameObject().name, "Character 0(Clone)") << stored;
        // Two soldiers fall back, but one warning is logged. The next stored value starts with a
        // new fixture and is expected to warn once again.
        EXPECT_EQ(warnings, 1) << stored;
    }
}
