/*
 * Keeps the player's coins, item states, stair counts, chosen character, sound and vibration
 * settings and level as integers in the engine's Prefs. No copy is held here, so a getter asks
 * Prefs on each call and a setter hands its value straight on. Stair counts can be reached by a
 * named pair or by step number, and both routes end at the same keys. Values pass through
 * unchanged except the level, which is clamped when read.
 */
#include "progress/player_prefs_manager.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

#include <algorithm>
#include <array>

namespace Brackwater {

using engine::Prefs;

int PlayerPrefsManager::GetCoins() { return Prefs::GetInt(COINSKEY); }
void PlayerPrefsManager::SaveCoins(int coinsAmount) { Prefs::SetInt(COINSKEY, coinsAmount); }

// Each item has its own entry, whose key is the shared prefix followed by the index in decimal, so
// index 12 ends in "12". The setter must build the key the same way, or saved states would no
// longer be found.
int PlayerPrefsManager::GetItemUnlockedState(int itemIndex)
{
    return Prefs::GetInt(ITEMUNLOCKEDKEY + std::to_string(itemIndex));
}
void PlayerPrefsManager::SetItemUnlockedState(int itemIndex, int state)
{
    Prefs::SetInt(ITEMUNLOCKEDKEY + std::to_string(itemIndex), state);
}

int PlayerPrefsManager::GetBonusCount() { return Prefs::GetInt(BONUSCOUNT); }
void PlayerPrefsManager::SetBonusCount(int count) { Prefs::SetInt(BONUSCOUNT, count); }
int PlayerPrefsManager::GetBonus2Count() { return Prefs::GetInt(BONUS2COUNT); }
void PlayerPrefsManager::SetBonus2Count(int count) { Prefs::SetInt(BONUS2COUNT, count); }
int PlayerPrefsManager::GetBonus3Count() { return Prefs::GetInt(BONUS3COUNT); }
void PlayerPrefsManager::SetBonus3Count(int count) { Prefs::SetInt(BONUS3COUNT, count); }
int PlayerPrefsManager::GetBonus4Count() { return Prefs::GetInt(BONUS4COUNT); }
void PlayerPrefsManager::SetBonus4Count(int count) { Prefs::SetInt(BONUS4COUNT, count); }
int PlayerPrefsManager::GetBonus5Count() { return Prefs::GetInt(BONUS5COUNT); }
void PlayerPrefsManager::SetBonus5Count(int count) { Prefs::SetInt(BONUS5COUNT, count); }
int PlayerPrefsManager::GetBonus6Count() { return Prefs::GetInt(BONUS6COUNT); }
void PlayerPrefsManager::SetBonus6Count(int count) { Prefs::SetInt(BONUS6COUNT, count); }
int PlayerPrefsManager::GetBonus7Count() { return Prefs::GetInt(BONUS7COUNT); }
void PlayerPrefsManager::SetBonus7Count(int count) { Prefs::SetInt(BONUS7COUNT, count); }
int PlayerPrefsManager::GetBonus8Count() { return Prefs::GetInt(BONUS8COUNT); }
void PlayerPrefsManager::SetBonus8Count(int count) { Prefs::SetInt(BONUS8COUNT, count); }
int PlayerPrefsManager::GetBonus9Count() { return Prefs::GetInt(BONUS9COUNT); }
void PlayerPrefsManager::SetBonus9Count(int count) { Prefs::SetInt(BONUS9COUNT, count); }
int PlayerPrefsManager::GetBonus10Count() { return Prefs::GetInt(BONUS10COUNT); }
void PlayerPrefsManager::SetBonus10Count(int count) { Prefs::SetInt(BONUS10COUNT, count); }

// Maps a step counted from 1 to its key, or returns null after logging a warning when the step is
// out of range. Step 1 gives BONUSCOUNT, which has no digit, and step 2 gives BONUS2COUNT.
const std::string* PlayerPrefsManager::StairCountKey(int step)
{
    // The order is the step order. If kStairSteps grows past the keys listed, the extra slots are
    // null, so add a key with it.
    static const std::array<const std::string*, kStairSteps> keys = {
        &BONUSCOUNT,  &BONUS2COUNT, &BONUS3COUNT, &BONUS4COUNT, &BONUS5COUNT,
        &BONUS6COUNT, &BONUS7COUNT, &BONUS8COUNT, &BONUS9COUNT, &BONUS10COUNT,
    };
    if (step < 1 || step > kStairSteps) {
        engine::Log::Warning(engine::LogChannel::Progress, "there is no stair step " + std::to_string(step));
        return nullptr;
    }
    return keys[static_cast<std::size_t>(step - 1)];
}

int PlayerPrefsManager::GetStairCount(int step)
{
    // An unknown step reads as 0, and SetStairCount writes nothing for one.
    const std::string* key = StairCountKey(step);
    return key ? Prefs::GetInt(*key) : 0;
}

void PlayerPrefsManager::SetStairCount(int step, int count)
{
    if (const std::string* key = StairCountKey(step)) Prefs::SetInt(*key, count);
}

int PlayerPrefsManager::GetCurCharacter() { return Prefs::GetInt(CURCHARACTER); }
void PlayerPrefsManager::SetCurCharacter(int itemIndex) { Prefs::SetInt(CURCHARACTER, itemIndex); }

int PlayerPrefsManager::GetSoundState() { return Prefs::GetInt(SOUNDKEY); }
void PlayerPrefsManager::SetSoundState(int state) { Prefs::SetInt(SOUNDKEY, state); }

int PlayerPrefsManager::GetVibrationState() { return Prefs::GetInt(VIBRATIONKEY); }
void PlayerPrefsManager::SetVibrationState(int state) { Prefs::SetInt(VIBRATIONKEY, state); }

// Limits a level index to 0 through kMaxLevel, both included, so -3 becomes 0. The wide parameter
// lets the comparison happen before narrowing to int.
int PlayerPrefsManager::ClampLevel(long long level)
{
    return static_cast<int>(std::clamp<long long>(level, 0, kMaxLevel));
}
// The range is applied here because SaveLevel stores its argument as given.
int PlayerPrefsManager::GetLevel() { return ClampLevel(Prefs::GetInt(LEVELKEY)); }
void PlayerPrefsManager::SaveLevel(int level) { Prefs::SetInt(LEVELKEY, level); }

} // namespace Brackwater
