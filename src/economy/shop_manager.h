#pragma once
// The character shop: one button per character, a turning showcase of the chosen one, a random
// unlock for coins that runs a short roulette over the locked characters, and coins for a rewarded
// video. It keeps each character's unlocked state and the chosen character in the preference store;
// the soldiers read the choice when they are built and the key room unlocks characters through it.
//
// One integer names a character everywhere: its button's child index under buttonsParent, its sprite
// in itemsSprites, its showcase model's child index under rotatingItemParent, the number in its
// "ITEMUNLOCKED" key and the value saved as "CURCHARACTER". Character 0 is always unlocked.
#include "economy/coin_item_effect.h"
#include "economy/shop_button.h"
#include "enemies/game_event.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/events/engine_event.h"
#include "engine/events/event.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "ui/shop_view.h"

#include <glm/glm.hpp>
#include <vector>

namespace Brackwater {

class UIManager;

class ShopManager : public engine::ComponentOf<ShopManager>, public ShopView
{
public:
    static inline engine::Ref<ShopManager> Instance;
    static inline engine::Event<int> onItemSelected;         // item index; raised by every ShowItem
    static inline engine::Event<int> onRewardedVideoPressed; // rewardAmount
    // The A key starts a random unlock without looking at the balance: a developer's tool, off
    // unless the game was started with --dev.
    static inline bool devShortcuts = false;

    // Roulette of the random unlock: the power shrinks by kPowerDecay each hop, each hop waits
    // round(power) ms, and the roulette stops at the first hop whose power falls below kEndPower.
    static constexpr float kStartPower = 200.0f;
    static constexpr float kEndPower = 80.0f;
    static constexpr float kPowerDecay = 0.96f;
    static constexpr int kMaxRedraws = 10;
    // A random unlock is refused when more characters than this were unlocked at load.
    static constexpr int kUnlockLimit = 8;
    static constexpr int kVideoCoinCount = 15;
    static constexpr float kVideoCoinDelaySeconds = 1.2f;
    static constexpr float kStarEffectScale = 0.2f;
    static constexpr float kStarEffectRadius = 6.0f;
    static constexpr float kStarEffectSeconds = 2.0f;
    // Tint of the selected character's label; the others' labels are white.
    static constexpr glm::vec4 kSelectedLabelColor{21.0f / 255.0f, 91.0f / 255.0f, 172.0f / 255.0f, 1.0f};

    engine::Ref<UIManager> uiManager;
    engine::Ref<engine::Transform> itemParent;        // where the rewarded-video coin burst is placed
    engine::Ref<engine::Transform> buttonsParent;     // its children are the character buttons, in item order
    std::vector<engine::SpritePtr> itemsSprites;      // one picture per character, at least one per button
    std::vector<engine::Ref<ShopButton>> shopButtons; // filled at load
    int itemPrice = 0;                                // coins for one random unlock
    engine::Ref<engine::GameObject> backButton;
    engine::Ref<engine::Button> unlockRandomButton;
    engine::Ref<engine::GameObject> unlockRandomMask; // shown exactly while the unlock button is interactable
    engine::Ref<engine::GameObject> WatchViedoMask;
    engine::Ref<engine::Text> unlockRandomPriceText;
    bool unlocking = false; // a random unlock is running
    engine::Ref<engine::Transform>
        rotatingItemParent;           // one showcase model per character, then the particle background
    engine::SpritePtr lockedSprite;   // background of every button but the selected one
    engine::SpritePtr unlockedSprite; // background of the selected button
    engine::Ref<engine::AudioSource> randomSound; // ticks with every character shown
    engine::Ref<engine::AudioSource> unlockedItemSound;
    int rewardAmount = 0; // coins for a watched rewarded video
    engine::Ref<engine::Text> rewardVideoAmountText;
    engine::EngineEvent<> rewardVideoWatchedEvent; // the layout connects it to RewardVideoWatchedCallback
    engine::Ref<CoinItemEffect> coinItemEffect;    // template of the coin burst spawner
    GameEventPtr checkPickEvent;                   // raised when a random unlock finishes
    engine::Ref<engine::GameObject> particleBg;    // template of the showcase's particle background
    engine::Ref<engine::GameObject> particleBgObj;
    engine::Ref<engine::Text> openNowText;
    int unLockCnt = 0;                // characters unlocked at load; not updated afterwards
    std::vector<int> unlockableItems; // locked characters, rebuilt by each random unlock

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    void LoadData();
    void AddListeners();
    void OpenShop();
    void UnLockBtnEnabler(int unLockCnt) override;
    bool AllItemsUnlocked() const;
    void SelectItem(int itemIndex);
    void SetBefSelect(int itemIndex);
    void ShowItem(int itemIndex);
    void Switch(int index);
    void RandomSelectItem(int befItem, int itemIndex);
    // Starts the random unlock (the unlock button; the developers' A key).
    void UnlockItem();
    // Saves the character as unlocked.
    void UnlockItem(int itemIndex);
    bool IsItemUnlocked(int itemIndex) const;
    void CloseShop();
    void OnClickRewardGetCoin();
    void RewardVideoWatchedCallback();
    void RewardVideoButtonCallback();

    // Number of characters: the buttons under buttonsParent.
    int ItemCount() const;

private:
    engine::Routine RandomUnlock();
    engine::Routine RewardGetCoin();
    void FinishUnlock(int candidate);
    void ShowStarEffect();
    // Puts a clone placed in the showcase on the showcase's layer, children included.
    void ShowInShowcase(engine::GameObject& clone) const;
    // The selected label blue, every other unlocked label white.
    void ShowSelectionTint(int selected);
    ShopButton* ButtonAt(int index) const;
    void SetUnlockButton(bool available);

    // What a random unlock or a video reward still owes when the shop goes away halfway (closed
    // during the roulette or before the video's coins arrive): settled in OnDisable.
    engine::RoutineId rouletteRoutine_{};
    int chargedPrice_ = 0;            // coins taken by the roulette under way
    int characterBeforeRoulette_ = 0; // the choice to go back to if it cannot finish
    int pendingVideoCoins_ = 0;       // video coins not yet added
    std::vector<engine::RoutineId> videoRoutines_;
};

} // namespace Brackwater
