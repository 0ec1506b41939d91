#pragma once
// The game's saved keys, each with a typed getter and setter. Every value is an integer; a missing
// key reads as 0, which is the start value of every counter and the "on" value of both switches.
#include <string>

namespace Brackwater {

class PlayerPrefsManager
{
public:
    static inline const std::string COINSKEY = "COINS";
    // The item index is appended in plain decimal: item 12 is "ITEMUNLOCKED12".
    static inline const std::string ITEMUNLOCKEDKEY = "ITEMUNLOCKED";
    // 0 = on, anything else = off, for both switches.
    static inline const std::string SOUNDKEY = "SOUNDS";
    static inline const std::string VIBRATIONKEY = "VIBRATIONKEY";
    // Zero-based index of the level to play next.
    static inline const std::string LEVELKEY = "LEVEL";
    // Soldiers counted on finish stair steps 1 .. 10 in the current attempt.
    static inline const std::string BONUSCOUNT = "BONUSCOUNT";
    static inline const std::string BONUS2COUNT = "BONUS2COUNT";
    static inline const std::string BONUS3COUNT = "BONUS3COUNT";
    static inline const std::string BONUS4COUNT = "BONUS4COUNT";
    static inline const std::string BONUS5COUNT = "BONUS5COUNT";
    static inline const std::string BONUS6COUNT = "BONUS6COUNT";
    static inline const std::string BONUS7COUNT = "BONUS7COUNT";
    static inline const std::string BONUS8COUNT = "BONUS8COUNT";
    static inline const std::string BONUS9COUNT = "BONUS9COUNT";
    static inline const std::string BONUS10COUNT = "BONUS10COUNT";
    static inline const std::string CURCHARACTER = "CURCHARACTER";

    static constexpr int kStairSteps = 10;

    static int GetCoins();
    static void SaveCoins(int coinsAmount);

    // 1 = unlocked; any other value = locked.
    static int GetItemUnlockedState(int itemIndex);
    static void SetItemUnlockedState(int itemIndex, int state);

    static int GetBonusCount();
    static void SetBonusCount(int count);
    static int GetBonus2Count();
    static void SetBonus2Count(int count);
    static int GetBonus3Count();
    static void SetBonus3Count(int count);
    static int GetBonus4Count();
    static void SetBonus4Count(int count);
    static int GetBonus5Count();
    static void SetBonus5Count(int count);
    static int GetBonus6Count();
    static void SetBonus6Count(int count);
    static int GetBonus7Count();
    static void SetBonus7Count(int count);
    static int GetBonus8Count();
    static void SetBonus8Count(int count);
    static int GetBonus9Count();
    static void SetBonus9Count(int count);
    static int GetBonus10Count();
    static void SetBonus10Count(int count);

    // The stair counters by step number, 1 .. kStairSteps, for code that walks all of them. Another
    // step reads as 0 and is not written.
    static int GetStairCount(int step);
    static void SetStairCount(int step, int count);

    static int GetCurCharacter();
    static void SetCurCharacter(int itemIndex);

    static int GetSoundState();
    static void SetSoundState(int state);

    static int GetVibrationState();
    static void SetVibrationState(int state);

    // The saved level index reads as 0 .. kMaxLevel whatever the file holds: every reader adds to it
    // (the caption shows it plus 1, the next level is it plus 1), which must not overflow an int.
    static constexpr int kMaxLevel = 999999;
    static int ClampLevel(long long level);
    static int GetLevel();
    static void SaveLevel(int level);

private:
    // Null for a step outside 1 .. kStairSteps.
    static const std::string* StairCountKey(int step);
};

} // namespace Brackwater
