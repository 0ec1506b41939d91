/*
 * Checks which source and which haptic each sound operation sets off, and under which switch. A
 * fixture gives every sound slot its own named source, so a test can find by name what started and
 * confirm that nothing else did. Switches are set after the fixture is built, because its base
 * constructor turns both on. The random hits are tested by repetition, with call counts high
 * enough that chance should not decide the result.
 */
#include "audio/sounds_manager.h"
#include "audio_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using engine::HapticType;

namespace {

struct SoundsFixture : audiotest::AudioFixture
{
    SoundsManager* sounds = nullptr;
    engine::AudioSource* passed = nullptr; // the source handed over by the layout

    // The base constructor has already published the level manager, so it is in place before the
    // sounds manager is added.
    SoundsFixture()
    {
        sounds = &scene.CreateGameObject("SoundsManager").AddComponent<SoundsManager>();
        SoundsManager& s = *sounds;
        s.checkPickSound = &Source("checkPick");
        s.doorSound = &Source("door");
        s.fireworkSound = &Source("firework");
        s.bossSound = &Source("boss");
        s.bossGirlSound = &Source("bossGirl");
        s.powerUpSound = &Source("powerUp");
        s.moneySound = &Source("money");
        s.towerBonusSound = &Source("towerBonus");
        s.jjabuSound = &Source("jjabu");
        // Two swords leave the random pick a real choice; a test that needs a certain pick cuts
        // the list to one.
        s.swordAttackSound = {&Source("sword0"), &Source("sword1")};
        passed = &Source("passed");
    }
    bool AnyPlaying() const
    {
        // Looks at every source the scene finds, so one that was started by mistake counts too,
        // whatever slot it belongs to.
        for (auto* c : scene.FindObjectsOfType<engine::AudioSource>())
            if (c->isPlaying()) return true;
        return false;
    }
};

} // namespace

// Each operation's sound follows the sound switch alone and its haptic the vibration switch alone.
TEST(SoundsManager, SoundAndHapticFollowTheirOwnSwitches)
{
    struct Op
    {
        const char* name;
        std::function<void(SoundsFixture&)> call;
        const char* plays; // object name, or null for none
        // Empty means that the operation must ask for no haptic even with vibration on, as for the
        // firework and die sounds.
        std::optional<HapticType> haptic;
    };
    const Op ops[] = {
        {"PlaySound", [](SoundsFixture& f) { f.sounds->PlaySound(f.passed); }, "passed",
         HapticType::SoftImpact},
        {"PlayCheckPickSound", [](SoundsFixture& f) { f.sounds->PlayCheckPickSound(); }, "checkPick",
         HapticType::RigidImpact},
        {"PlayDoorSound", [](SoundsFixture& f) { f.sounds->PlayDoorSound(); }, "door",
         HapticType::HeavyImpact},
        {"PlayFireworkSound", [](SoundsFixture& f) { f.sounds->PlayFireworkSound(); }, "firework",
         std::nullopt},
        {"PlayBossSound", [](SoundsFixture& f) { f.sounds->PlayBossSound(); }, "boss",
         HapticType::HeavyImpact},
        {"PlayPowerUpSound", [](SoundsFixture& f) { f.sounds->PlayPowerUpSound(); }, "powerUp",
         HapticType::HeavyImpact},
        {"PlayMoneySound", [](SoundsFixture& f) { f.sounds->PlayMoneySound(); }, "money",
         HapticType::Failure},
        {"PlayAddedSound", [](SoundsFixture& f) { f.sounds->PlayAddedSound(f.passed); }, "passed",
         HapticType::LightImpact},
        {"PlaySoldierStopSound", [](SoundsFixture& f) { f.sounds->PlaySoldierStopSound(f.passed); }, "passed",
         HapticType::RigidImpact},
        {"PlayTowerBonusSound", [](SoundsFixture& f) { f.sounds->PlayTowerBonusSound(); }, "towerBonus",
         HapticType::RigidImpact},
        {"PlayDieSound", [](SoundsFixture& f) { f.sounds->PlayDieSound(f.passed); }, "passed", std::nullopt},
        {"PlayJjabuSound", [](SoundsFixture& f) { f.sounds->PlayJjabuSound(); }, "jjabu",
         HapticType::RigidImpact},
    };
    // Twelve operations under four switch settings give 48 runs, each with a fresh scene, so no
    // playing source or recorded haptic carries over.
    for (const Op& op : ops) {
        for (bool sound : {true, false}) {
            for (bool vibration : {true, false}) {
                SCOPED_TRACE(std::string(op.name) + (sound ? " sound on" : " sound off") +
                             (vibration ? ", vibration on" : ", vibration off"));
                SoundsFixture f;
                Brackwater::SoundsButton::state = sound;
                Brackwater::VibrationButton::state = vibration;
                op.call(f);
                engine::GameObject* played = f.scene.Find(op.plays);
                ASSERT_NE(played, nullptr);
                EXPECT_EQ(played->GetComponent<engine::AudioSource>()->isPlaying(), sound);
                int othersPlaying = 0;
                // Each comparison adds 0 or 1, so the sum counts the playing sources other than
                // the expected one.
                for (auto* s : f.scene.FindObjectsOfType<engine::AudioSource>())
                    othersPlaying += s != played->GetComponent<engine::AudioSource>() && s->isPlaying();
                EXPECT_EQ(othersPlaying, 0) << "at most one source per operation";
                std::vector<HapticType> expected;
                // The list stays empty when vibration is off or the operation has no haptic. The
                // sound switch plays no part here, which is what proves the two independent.
                if (vibration && op.haptic) expected = {*op.haptic};
                EXPECT_EQ(f.Haptics(), expected);
            }
        }
    }
}

TEST(SoundsManager, WithBothSwitchesOffOnlyTheTowerPitchAndCountMove)
{
    SoundsFixture f;
    Brackwater::SoundsButton::state = false;
    Brackwater::VibrationButton::state = false;
    // Both hits act at random, so a single call could stay quiet by luck; fifty of each make a
    // sound or haptic that ignores its switch likely to show.
    for (int i = 0; i < 50; ++i) {
        f.sounds->PlayRandomSwordAttack();
        f.sounds->PlayRandomBossAttack();
    }
    f.sounds->PlayTowerBonusSound();
    f.sounds->PlayTowerBonusSound();
    EXPECT_FALSE(f.AnyPlaying());
    EXPECT_TRUE(f.Haptics().empty());
    // The count and pitch advance even while muted. The first tick uses 1.0 and the second 1.05,
    // so after two ticks the index is 2 while the pitch is only one step up.
    EXPECT_EQ(f.sounds->bonusIndex, 2);
    EXPECT_FLOAT_EQ(f.sounds->towerBonusSound->pitch(), 1.05f);
}

TEST(SoundsManager, TheEleventhTowerTickPlaysAtOneAndAHalf)
{
    SoundsFixture f;
    for (int tick = 1; tick <= 11; ++tick) {
        f.sounds->PlayTowerBonusSound();
        // The pitch belongs to the tick just played: tick 1 gives 1.0, tick 3 gives 1.1 and tick
        // 11 gives 1.0 + 0.05 * 10 = 1.5.
        EXPECT_FLOAT_EQ(f.sounds->towerBonusSound->pitch(), 1.0f + 0.05f * static_cast<float>(tick - 1))
            << tick;
    }
    EXPECT_FLOAT_EQ(f.sounds->towerBonusSound->pitch(), 1.5f);
    EXPECT_TRUE(f.sounds->towerBonusSound->isPlaying());
}

TEST(SoundsManager, FemaleBossesUseTheirOwnVoice)
{
    struct Case
    {
        int enemyCharacter;
        const char* voice;
    };
    // Characters 3, 8 and 12 take the other voice. 4 and 11 are direct neighbours of listed
    // values, so a range check in place of the exact numbers would fail.
    for (auto [character, voice] : {Case{3, "bossGirl"}, Case{8, "bossGirl"}, Case{12, "bossGirl"},
                                    Case{0, "boss"}, Case{4, "boss"}, Case{11, "boss"}}) {
        SCOPED_TRACE(character);
        SoundsFixture f;
        f.manager->enemyCharacter = character;
        f.sounds->PlayBossSound();
        EXPECT_TRUE(f.scene.Find(voice)->GetComponent<engine::AudioSource>()->isPlaying());
        const char* other = std::string(voice) == "boss" ? "bossGirl" : "boss";
        EXPECT_FALSE(f.scene.Find(other)->GetComponent<engine::AudioSource>()->isPlaying());
    }
}

TEST(SoundsManager, BusySourcesAreNeverRestarted)
{
    SoundsFixture f;
    f.passed->Play();
    f.sounds->jjabuSound->Play();
    // Long enough to move well past the start, yet the one-second clips must still be running, or
    // the sources would no longer be busy.
    f.Frames(12);
    float dieTime = f.passed->time();
    float jjabuTime = f.sounds->jjabuSound->time();
    ASSERT_GT(dieTime, 0.1f);
    f.sounds->PlayDieSound(f.passed);
    f.sounds->PlayJjabuSound();
    // No frame runs between reading the times and comparing them, so a restart would show as a
    // jump back to the start.
    EXPECT_FLOAT_EQ(f.passed->time(), dieTime);
    EXPECT_FLOAT_EQ(f.sounds->jjabuSound->time(), jjabuTime);
    EXPECT_EQ(f.Haptics(), std::vector<HapticType>{HapticType::RigidImpact})
        << "the jjabu haptic comes even when its sound is still playing";
}

TEST(SoundsManager, ABusySwordSkipsTheWholeHit)
{
    SoundsFixture f;
    // With a single sword in the list the random pick can only land on the busy one.
    f.sounds->swordAttackSound = {f.sounds->swordAttackSound[0]};
    f.sounds->swordAttackSound[0]->Play();
    f.Frames(6);
    float time = f.sounds->swordAttackSound[0]->time();
    // At about one haptic in 21 hits, the rate the next test expects, 300 hits would give some 14
    // haptics, so an empty list is not luck.
    for (int i = 0; i < 300; ++i) f.sounds->PlayRandomSwordAttack();
    EXPECT_TRUE(f.Haptics().empty());
    EXPECT_FLOAT_EQ(f.sounds->swordAttackSound[0]->time(), time);
}

TEST(SoundsManager, SwordAndBossHitsGiveTheirHapticOnceInAWhile)
{
    struct Case
    {
        const char* name;
        void (SoundsManager::*hit)();
        // 2100 sword hits for about a hundred haptics means one in 21, and 1100 boss hits means
        // one in 11.
        int calls; // about a hundred haptics expected
        HapticType haptic;
    };
    for (auto [name, hit, calls, haptic] :
         {Case{"sword", &SoundsManager::PlayRandomSwordAttack, 2100, HapticType::SoftImpact},
          Case{"boss", &SoundsManager::PlayRandomBossAttack, 1100, HapticType::HeavyImpact}}) {
        SCOPED_TRACE(name);
        SoundsFixture f;
        Brackwater::SoundsButton::state = false; // the sources stay free, so every hit counts
        for (int i = 0; i < calls; ++i) (f.sounds->*hit)();
        auto haptics = f.Haptics();
        // For independent hits the spread around a hundred is about ten, so 40 and 170 lie at
        // least six spreads away. A wrong rate still fails, but ordinary randomness hardly can.
        EXPECT_GT(haptics.size(), 40u);
        EXPECT_LT(haptics.size(), 170u);
        // A C++17 lambda cannot capture a structured binding by name, so the value is copied into
        // a capture of its own.
        EXPECT_TRUE(
            std::all_of(haptics.begin(), haptics.end(), [want = haptic](HapticType t) { return t == want; }));
    }
}
