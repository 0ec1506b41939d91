/*
 * Checks how saved progress maps onto string keys in the preference store that PlayerPrefsManager,
 * PrefManager and Prefs share. Most tests write through one of these layers and read through
 * another, so a wrong key or a value kept outside the store shows up. The current store is global
 * state, which is why the fixture replaces it around each test and some loops replace it again
 * between cases. The last test puts a file-backed store in its place to show that values outlive
 * the store object.
 */
#include "progress/player_prefs_manager.h"
#include "progress/pref_manager.h"

#include "engine/prefs/file_pref_backend.h"
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Brackwater {
namespace {

using engine::Prefs;
using engine::PrefStore;

// Every test starts from a fresh in-memory store, as a fresh install would.
class SavedProgress : public ::testing::Test
{
protected:
    void SetUp() override { Prefs::Use(nullptr); }
    // Drops whatever store the test left in place, including a file-backed one, so the next test
    // can't read its values.
    void TearDown() override { Prefs::Use(nullptr); }
};

// One row per stored key, pairing the literal key with its getter and setter so that the same
// checks can loop over all of them.
struct KeyAccessor
{
    const char* key;
    int stairStep; // 0 when the key is not a stair counter
    std::function<int()> get;
    std::function<void(int)> set;
};

// Items have no fixed key: the item number is appended to a prefix, so item 12 is stored under
// ITEMUNLOCKED12. Items 12 and 0 stand for the whole family here, and 0 shows that the number is
// appended even when it is zero.
std::vector<KeyAccessor> AllAccessors()
{
    using P = PlayerPrefsManager;
    return {
        {"COINS", 0, P::GetCoins, P::SaveCoins},
        {"ITEMUNLOCKED12", 0, [] { return P::GetItemUnlockedState(12); },
         [](int v) { P::SetItemUnlockedState(12, v); }},
        {"ITEMUNLOCKED0", 0, [] { return P::GetItemUnlockedState(0); },
         [](int v) { P::SetItemUnlockedState(0, v); }},
        {"CURCHARACTER", 0, P::GetCurCharacter, P::SetCurCharacter},
        {"SOUNDS", 0, P::GetSoundState, P::SetSoundState},
        {"VIBRATIONKEY", 0, P::GetVibrationState, P::SetVibrationState},
        {"LEVEL", 0, P::GetLevel, P::SaveLevel},
        {"BONUSCOUNT", 1, P::GetBonusCount, P::SetBonusCount},
        {"BONUS2COUNT", 2, P::GetBonus2Count, P::SetBonus2Count},
        {"BONUS3COUNT", 3, P::GetBonus3Count, P::SetBonus3Count},
        {"BONUS4COUNT", 4, P::GetBonus4Count, P::SetBonus4Count},
        {"BONUS5COUNT", 5, P::GetBonus5Count, P::SetBonus5Count},
        {"BONUS6COUNT", 6, P::GetBonus6Count, P::SetBonus6Count},
        {"BONUS7COUNT", 7, P::GetBonus7Count, P::SetBonus7Count},
        {"BONUS8COUNT", 8, P::GetBonus8Count, P::SetBonus8Count},
        {"BONUS9COUNT", 9, P::GetBonus9Count, P::SetBonus9Count},
        {"BONUS10COUNT", 10, P::GetBonus10Count, P::SetBonus10Count},
    };
}

TEST_F(SavedProgress, FreshInstallReadsTheStartValues)
{
    EXPECT_EQ(PlayerPrefsManager::GetLevel(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetCurCharacter(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetSoundState(), 0) << "0 is sound on";
    EXPECT_EQ(PlayerPrefsManager::GetVibrationState(), 0) << "0 is vibration on";
    // Rules out only 1, the value stored for an unlocked item, and leaves open which other value
    // an untouched item reads.
    for (int item = 0; item < 20; ++item)
        EXPECT_NE(PlayerPrefsManager::GetItemUnlockedState(item), 1) << item;
    for (int step = 1; step <= PlayerPrefsManager::kStairSteps; ++step) {
        EXPECT_EQ(PlayerPrefsManager::GetStairCount(step), 0) << step;
    }
}

TEST_F(SavedProgress, EachAccessorPairUsesItsOwnKeyAndNoOther)
{
    for (const auto& accessor : AllAccessors()) {
        SCOPED_TRACE(accessor.key);
        // A new store for each row, so the size check below counts only what this one setter
        // wrote. A setter that touched a second key would make it 2.
        Prefs::Use(nullptr);
        accessor.set(37);
        EXPECT_EQ(Prefs::GetInt(accessor.key), 37);
        EXPECT_EQ(Prefs::Current().Values().size(), 1u);
        EXPECT_EQ(accessor.get(), 37);
        // Stored behind the accessor's back, to show that the getter reads the store and holds no
        // copy of the 37. The level getter turns the -2 into 0, while the others hand it back
        // unchanged.
        Prefs::SetInt(accessor.key, -2);
        // The level index alone reads within its range (0 .. kMaxLevel), whoever stored it.
        EXPECT_EQ(accessor.get(), accessor.key == PlayerPrefsManager::LEVELKEY ? 0 : -2)
            << "reads what was stored under the key by anyone";
    }
}

TEST_F(SavedProgress, KeyFieldsHoldTheKeyStrings)
{
    using P = PlayerPrefsManager;
    // The item entry is the bare prefix, without a number. Changing any of these strings would
    // orphan the values that players have already saved under it.
    const std::vector<std::pair<const std::string*, const char*>> fields = {
        {&P::COINSKEY, "COINS"},
        {&P::ITEMUNLOCKEDKEY, "ITEMUNLOCKED"},
        {&P::SOUNDKEY, "SOUNDS"},
        {&P::VIBRATIONKEY, "VIBRATIONKEY"},
        {&P::LEVELKEY, "LEVEL"},
        {&P::BONUSCOUNT, "BONUSCOUNT"},
        {&P::BONUS2COUNT, "BONUS2COUNT"},
        {&P::BONUS3COUNT, "BONUS3COUNT"},
        {&P::BONUS4COUNT, "BONUS4COUNT"},
        {&P::BONUS5COUNT, "BONUS5COUNT"},
        {&P::BONUS6COUNT, "BONUS6COUNT"},
        {&P::BONUS7COUNT, "BONUS7COUNT"},
        {&P::BONUS8COUNT, "BONUS8COUNT"},
        {&P::BONUS9COUNT, "BONUS9COUNT"},
        {&P::BONUS10COUNT, "BONUS10COUNT"},
        {&P::CURCHARACTER, "CURCHARACTER"},
    };
    for (const auto& [field, key] : fields) EXPECT_EQ(*field, key);
}

TEST_F(SavedProgress, StairCountsByStepMatchTheNamedCounters)
{
    // Counts the stair rows met, so that a step added to kStairSteps without a row in AllAccessors
    // fails the test instead of going unchecked.
    int stairs = 0;
    for (const auto& accessor : AllAccessors()) {
        if (accessor.stairStep == 0) continue;
        SCOPED_TRACE(accessor.key);
        ++stairs;
        // Writes by step and reads by name, then the other way round. The factors differ so that
        // the second check can't pass on the first value: step 4 holds 12, then 20.
        PlayerPrefsManager::SetStairCount(accessor.stairStep, accessor.stairStep * 3);
        EXPECT_EQ(accessor.get(), accessor.stairStep * 3);
        accessor.set(accessor.stairStep * 5);
        EXPECT_EQ(PlayerPrefsManager::GetStairCount(accessor.stairStep), accessor.stairStep * 5);
    }
    EXPECT_EQ(stairs, PlayerPrefsManager::kStairSteps);

    // The loop above filled the store, and the emptiness check below needs a clean one.
    Prefs::Use(nullptr);
    // 0 and 11 lie just outside the valid steps 1 to 10. Writing to them is ignored and reading
    // them gives 0.
    for (int step : {0, 11, -1}) {
        PlayerPrefsManager::SetStairCount(step, 5);
        EXPECT_EQ(PlayerPrefsManager::GetStairCount(step), 0) << step;
    }
    EXPECT_TRUE(Prefs::Current().Values().empty()) << "a step that does not exist writes nothing";
}

TEST_F(SavedProgress, OnlyZeroMeansOnForTheSwitches)
{
    // 2 is neither of the usual switch values, so this catches a getter that reduces the stored
    // number to 0 or 1.
    Prefs::SetInt("SOUNDS", 2);
    Prefs::SetInt("VIBRATIONKEY", 2);
    EXPECT_NE(PlayerPrefsManager::GetSoundState(), 0);
    EXPECT_NE(PlayerPrefsManager::GetVibrationState(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetSoundState(), 2) << "the stored value is returned as it is";
}

// Any stored number other than 1 reads as false, even when the default is true. The default counts
// only when the key is missing or its text is not a number.
TEST_F(SavedProgress, GetBoolIsTrueExactlyForOne)
{
    struct Case
    {
        const char* name;
        std::function<void()> store;
        // For keys that hold a number this is the opposite of the expected result, so a GetBool
        // that just returned its default would fail.
        bool def;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"1", [] { Prefs::SetInt("B", 1); }, false, true},
        {"0", [] { Prefs::SetInt("B", 0); }, true, false},
        {"5", [] { Prefs::SetInt("B", 5); }, true, false},
        {"-1", [] { Prefs::SetInt("B", -1); }, true, false},
        {"missing, default true", [] {}, true, true},
        {"missing, default false", [] {}, false, false},
        {"a string, default true", [] { Prefs::SetString("B", "yes"); }, true, true},
        {"a string, default false", [] { Prefs::SetString("B", "yes"); }, false, false},
        {"a number in quotes reads as the number", [] { Prefs::SetString("B", "1"); }, false, true},
        {"SetBool true", [] { PrefManager::SetBool("B", true); }, false, true},
        {"SetBool false", [] { PrefManager::SetBool("B", false); }, true, false},
    };
    for (const auto& c : cases) {
        Prefs::Use(nullptr);
        c.store();
        EXPECT_EQ(PrefManager::GetBool("B", c.def), c.expected) << c.name;
    }
    // SetBool stores plain integers, so GetInt can read them. The default of 9 in the second read
    // tells a stored 0 from a missing key.
    PrefManager::SetBool("B", true);
    EXPECT_EQ(Prefs::GetInt("B"), 1);
    PrefManager::SetBool("B", false);
    EXPECT_EQ(Prefs::GetInt("B", 9), 0);
}

TEST_F(SavedProgress, PrefManagerSharesTheStore)
{
    EXPECT_EQ(PrefManager::GetInt("REFRESHCOUNT", 0), 0);
    EXPECT_EQ(PrefManager::GetInt("REFRESHCOUNT", 4), 4);
    EXPECT_EQ(PrefManager::GetString("LanguageSaveFile", "en"), "en");
    // The read just above returned its default without storing it, so the key still doesn't exist.
    EXPECT_FALSE(PrefManager::HasKey("LanguageSaveFile"));

    PrefManager::SetInt("COINS", 250);
    PrefManager::SetString("LanguageSaveFile", "pt");
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 250);
    EXPECT_EQ(PrefManager::GetString("LanguageSaveFile", "en"), "pt");
    EXPECT_TRUE(PrefManager::HasKey("LanguageSaveFile"));

    // Clear empties the whole shared store, so the coins that PlayerPrefsManager reads go back to
    // 0 as well.
    PrefManager::Clear();
    EXPECT_FALSE(PrefManager::HasKey("COINS"));
    EXPECT_FALSE(PrefManager::HasKey("LanguageSaveFile"));
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 0);
}

TEST_F(SavedProgress, ProgressSurvivesAnAppRestart)
{
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "sandmarch_progress_restart";
    // The folder name is fixed, so files left by an interrupted run would otherwise be read as
    // saved progress.
    std::filesystem::remove_all(folder);
    auto open = [&folder] {
        // Each call builds a new store over the same folder and hands its ownership to Prefs.
        // Values found after the second call must therefore have come from disk.
        Prefs::Use(std::make_unique<PrefStore>(std::make_unique<engine::FilePrefBackend>(folder.string())));
    };

    open();
    PrefManager::SetInt("REFRESHCOUNT", 2);
    PlayerPrefsManager::SaveCoins(90);
    PlayerPrefsManager::SetItemUnlockedState(3, 1);
    // The values have to reach the files before the store is replaced, and the reads after
    // reopening mean nothing if this fails, hence the ASSERT.
    ASSERT_TRUE(Prefs::Flush());
    // Stands for the app closing. Reading 0 from the empty store shows that the 2 is not
    // remembered anywhere outside the store.
    Prefs::Use(nullptr);
    EXPECT_EQ(PrefManager::GetInt("REFRESHCOUNT", 0), 0) << "a different store is in use";

    open();
    EXPECT_EQ(PrefManager::GetInt("REFRESHCOUNT", 0), 2);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 90);
    EXPECT_EQ(PlayerPrefsManager::GetItemUnlockedState(3), 1);
    // Lets go of the file-backed store before its folder is deleted.
    Prefs::Use(nullptr);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Brackwater
