#pragma once
// The key room, a bonus screen between levels: a row of closed chests, a few keys and a best prize on
// show. Each key opens one chest of the player's choice; most hold coins, which fly to the room's
// counter and are added to the balance. When the keys are gone a popup offers three more keys for a
// rewarded video; after the second refill the first chest opened yields the best prize, a locked
// character of the shop. Then the room ends and the next level starts.
//
// The room sets itself up on the first frame of every scene load, shown or not.
#include "economy/coin_item_effect.h"
#include "enemies/game_event.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/events/engine_event.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

namespace Lootwick {

class GameController : public engine::ComponentOf<GameController>
{
public:
    enum class RewardEnum : int32_t
    {
        None = 0,
        Gold = 1,
        Energy = 2,
        Life = 3,
        Gem1 = 4,
        Gem2 = 5,
        Gem3 = 6,
        Gem4 = 7,
        Money = 8,
    };

    // One chest's reward. Every kind pays its coins; only Money counts towards the popup's total.
    struct MultiDimensionalRewards
    {
        RewardEnum rewardType = RewardEnum::None;
        engine::SpritePtr icon; // shown in the opened chest and in the popup row
        engine::TexturePtr confetiIcon;
        int rewardAmount = 0; // coins; multiplied in place when the rewards are placed
        int lootboxId = 0;    // the chest position that holds it, assigned when the rewards are placed
    };

    static constexpr float kChestRevealSeconds = 1.0f; // from the opening to the chest's reveal
    static constexpr float kChestCoinSeconds = 0.5f;   // from the coin burst to the coins being added
    static constexpr float kRoundEndSeconds = 1.0f;
    static constexpr float kLastRoundLeaveSeconds = 2.0f;
    static constexpr float kNoThanksSeconds = 2.5f;
    static constexpr float kNoThanksFadeSeconds = 1.0f;
    static constexpr float kCountUpSeconds = 0.3f;
    static constexpr int kKeysPerRefill = 3;
    // AddKey refuses once keys in hand plus chests opened this round would pass this.
    static constexpr int kKeyLimit = 8;
    // Refills after which the next opening awards the best-prize character.
    static constexpr int kRefillsForCharacter = 2;
    // Characters (not counting character 0) that must be unlocked before chest amounts are multiplied.
    static constexpr int kUnlockedForMultipliers = 7;
    static constexpr glm::vec3 kPrizeLocalPosition{-15.0f, 30.0f, 0.0f};
    static constexpr float kRayScale = 0.4f;
    static constexpr float kBestPrizeScale = 9.0f;
    static constexpr float kPrizeSlotShare = 1.3f; // the revealed prize, as a share of its slot
    static constexpr float kCharacterImageScale = 2.0f;
    static constexpr glm::vec3 kBurstOffset{-15.0f, -15.0f, 0.0f};
    static constexpr float kRefilledKeyScale = 0.8f;

    static inline engine::Ref<GameController> _ins;
    // The live room.
    static GameController* ins() { return _ins.get(); }

    std::vector<MultiDimensionalRewards> LootboxRewards; // one per chest
    engine::Ref<engine::GameObject> lootboxTemplate;     // chest with an Animator and a Lootbox
    // One slot per chest position, as many as rewards. A slot's parent holds decorations; its
    // children 1 and 3 are hidden when the chest opens.
    std::vector<engine::Ref<engine::Transform>> lootboxContainers;
    int keyCount = 0; // keys in hand; the layout's value is the keys at entry
    engine::Ref<engine::Transform> popupPanel;
    engine::Ref<engine::Transform> popupParent;
    engine::Ref<engine::GameObject> popupRewardItem; // template of a popup row, with a PopupRewardItem
    engine::Ref<engine::GameObject> noThanksBtn;
    engine::Ref<engine::Text> noThanksTxt;
    engine::Ref<engine::GameObject> bestPrizeImg; // with an Image
    engine::Ref<engine::Text> bestMoney;          // the best prize in coins when no character is left
    engine::Ref<engine::GameObject> keyObject, keyObject_2, keyObject_3; // Image and Animator each
    engine::Ref<engine::Text> keyCountText;
    engine::Ref<engine::Text> totalMoneyText;
    engine::Ref<engine::ParticleSystem> confetiEffect;
    GameEventPtr checkPickEvent;        // raised one second after each chest opens
    engine::EngineEvent<> moreKeyEvent; // the layout connects it to CallRewardedAdCallBack
    std::vector<int> selectedRewardIds; // rewards of the chests opened since the room was set up
    std::vector<int> LootboxIndex;      // shuffled chest positions
    int openedLootboxCount = 0;         // chests opened in the current round
    int rewardMultiplier = 1;
    int totalMoney = 0;     // balance as last read
    int previousMoney = 0;  // balance shown before the last count-up
    int collectedMoney = 0; // Money rewards of the round just played, for the popup row
    int goldIndex = 0, energyIndex = 0, gem1Index = 0, gem2Index = 0, gem3Index = 0, gem4Index = 0,
        lifeIndex = 0;
    int moneyIndex = 0; // the last Money reward counted; its icon labels the popup row
    std::string moneyString = "totalMoney";
    engine::Ref<CoinItemEffect> coinItemEffect; // coin burst spawner; its target is the room's counter
    engine::Ref<engine::GameObject> rayEffect;  // template of the light rays behind a won character
    int lockNum = 0;                            // the best-prize character; 0 = none
    int replayCount = 0;                        // refills taken
    bool isCharcactOpen = false;                // the next opening shows the won character
    bool isCharcactOpenFinish = false;          // the character has been awarded in this room

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    // A tap on the chest at position `index`.
    void LootboxSelected(int index);
    void OnClickCallRewardedAd();
    void CallRewardedAdCallBack();
    void Close() { ResetGame(); }
    void ClaimRewards() { ResetGame(); }
    void DoubleReward() { ResetGame(); }
    void AddKey();
    void SavePlayerProgress(const std::string& st, int value);
    void GetPlayerProgress();

    void SpawnLootboxes();
    void SetLootboxIndexes();
    void SetRewardPositions();
    void SetBestPrize();
    void checkOpenCharacter();
    void CreateRewardItem(int index, int count);
    void ResetGame();

    // Forward Fisher-Yates with the game's random source, so the seed decides the chest layout and a
    // replay deals the same chests.
    template <class T> static void Shuffle(std::vector<T>& array)
    {
        for (size_t i = 0; i + 1 < array.size(); ++i) {
            size_t j = i + RandomBelow(array.size() - i);
            std::swap(array[i], array[j]);
        }
    }

    static const char* ToString(RewardEnum type);

private:
    // Uniform in [0, bound).
    static size_t RandomBelow(size_t bound);

    engine::Routine ChestRoutine(bool paysCoins, int index, int amount);
    engine::Routine ChestCoinBurst(int index, int amount);
    engine::Routine CountUp();
    engine::Routine RoundEnd();
    engine::Routine NextLevel(float delay);
    void StartNextLevel(float delay);
    void ClearPopupRows();
    engine::GameObject* Chest(int index) const;
    static void HideChild(engine::Transform* parent, int child);

    std::vector<engine::Ref<engine::GameObject>> chests_; // the chest clone of each slot
    std::vector<bool> opened_;                            // chests opened since the room was set up
    size_t roundFirstReward_ = 0; // first entry of selectedRewardIds that belongs to this round
    int pendingChestCoins_ = 0;   // coins of opened chests not added yet
    std::vector<engine::RoutineId> chestRoutines_; // cut short when the room goes away
    bool leaving_ = false;                         // the way to the next level has begun
};

} // namespace Lootwick
