// Enemy units and the boss: pursuit and strikes, trap wounds, the boss fight and the boss's death,
// the model setup.
#include "../crowd/crowd_fixture.h"

#include "crowd/contact_tags.h"
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

using namespace crowdtest;

namespace {

// Pins a soldier in place and gives it enough health to survive the test. Strikes cost one health
// each, so 1000 minus the remaining health is the number of strikes taken.
void Hold(Soldier& s)
{
    s.GetComponent<engine::Rigidbody>()->isKinematic = true;
    s.health = 1000;
}

} // namespace

TEST(Enemy, BossWithThreeHealthStartsTheFightOnTheFirstHitAndDiesOnTheThird)
{
    struct Hit
    {
        int health;
        bool fight;
        EnemyState state;
    };
    struct Case
    {
        int startHealth;
        std::vector<Hit> hits;
    };
    // In these cases the fight starts on the hit that leaves 2 health. From 3 that is the first
    // hit; from 2 the first hit already leaves 1, so the boss dies without a fight. Once set, the
    // flag is still true right after the lethal hit.
    const std::vector<Case> cases = {
        {3, {{2, true, EnemyState::Idle}, {1, true, EnemyState::Idle}, {0, true, EnemyState::Dead}}},
        {2, {{1, false, EnemyState::Idle}, {0, false, EnemyState::Dead}}},
        {1, {{0, false, EnemyState::Dead}}},
    };
    for (const Case& c : cases) {
        CrowdOptions options;
        options.physics = false;
        CrowdFixture f(options);
        // Count returns a reference to a live counter, so the value read later includes every
        // event raised since.
        int& died = f.Count(f.enemyDied);
        Enemy& boss = f.AddEnemy({0.0f, -0.5f, 100.0f}, c.startHealth, true);
        f.Frames(1);
        for (size_t i = 0; i < c.hits.size(); ++i) {
            boss.TakeDamage();
            EXPECT_EQ(boss.health, c.hits[i].health) << c.startHealth << " hit " << i;
            EXPECT_EQ(f.levels->isBossAttack, c.hits[i].fight) << c.startHealth << " hit " << i;
            EXPECT_EQ(boss.state, c.hits[i].state) << c.startHealth << " hit " << i;
        }
        EXPECT_EQ(died, 1);
        EXPECT_TRUE(boss.isBossDie);
    }
}

TEST(Enemy, DeadBossRaisesItsEventEndsTheFightAndGoes)
{
    CrowdOptions options;
    options.physics = false;
    CrowdFixture f(options);
    int& bossEvents = f.Count(f.bossDone);
    Enemy& boss = f.AddEnemy({0.0f, -0.5f, 100.0f}, 3, true);
    // The boss is destroyed during the test, so its end is observed through a Ref, which turns
    // false; the plain reference must not be used after that.
    engine::Ref<Enemy> ref(boss);
    f.Frames(1);
    boss.TakeDamage();
    boss.TakeDamage();
    boss.TakeDamage();
    ASSERT_TRUE(f.levels->isBossAttack);
    // The checks bracket three steps after the lethal hit: the event between 0.45 and 0.55 s, the
    // end of the fight between 1.05 and 1.15 s, and the removal by 1.25 s.
    f.Seconds(0.45f);
    EXPECT_EQ(bossEvents, 0);
    f.Seconds(0.1f);
    EXPECT_EQ(bossEvents, 1);
    f.Seconds(0.5f); // 1.05 s
    EXPECT_TRUE(f.levels->isBossAttack);
    f.Seconds(0.1f); // 1.15 s
    EXPECT_FALSE(f.levels->isBossAttack);
    EXPECT_TRUE(ref) << "still playing its death";
    f.Seconds(0.1f); // 1.25 s
    EXPECT_FALSE(ref);
    EXPECT_EQ(bossEvents, 1);
}

TEST(Enemy, SecondLethalWoundInOneFrameChangesNothing)
{
    CrowdOptions options;
    options.physics = false;
    CrowdFixture f(options);
    int& died = f.Count(f.enemyDied);
    Enemy& e = f.AddEnemy({0.0f, -0.5f, 100.0f}, 1);
    f.Frames(1);
    // Both wounds fall within one frame, before a dead enemy can be removed. The first takes
    // health from 1 to 0 and raises the event; the second must not raise it again.
    f.InFrame([&e] {
        e.TakeDamage(); // a strike
        e.TakeDamage(); // and a trap in the same frame
    });
    EXPECT_EQ(died, 1);
}

TEST(Enemy, TrapsCostOneHealthPerEntry)
{
    CrowdFixture f;
    Enemy& e = f.AddEnemy({0.0f, -0.5f, 0.0f}, 3);
    // Kinematic, so the enemy stays where the test puts it and enters the water only when it is
    // moved there.
    e.GetComponent<engine::Rigidbody>()->isKinematic = true;
    f.AddBox("Water", "Water", {0.0f, -0.5f, 0.0f}, {2.0f, 2.0f, 2.0f});
    f.Seconds(0.5f);
    EXPECT_EQ(e.health, 2) << "standing in water: once per entry, not per frame";
    e.transform().SetPosition({0.0f, -0.5f, 10.0f});
    // Gives physics time to notice that the enemy has left the water. Without a registered exit,
    // moving back would not count as a new entry.
    f.Seconds(0.2f);
    e.transform().SetPosition({0.0f, -0.5f, 0.0f});
    f.Seconds(0.2f);
    EXPECT_EQ(e.health, 1);
}

TEST(Enemy, EveryDeadlyTagWoundsWhateverTheLevelState)
{
    CrowdOptions options;
    options.physics = false;
    CrowdFixture f(options);
    Enemy& e = f.AddEnemy({0.0f, -0.5f, 100.0f}, 100);
    f.Frames(1);
    // Puts the level into another state first, to show that trap wounds do not depend on the level
    // still being played.
    f.levels->SetStategOver();
    int expected = 100;
    // Physics is off and the boxes hang far above the enemy, so the only contact is the direct
    // OnTriggerEnter call. Each tag has to cost exactly one health: 100 becomes 99, then 98 and so
    // on.
    for (std::string_view tag : ContactTags::kDeadly) {
        engine::GameObject& trap = f.AddBox("Trap", std::string(tag), {0.0f, 50.0f, 0.0f}, glm::vec3(1.0f));
        e.enemyDetection->OnTriggerEnter(*trap.GetComponent<engine::Collider>());
        EXPECT_EQ(e.health, --expected) << tag;
    }
    // Tags outside the deadly list must leave the health as it was.
    for (const char* tag : {"StopHuman", "Bonus", "Untagged"}) {
        engine::GameObject& other = f.AddBox("Other", tag, {0.0f, 50.0f, 0.0f}, glm::vec3(1.0f));
        e.enemyDetection->OnTriggerEnter(*other.GetComponent<engine::Collider>());
    }
    EXPECT_EQ(e.health, expected);
}

TEST(Enemy, ChasesAndStrikesTheNearestSoldier)
{
    CrowdFixture f;
    int& attacks = f.Count(f.enemyAttack);
    int& bossAttacks = f.Count(f.bossAttack);
    Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
    Hold(s);
    s.GetComponent<SoldierDetection>()->enemiesMask = 0; // it does not fight back
    Enemy& e = f.AddEnemy({0.0f, -0.5f, 6.0f}, 5);
    e.minDistanceToAttack = 1.5f;
    // The first frame picks the target and changes the state; the velocity and the facing are
    // checked one frame later.
    f.Frames(1);
    EXPECT_EQ(e.state, EnemyState::Running);
    EXPECT_TRUE(e.currentTarget == &s.transform());
    f.Frames(1);
    EXPECT_LT(e.rig->velocity().z, 0.0f) << "runs at the soldier";
    glm::vec3 facing = e.renderer->forward();
    EXPECT_NEAR(facing.z, -1.0f, 1e-3f) << "the model faces where it runs";
    f.Seconds(2.0f);
    EXPECT_EQ(e.state, EnemyState::Attacking);
    EXPECT_LT(s.health, 1000);
    // The event is raised per attacking frame and not per strike, so its count can be much higher
    // than the health the soldier lost.
    EXPECT_GT(attacks, 20) << "every attacking frame, also while the gate is closed";
    EXPECT_EQ(bossAttacks, 0);
}

TEST(Enemy, TargetGoneReturnsToIdleThenPicksTheNearestRemaining)
{
    CrowdFixture f;
    Soldier& near = f.AddSoldier({0.0f, -0.5f, 3.0f});
    Soldier& far = f.AddSoldier({-2.0f, -0.5f, 0.0f});
    Soldier& farther = f.AddSoldier({2.0f, -0.5f, -1.0f});
    for (Soldier* s : {&near, &far, &farther}) {
        Hold(*s);
        s->GetComponent<SoldierDetection>()->enemiesMask = 0;
    }
    // From z = 6 the soldiers are 3, about 6.3 and about 7.3 units away, which fixes the order in
    // which they should be chosen.
    Enemy& e = f.AddEnemy({0.0f, -0.5f, 6.0f}, 5);
    // The enemy is held still, so these distances do not change between the checks.
    e.GetComponent<engine::Rigidbody>()->isKinematic = true;
    e.moveSpeed = 0.0f;
    f.Frames(1);
    ASSERT_TRUE(e.currentTarget == &near.transform());
    engine::Destroy(&near.gameObject());
    // Losing the target costs one frame in Idle; the next target is picked only on the frame after
    // it.
    f.Frames(1);
    EXPECT_EQ(e.state, EnemyState::Idle);
    f.Frames(1);
    EXPECT_EQ(e.state, EnemyState::Running);
    EXPECT_TRUE(e.currentTarget == &far.transform());
}

TEST(Enemy, BossStandsStillAndStrikesWithinTen)
{
    struct Case
    {
        float distance;
        bool struck;
    };
    // The two distances lie on either side of the boss's strike range of 10. For 9.9 the soldier
    // stands at z = 20 - 9.9 = 10.1.
    for (auto [distance, struck] : {Case{9.9f, true}, Case{10.1f, false}}) {
        CrowdFixture f;
        int& bossAttacks = f.Count(f.bossAttack);
        Soldier& s = f.AddSoldier({0.0f, -0.5f, 20.0f - distance});
        Hold(s);
        s.GetComponent<SoldierDetection>()->enemiesMask = 0;
        Enemy& boss = f.AddEnemy({0.0f, -0.5f, 20.0f}, 30, true);
        // Wide enough to detect the soldier at 10.1 as well, so that the strike range alone
        // decides the outcome.
        boss.GetComponent<EnemyDetection>()->detectionRadius = 15.0f;
        f.Frames(3);
        EXPECT_EQ(boss.transform().position(), glm::vec3(0.0f, -0.5f, 20.0f))
            << "the boss never moves by itself";
        EXPECT_EQ(s.health < 1000, struck) << distance;
        EXPECT_EQ(bossAttacks > 0, struck) << distance;
    }
}

TEST(Enemy, BossStrikesEveryPointThreeSeconds)
{
    CrowdFixture f;
    Soldier& s = f.AddSoldier({0.0f, -0.5f, 15.0f});
    Hold(s);
    s.GetComponent<SoldierDetection>()->enemiesMask = 0;
    Enemy& boss = f.AddEnemy({0.0f, -0.5f, 20.0f}, 30, true);
    f.Frames(2);
    ASSERT_EQ(boss.state, EnemyState::Attacking);
    f.Seconds(1.0f);
    // One second holds three full intervals of 0.3 s, and a fourth strike may fall inside it
    // depending on when the first one came, so 3 or 4 are accepted.
    int strikes = 1000 - s.health;
    EXPECT_GE(strikes, 3);
    EXPECT_LE(strikes, 4);
}

TEST(Enemy, BehindTheCameraIsRemovedSilently)
{
    CrowdOptions options;
    options.physics = false;
    options.cameraPosition = {0.0f, 10.0f, 20.0f};
    CrowdFixture f(options);
    int& died = f.Count(f.enemyDied);
    // The camera is at z = 20. An enemy exactly 10 behind it stays, and one 10.1 behind it is
    // removed, without counting as a death.
    engine::Ref<Enemy> kept(f.AddEnemy({0.0f, -0.5f, 10.0f}));
    engine::Ref<Enemy> removed(f.AddEnemy({0.0f, -0.5f, 9.9f}));
    f.Frames(1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(removed);
    EXPECT_EQ(died, 0);
}

TEST(Enemy, ModelSetup)
{
    CrowdOptions options;
    options.physics = false;
    CrowdFixture f(options);
    Enemy& grunt = f.AddEnemy({3.0f, -0.5f, 40.0f});
    Enemy& boss = f.AddEnemy({2.0f, -0.5f, 60.0f}, 12, true);
    engine::GameObject& barObject = f.scene.CreateGameObject("Bar");
    // Attached before the first frame, where the boss sets the bar's maximum from its starting
    // health of 12.
    boss.progressBar = &barObject.AddComponent<engine::Slider>();
    f.Frames(1);
    ASSERT_TRUE(grunt.renderer && boss.renderer);
    EXPECT_EQ(grunt.renderer->localPosition(), glm::vec3(0.0f, -0.5f, 0.0f));
    EXPECT_EQ(grunt.renderer->localScale(), glm::vec3(3.0f));
    EXPECT_NEAR(grunt.renderer->localEulerAngles().y, 180.0f, 1e-3f);
    EXPECT_FALSE(grunt.defaultRagdoll->gameObject().activeSelf());
    EXPECT_TRUE(grunt.enemyAnimator->animator);
    EXPECT_EQ(boss.renderer->localPosition(), glm::vec3(0.0f, -0.56f, 0.0f));
    EXPECT_EQ(boss.renderer->localScale(), glm::vec3(10.0f));
    EXPECT_EQ(boss.minDistanceToAttack, 10.0f);
    EXPECT_EQ(boss.attackSystem->attackSpeed, 0.3f);
    EXPECT_EQ(boss.splashParticles->transform().localScale(), glm::vec3(0.4f));
    EXPECT_EQ(boss.progressBar->maxValue, 12.0f);
    boss.TakeDamage();
    // The bar follows the health on the next frame: 12 - 1 = 11.
    f.Frames(1);
    EXPECT_EQ(boss.progressBar->value(), 11.0f);
    EXPECT_EQ(boss.splashParticles->transform().parent(), &boss.transform()) << "the boss keeps its splash";
    // The first wound also brings the boss's splash from its initial scale of 0.4 up to full size.
    EXPECT_EQ(boss.splashParticles->transform().localScale(), glm::vec3(1.0f));
    // Enough health to survive the hit, so the splash is released by an ordinary wound and not by
    // death.
    grunt.health = 3;
    grunt.TakeDamage();
    EXPECT_EQ(grunt.splashParticles->transform().parent(), nullptr) << "released into the world";
}
