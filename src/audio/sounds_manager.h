#pragma once
// The game's sound effects, each paired with a haptic. An operation plays at most one source, only
// while the sound switch is on, and asks for at most one haptic, only while the vibration switch is
// on; the two tests are independent. No game code calls these: they are the responses of event
// listeners and other bindings wired in the layout.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class LevelManager;

class SoundsManager : public engine::ComponentOf<SoundsManager>
{
public:
    // Boss models voiced by bossGirlSound.
    static constexpr std::array<int, 3> kFemaleBossCharacters{3, 8, 12};
    static constexpr float kTowerPitchStep = 0.05f; // each tower tick of a level plays 5 % higher
    static constexpr int kSwordHapticOdds = 21;     // one sword hit in 21 gives a haptic
    static constexpr int kBossHapticOdds = 11;

    engine::Ref<engine::AudioSource> soldierAddedSound;
    engine::Ref<engine::AudioSource> soldierStopSound;
    std::vector<engine::Ref<engine::AudioSource>> swordAttackSound;
    engine::Ref<engine::AudioSource> towerBonusSound;
    engine::Ref<engine::AudioSource> jjabuSound;
    engine::Ref<engine::AudioSource> doorSound;
    engine::Ref<engine::AudioSource> fireworkSound;
    engine::Ref<engine::AudioSource> moneySound;
    engine::Ref<engine::AudioSource> bossSound;
    engine::Ref<engine::AudioSource> bossGirlSound;
    engine::Ref<engine::AudioSource> powerUpSound;
    engine::Ref<engine::AudioSource> checkPickSound;
    int32_t bonusIndex = 0; // tower ticks played since the scene loaded

    void PlaySound(engine::AudioSource* source);
    void PlayCheckPickSound();
    void PlayDoorSound();
    void PlayFireworkSound();
    void PlayBossSound();
    void PlayPowerUpSound();
    void PlayMoneySound();
    void PlayAddedSound(engine::AudioSource* source);
    void PlaySoldierStopSound(engine::AudioSource* source);
    void PlayRandomSwordAttack();
    void PlayRandomBossAttack();
    void PlayTowerBonusSound();
    void PlayDieSound(engine::AudioSource* source);
    void PlayJjabuSound();

    void VisitRefs(engine::RefVisitor& v) override;

private:
    using Trigger = void (LevelManager::*)();
    // Plays `source` when the sound switch is on; `what` names it in the trace and in warnings.
    void Play(engine::AudioSource* source, const std::string& what);
    void Haptic(Trigger trigger);
    bool Present(engine::AudioSource* source, const std::string& what);

    std::set<std::string> warned_;
};
