// The soldier's strike gate: one point per cooldown, measured in real time.
#include "crowd_fixture.h"

#include <gtest/gtest.h>

using namespace crowdtest;

namespace {

struct GateFixture : CrowdFixture
{
    GateFixture() : CrowdFixture(NoPhysics()) {}
    static CrowdOptions NoPhysics()
    {
        CrowdOptions o;
        o.physics = false;
        return o;
    }
    Enemy& Target(int health)
    {
        // The enemy stands 100 units ahead of the soldiers, out of their reach, so the only
        // strikes are those the test makes.
        Enemy& e = AddEnemy({0.0f, -0.5f, 100.0f}, health);
        // An empty layer mask leaves the enemy's detection no soldiers to find.
        e.GetComponent<EnemyDetection>()->soldiersMask = 0;
        return e;
    }
};

} // namespace

TEST(StrikeGate, SecondStrikeOnADeadEnemyKeepsTheGateOpen)
{
    GateFixture f;
    int& died = f.Count(f.enemyDied);
    Soldier& a = f.AddSoldier({-1.0f, -0.5f, 0.0f});
    Soldier& b = f.AddSoldier({1.0f, -0.5f, 0.0f});
    Enemy& e = f.Target(1);
    f.Frames(1);
    engine::Ref<Enemy> enemy(e);
    // Both strikes have to fall in one frame: the dead enemy is removed only when the frame is
    // over, and the Ref is empty after that.
    f.InFrame([&] {
        a.attackSystem->AttackTarget(&enemy->transform());
        b.attackSystem->AttackTarget(&enemy->transform()); // the enemy is dying but still there
        EXPECT_EQ(enemy->health, 0);
    });
    EXPECT_FALSE(enemy);
    EXPECT_EQ(died, 1);
    EXPECT_FALSE(a.attackSystem->canAttack);
    EXPECT_TRUE(b.attackSystem->canAttack) << "the second attempt found no health left";
    Enemy& next = f.Target(3);
    // No time has passed since the failed attempt, so this hit lands only because that attempt did
    // not start the cooldown.
    b.attackSystem->AttackTarget(&next.transform());
    EXPECT_EQ(next.health, 2);
}

TEST(StrikeGate, CooldownRunsInRealTimeWhateverTheTimeScale)
{
    struct Case
    {
        float timeScale;
    };
    for (auto [scale] : {Case{1.0f}, Case{0.0f}, Case{0.25f}}) {
        GateFixture f;
        Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
        Enemy& e = f.Target(10);
        f.Frames(1);
        // A scale of 0 stops game time altogether, so a cooldown measured in game time would never
        // end.
        engine::Time::SetTimeScale(scale);
        s.attackSystem->AttackTarget(&e.transform());
        EXPECT_FALSE(s.attackSystem->canAttack);
        f.Frames(27); // 0.45 s of real time
        EXPECT_FALSE(s.attackSystem->canAttack) << scale;
        // That makes 32 frames, about 0.53 s, so the gate opens between 0.45 and 0.53 s.
        f.Frames(5);
        EXPECT_TRUE(s.attackSystem->canAttack) << scale;
        EXPECT_EQ(e.health, 9);
    }
}

TEST(StrikeGate, AttackingForTwoSecondsLandsFourOrFiveStrikes)
{
    CrowdFixture f;
    Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
    // Both bodies are kinematic, so contact cannot push the two out of striking distance.
    s.GetComponent<engine::Rigidbody>()->isKinematic = true;
    Enemy& e = f.AddEnemy({0.0f, -0.5f, 0.8f}, 100);
    e.GetComponent<engine::Rigidbody>()->isKinematic = true;
    e.GetComponent<EnemyDetection>()->soldiersMask = 0;
    f.Frames(1);
    ASSERT_EQ(s.soldierState, SoldierState::Attacking);
    f.Seconds(2.0f);
    // Strikes about half a second apart give four in two seconds, and one at the very start can
    // make a fifth.
    EXPECT_GE(100 - e.health, 4);
    EXPECT_LE(100 - e.health, 5);
}
