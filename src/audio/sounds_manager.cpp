/*
 * The public methods send a source through Play and a LevelManager trigger through Haptic, though
 * some use only one of the two. Play tests the sound switch and Haptic the vibration switch, so
 * muting the sound does not stop the haptics. Sounds that can be asked for in quick succession,
 * such as sword hits, first check whether their source is still playing, so it is not restarted.
 * Between calls only bonusIndex and the set of names already warned about are changed here.
 */
#include "audio/sounds_manager.h"

#include "audio/sounds_button.h"
#include "audio/vibration_button.h"
#include "engine/automation/trace.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "flow/level_manager.h"

#include <algorithm>

namespace {

// Null sources share the name "(none)", and so a single warning.
std::string NameOf(const engine::AudioSource* source)
{
    return source ? source->gameObject().name : std::string("(none)");
}

} // namespace

// Warns once per name: insert reports whether the name is new, which keeps a repeated effect from
// flooding the log.
bool SoundsManager::Present(engine::AudioSource* source, const std::string& what)
{
    if (source) return true;
    if (warned_.insert(what).second)
        engine::Log::Warning(engine::LogChannel::Audio, "sound effect " + what + " has no audio source");
    return false;
}

// The switch is tested first, so a missing source is reported only while sound is on, and the
// trace holds only sounds that were started.
void SoundsManager::Play(engine::AudioSource* source, const std::string& what)
{
    if (!Brackwater::SoundsButton::state || !Present(source, what)) return;
    source->Play();
    if (engine::Trace::enabled()) engine::Trace::Emit("sound", {{"name", what}});
}

void SoundsManager::Haptic(Trigger trigger)
{
    if (!Brackwater::VibrationButton::state) return;
    if (LevelManager* manager = LevelManager::Instance.get()) (manager->*trigger)();
}

void SoundsManager::PlaySound(engine::AudioSource* source)
{
    Play(source, NameOf(source));
    Haptic(&LevelManager::TriggerSoftImpact);
}

void SoundsManager::PlayCheckPickSound()
{
    Play(checkPickSound.get(), "checkPickSound");
    Haptic(&LevelManager::TriggerRigidImpact);
}

void SoundsManager::PlayDoorSound()
{
    Play(doorSound.get(), "doorSound");
    Haptic(&LevelManager::TriggerHeavyImpact);
}

void SoundsManager::PlayFireworkSound() { Play(fireworkSound.get(), "fireworkSound"); }

void SoundsManager::PlayBossSound()
{
    LevelManager* manager = LevelManager::Instance.get();
    // Without a level manager boss is -1, which is not in the list, so bossSound plays. Character
    // 8 is in the list and gets bossGirlSound.
    int boss = manager ? manager->enemyCharacter : -1;
    bool female = std::find(kFemaleBossCharacters.begin(), kFemaleBossCharacters.end(), boss) !=
                  kFemaleBossCharacters.end();
    if (female)
        Play(bossGirlSound.get(), "bossGirlSound");
    else
        Play(bossSound.get(), "bossSound");
    Haptic(&LevelManager::TriggerHeavyImpact);
}

void SoundsManager::PlayPowerUpSound()
{
    Play(powerUpSound.get(), "powerUpSound");
    Haptic(&LevelManager::TriggerHeavyImpact);
}

void SoundsManager::PlayMoneySound()
{
    Play(moneySound.get(), "moneySound");
    Haptic(&LevelManager::TriggerFailure);
}

void SoundsManager::PlayAddedSound(engine::AudioSource* source)
{
    Play(source, NameOf(source));
    Haptic(&LevelManager::TriggerLightImpact);
}

void SoundsManager::PlaySoldierStopSound(engine::AudioSource* source)
{
    Play(source, NameOf(source));
    Haptic(&LevelManager::TriggerRigidImpact);
}

void SoundsManager::PlayRandomSwordAttack()
{
    if (swordAttackSound.empty()) return;
    // The upper bound is exclusive: with 4 sources i runs from 0 to 3. An empty list has no valid
    // index, hence the return above.
    int i = engine::Random::Range(0, static_cast<int>(swordAttackSound.size()));
    engine::AudioSource* source = swordAttackSound[static_cast<size_t>(i)].get();
    // A busy source skips the whole hit, haptic included.
    if (source && source->isPlaying()) return;
    Play(source, "swordAttackSound[" + std::to_string(i) + "]");
    // The switch is tested before the draw, so no random number is used up while vibration is off.
    if (Brackwater::VibrationButton::state && engine::Random::Range(0, kSwordHapticOdds) == 0)
        Haptic(&LevelManager::TriggerSoftImpact);
}

// Gives at most a haptic, once in 11 draws; the chosen source is only asked whether it is busy,
// and a null one counts as free.
void SoundsManager::PlayRandomBossAttack()
{
    if (swordAttackSound.empty()) return;
    int i = engine::Random::Range(0, static_cast<int>(swordAttackSound.size()));
    engine::AudioSource* source = swordAttackSound[static_cast<size_t>(i)].get();
    bool busy = source && source->isPlaying();
    if (!busy && Brackwater::VibrationButton::state && engine::Random::Range(0, kBossHapticOdds) == 0)
        Haptic(&LevelManager::TriggerHeavyImpact);
}

// The first tick plays at pitch 1.0 and the fifth, with bonusIndex 4, at 1.2. The pitch is set
// before Play so that it applies to this tick.
void SoundsManager::PlayTowerBonusSound()
{
    // The pitch rises with every tick, heard or not, so switching sound on mid-tower picks up the climb.
    if (engine::AudioSource* source = towerBonusSound.get())
        source->SetPitch(1.0f + kTowerPitchStep * static_cast<float>(bonusIndex));
    Play(towerBonusSound.get(), "towerBonusSound");
    Haptic(&LevelManager::TriggerRigidImpact);
    ++bonusIndex;
}

void SoundsManager::PlayDieSound(engine::AudioSource* source)
{
    if (source && source->isPlaying()) return;
    Play(source, NameOf(source));
}

// A busy source skips only the sound, not the haptic. A null source still goes to Play, which
// warns about it.
void SoundsManager::PlayJjabuSound()
{
    engine::AudioSource* source = jjabuSound.get();
    if (!source || !source->isPlaying()) Play(source, "jjabuSound");
    Haptic(&LevelManager::TriggerRigidImpact);
}

void SoundsManager::VisitRefs(engine::RefVisitor& v)
{
    v(soldierAddedSound);
    v(soldierStopSound);
    v(swordAttackSound);
    v(towerBonusSound);
    v(jjabuSound);
    v(doorSound);
    v(fireworkSound);
    v(moneySound);
    v(bossSound);
    v(bossGirlSound);
    v(powerUpSound);
    v(checkPickSound);
}
