#pragma once
// The game's sound effects, synthesised by code when first asked for (mono, 44.1 kHz, well under two
// seconds, peaks below full scale, soft edges so nothing clicks) and shared from then on. Names are
// the SoundsManager sources they belong to:
//
//   soundsManager.doorSound->clip = SoundLibrary::Shared().Get(SoundLibrary::kDoor);
//   for (auto& clip : SoundLibrary::Shared().SwordAttacks()) ...   // one source each
#include "engine/audio/audio_clip.h"

#include <future>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class SoundLibrary
{
public:
    static constexpr int kSampleRate = 44100;

    // One clip per source of SoundsManager.
    static constexpr const char* kSoldierAdded = "soldierAddedSound";
    static constexpr const char* kSoldierStop = "soldierStopSound";
    static constexpr const char* kSwordAttack0 = "swordAttackSound0";
    static constexpr const char* kSwordAttack1 = "swordAttackSound1";
    static constexpr const char* kSwordAttack2 = "swordAttackSound2";
    static constexpr const char* kTowerBonus = "towerBonusSound";
    static constexpr const char* kJjabu = "jjabuSound";
    static constexpr const char* kDoor = "doorSound";
    static constexpr const char* kFirework = "fireworkSound";
    static constexpr const char* kMoney = "moneySound";
    static constexpr const char* kBoss = "bossSound";
    static constexpr const char* kBossGirl = "bossGirlSound";
    static constexpr const char* kPowerUp = "powerUpSound";
    static constexpr const char* kCheckPick = "checkPickSound";
    // Sources the layout hands to the operations that take one: a unit dying, a generic tap.
    static constexpr const char* kDie = "dieSound";
    static constexpr const char* kClick = "clickSound";
    // The shop: the roulette's tick and the unlock fanfare.
    static constexpr const char* kRouletteTick = "rouletteTickSound";
    static constexpr const char* kUnlockedItem = "unlockedItemSound";

    static SoundLibrary& Shared();

    // Every clip name, in the order above.
    static const std::vector<std::string>& Names();
    // The names of the clips of SoundsManager's own sources.
    static const std::vector<std::string>& SoundsManagerNames();

    // Starts synthesising every clip on a worker thread, so a start can do it while it waits for the
    // window; the first Get waits for that work instead of doing its own. Once only; later calls do
    // nothing.
    void PrepareInBackground();
    // Null, with an error in the log, for a name not in Names().
    engine::AudioClipPtr Get(std::string_view name);
    std::vector<engine::AudioClipPtr> SwordAttacks();

    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

private:
    using Clips = std::map<std::string, engine::AudioClipPtr, std::less<>>;
    SoundLibrary() = default;
    Clips clips_;
    std::future<Clips> prepared_;
    bool started_ = false;
};
