/*
 * Runs the character shop: it loads which characters are unlocked, shows the chosen one as a
 * model, sells a random locked one for coins and pays coins for watched videos. One index stands
 * for a character's button, sprite, model and saved state alike. The saved current character is
 * shared: selection and roulette hops both write it, and SetBefSelect reads it to find the button
 * to reset. Coins taken or owed while a routine waits are held in chargedPrice_ and
 * pendingVideoCoins_, which OnDisable settles when the shop is hidden.
 */
#include "economy/shop_manager.h"

#include "ads/ad_manager.h"
#include "engine/automation/trace.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/particle_system.h"
#include "engine/services/services.h"
#include "flow/level_manager.h"
#include "progress/player_prefs_manager.h"
#include "ui/ui_manager.h"

#include <cmath>
#include <string>

namespace Brackwater {

namespace {

constexpr engine::LogChannel kChannel = engine::LogChannel::Economy;
constexpr const char* kParticleBgTag = "shopPartiBg";
constexpr glm::vec4 kWhite{1.0f};

void TraceShop(const char* action, const char* field, int value)
{
    engine::Trace::Emit("shop", {{"action", action}, {field, value}});
}

// Recurses through the whole subtree, because the layer is set object by object and a child would
// otherwise keep its own.
void SetLayer(engine::Transform& t, int layer)
{
    t.gameObject().layer = layer;
    for (int i = 0; i < t.childCount(); ++i) SetLayer(*t.GetChild(i), layer);
}

} // namespace

// ------------------------------------------------------------------------------------------ lifecycle

void ShopManager::Awake() { Instance = this; }

void ShopManager::OnEnable() { OpenShop(); }

void ShopManager::Start()
{
    if (openNowText) openNowText->text = engine::Services::localization().GetText("shop_opennow");
    if (rewardVideoAmountText) rewardVideoAmountText->text = "+" + std::to_string(rewardAmount);
    if (unlockRandomPriceText) unlockRandomPriceText->text = std::to_string(itemPrice);
    LoadData();
    AddListeners();
    // The clone shares its parent with the character models. ShowItem matches child k to character
    // k, so the clone has to sit after the models or it would shift their indexes.
    if (particleBg && rotatingItemParent) {
        engine::GameObject& clone = engine::Instantiate(*particleBg, rotatingItemParent.get());
        clone.transform().SetLocalPosition(glm::vec3(0.0f));
        ShowInShowcase(clone);
        particleBgObj = clone;
    }
}

void ShopManager::Update()
{
    if (devShortcuts && engine::Input::GetKeyDown(engine::Key::A)) UnlockItem();
}

void ShopManager::OnDisable()
{
    // Hiding the shop (closing it, a reload) ends its routines. A roulette cut short gives the coins
    // back and the earlier choice; a watched video still pays.
    if (unlocking) {
        StopRoutine(rouletteRoutine_);
        unlocking = false;
        // Nonzero only between the charge and the end of FinishUnlock. Zero means that nothing was
        // taken, so there is nothing to give back and no choice to restore.
        if (chargedPrice_ > 0) {
            engine::Log::Info(kChannel, "random unlock interrupted: " + std::to_string(chargedPrice_) +
                                            " coins given back");
            UIManager::AddCoins(chargedPrice_);
            chargedPrice_ = 0;
            // Each roulette hop saves its character as the current one through ShowItem, so
            // without this the choice would stay on a character that is still locked.
            PlayerPrefsManager::SetCurCharacter(characterBeforeRoulette_);
        }
    }
    for (engine::RoutineId id : videoRoutines_) StopRoutine(id);
    videoRoutines_.clear();
    // Holds the rewards whose routine was stopped before paying. RewardGetCoin subtracts its
    // amount before it pays, so a reward already paid is not added again here.
    if (pendingVideoCoins_ > 0) {
        UIManager::AddCoins(pendingVideoCoins_);
        pendingVideoCoins_ = 0;
    }
}

void ShopManager::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(uiManager);
    visitor(itemParent);
    visitor(buttonsParent);
    visitor(shopButtons);
    visitor(backButton);
    visitor(unlockRandomButton);
    visitor(unlockRandomMask);
    visitor(WatchViedoMask);
    visitor(unlockRandomPriceText);
    visitor(rotatingItemParent);
    visitor(randomSound);
    visitor(unlockedItemSound);
    visitor(rewardVideoAmountText);
    visitor(rewardVideoWatchedEvent);
    visitor(coinItemEffect);
    visitor(particleBg);
    visitor(particleBgObj);
    visitor(openNowText);
}

// ------------------------------------------------------------------------------------------- loading

int ShopManager::ItemCount() const { return buttonsParent ? buttonsParent->childCount() : 0; }

// Null for an index out of range and also for a slot LoadData left empty because its child has no
// ShopButton, so callers test the result in both cases.
ShopButton* ShopManager::ButtonAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(shopButtons.size())) return nullptr;
    return shopButtons[static_cast<size_t>(index)].get();
}

void ShopManager::LoadData()
{
    unLockCnt = 0;
    // Character 0 is unlocked before anything is read, so the fallback choice below is always one
    // the player owns.
    UnlockItem(0);
    const int count = ItemCount();
    // Sized before the sprite check: if that check fails, the list holds empty slots, and the
    // loops over it skip every one.
    shopButtons.assign(static_cast<size_t>(count), {});
    if (count > static_cast<int>(itemsSprites.size())) {
        engine::Log::Error(kChannel,
                           "Not enough Sprites added to the itemsSprites Array, configuration Impossible");
        return;
    }

    int current = PlayerPrefsManager::GetCurCharacter();
    if (current < 0 || current >= count || !IsItemUnlocked(current)) {
        // A choice this shop cannot show (a damaged save, or a shop with fewer characters now).
        engine::Log::Warning(kChannel,
                             "saved CURCHARACTER " + std::to_string(current) +
                                 " is not an unlocked character of this shop; character 0 is chosen");
        current = 0;
        PlayerPrefsManager::SetCurCharacter(current);
    }

    for (int i = 0; i < count; ++i) {
        const bool unlocked = IsItemUnlocked(i);
        ShopButton* button = buttonsParent->GetChild(i)->gameObject().GetComponent<ShopButton>();
        if (!button) {
            engine::Log::Error(kChannel, "shop button " + std::to_string(i) + " ('" +
                                             buttonsParent->GetChild(i)->gameObject().name +
                                             "') has no ShopButton component");
            continue;
        }
        if (button->itemImage) button->itemImage->sprite = itemsSprites[static_cast<size_t>(i)];
        engine::Image* own = button->GetComponent<engine::Image>();
        // Only the current character's button gets the selected outline here; the other buttons
        // keep the outline of the layout until the first selection.
        if (i == current) {
            button->SetSelected(true);
            button->SetContainerSprite(unlockedSprite);
            if (own) own->color = kWhite;
        }
        shopButtons[static_cast<size_t>(i)] = button;
        if (!unlocked) {
            button->Lock();
            button->SetContainerSprite(lockedSprite);
        } else {
            if (own) own->color = kWhite;
            button->Unlock();
            ++unLockCnt;
        }
    }
    // Has to follow the loop: Unlock paints the label white and would wipe out the selected
    // colour.
    ShowSelectionTint(current);
    UnLockBtnEnabler(unLockCnt);
    ShowItem(current);
}

void ShopManager::AddListeners()
{
    if (!buttonsParent) return;
    // Every button under the parent, in hierarchy order: the k-th one selects character k.
    std::vector<engine::Button*> buttons =
        buttonsParent->gameObject().GetComponentsInChildren<engine::Button>(true);
    for (size_t k = 0; k < buttons.size(); ++k) {
        const int item = static_cast<int>(k);
        // The index is captured by value, so each listener keeps its own number after the loop has
        // moved on.
        buttons[k]->onClick.AddListener<ShopManager>(*this,
                                                     [item](ShopManager& shop) { shop.SelectItem(item); });
    }
}

// ------------------------------------------------------------------------------------ unlock button

void ShopManager::SetUnlockButton(bool available)
{
    if (unlockRandomButton) unlockRandomButton->interactable = available;
    if (unlockRandomMask) unlockRandomMask->SetActive(available);
}

// Reads the saved states afresh, unlike UnLockBtnEnabler, which relies on the count it is given.
// The button is available with exactly itemPrice coins, but not with one fewer.
void ShopManager::OpenShop() { SetUnlockButton(UIManager::COINS >= itemPrice && !AllItemsUnlocked()); }

void ShopManager::UnLockBtnEnabler(int unLockCount)
{
    SetUnlockButton(!(unLockCount > kUnlockLimit || UIManager::COINS < itemPrice));
}

// A shop without buttons counts as fully unlocked, since 0 equals 0, and so offers no random
// unlock.
bool ShopManager::AllItemsUnlocked() const
{
    const int count = ItemCount();
    int unlocked = 0;
    for (int i = 0; i < count; ++i) unlocked += IsItemUnlocked(i) ? 1 : 0;
    return unlocked == count;
}

// --------------------------------------------------------------------------------------- selection

void ShopManager::SelectItem(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= static_cast<int>(shopButtons.size()) || !IsItemUnlocked(itemIndex)) {
        // Locked buttons take no clicks; anything else asking for one is refused.
        engine::Log::Warning(kChannel, "SelectItem(" + std::to_string(itemIndex) +
                                           "): not an unlocked character of this shop");
        return;
    }
    // Must run before the loop. If the player taps the character already chosen, this gives its
    // button lockedSprite and the loop then puts unlockedSprite back; the other way round it would
    // end up looking locked.
    SetBefSelect(itemIndex);
    for (int i = 0; i < static_cast<int>(shopButtons.size()); ++i) {
        ShopButton* button = ButtonAt(i);
        if (!button) continue;
        if (i == itemIndex) {
            button->SetSelected(true);
            button->SetContainerSprite(unlockedSprite);
        } else {
            button->SetSelected(false);
        }
    }
    ShowSelectionTint(itemIndex);
    ShowItem(itemIndex);
    TraceShop("select", "item", itemIndex);
}

void ShopManager::ShowSelectionTint(int selected)
{
    for (int i = 0; i < static_cast<int>(shopButtons.size()); ++i) {
        ShopButton* button = ButtonAt(i);
        engine::Image* label = button ? button->LabelImage() : nullptr;
        if (!label) continue;
        if (i == selected)
            label->color = kSelectedLabelColor;
        else if (IsItemUnlocked(i))
            label->color = kWhite; // a locked button keeps the tint of the layout
    }
}

void ShopManager::SetBefSelect(int itemIndex)
{
    // The old choice is read before the line below overwrites it; afterwards the button to reset
    // could no longer be found.
    if (ShopButton* before = ButtonAt(PlayerPrefsManager::GetCurCharacter())) {
        before->SetSelected(false);
        before->SetContainerSprite(lockedSprite);
    }
    PlayerPrefsManager::SetCurCharacter(itemIndex);
}

// Shows the model and also saves the character as the current one, so even a passing roulette hop
// changes the saved choice. Children tagged as particle background are not models and are left as
// they are.
void ShopManager::ShowItem(int itemIndex)
{
    onItemSelected.Invoke(itemIndex);
    if (rotatingItemParent) {
        for (int k = 0; k < rotatingItemParent->childCount(); ++k) {
            engine::GameObject& model = rotatingItemParent->GetChild(k)->gameObject();
            if (k == itemIndex)
                model.SetActive(true);
            else if (!model.CompareTag(kParticleBgTag))
                model.SetActive(false);
        }
    }
    if (randomSound) randomSound->Play();
    PlayerPrefsManager::SetCurCharacter(itemIndex);
    if (particleBgObj && !particleBgObj->activeSelf()) particleBgObj->SetActive(true);
}

void ShopManager::Switch(int index)
{
    // After a roulette the saved choice is the last hop's character, so that button is the one set
    // to lockedSprite. If it is also the winner, FinishUnlock gives it unlockedSprite afterwards.
    SetBefSelect(index);
    for (int i = 0; i < static_cast<int>(shopButtons.size()); ++i)
        if (ShopButton* button = ButtonAt(i)) button->SetSelected(i == index);
}

// Gives every other button lockedSprite, including those of characters already owned, so that the
// current hop stands out alone.
void ShopManager::RandomSelectItem(int /*befItem*/, int itemIndex)
{
    for (int i = 0; i < static_cast<int>(shopButtons.size()); ++i)
        if (ShopButton* button = ButtonAt(i))
            button->SetContainerSprite(i == itemIndex ? unlockedSprite : lockedSprite);
    ShowItem(itemIndex);
}

// ----------------------------------------------------------------------------------- random unlock

void ShopManager::UnlockItem()
{
    if (unLockCnt > kUnlockLimit || unlocking) return;
    // Raised before the routine starts: RandomUnlock clears it when nothing is locked, and raising
    // it afterwards could leave it set and block every later unlock.
    unlocking = true;
    rouletteRoutine_ = StartRoutine(RandomUnlock());
    OpenShop();
}

void ShopManager::UnlockItem(int itemIndex) { PlayerPrefsManager::SetItemUnlockedState(itemIndex, 1); }

bool ShopManager::IsItemUnlocked(int itemIndex) const
{
    return PlayerPrefsManager::GetItemUnlockedState(itemIndex) == 1;
}

// Charges the price, hops between locked characters with ever shorter waits, then unlocks one. It
// can be stopped at any wait, so the charge and the earlier choice are kept in members where
// OnDisable can reach them.
engine::Routine ShopManager::RandomUnlock()
{
    unlockableItems.clear();
    const int count = ItemCount();
    for (int i = 0; i < count; ++i)
        if (!IsItemUnlocked(i)) unlockableItems.push_back(i);
    if (unlockableItems.empty()) {
        unlocking = false;
        co_await engine::NextFrame();
        co_return;
    }

    // Saved before the first hop, because the hops overwrite the current character.
    characterBeforeRoulette_ = PlayerPrefsManager::GetCurCharacter();
    UIManager::AddCoins(-itemPrice);
    chargedPrice_ = itemPrice;
    UnLockBtnEnabler(0);

    // With a single locked character the loop below is skipped and this one is unlocked at once.
    int candidate = unlockableItems.front();
    for (int i = 0; i < static_cast<int>(shopButtons.size()); ++i)
        if (ShopButton* button = ButtonAt(i)) button->SetSelected(i == candidate);

    // A local copy, so the cells stay the same across the waits whatever happens to the member.
    const std::vector<int> cells = unlockableItems;
    const int cellCount = static_cast<int>(cells.size());
    float power = kStartPower;
    int previousCell = -1;
    while (cellCount >= 2) {
        // Power is both the wait in milliseconds and the loop's countdown, so kPowerDecay must be
        // below 1 or the hops would never end. A power of 62.5 waits 0.062 seconds, one of 63.5
        // waits 0.064.
        power *= kPowerDecay;
        int cell = engine::Random::Range(0, cellCount);
        // Avoids landing on the same cell twice running, but gives up after kMaxRedraws so an
        // unlucky series cannot hang the frame. The first hop never redraws, as no cell equals -1.
        for (int redraw = 0; cell == previousCell && redraw < kMaxRedraws; ++redraw)
            cell = engine::Random::Range(0, cellCount);
        previousCell = cell;
        const int item = cells[static_cast<size_t>(cell)];
        RandomSelectItem(cell, item);
        TraceShop("roulette_hop", "item", item);
        // Whole milliseconds, halves rounded to even.
        co_await engine::Wait(std::nearbyint(power) / 1000.0f);
        // The winner is the character of the hop before the last. With hops on 4, 2 and 5, where
        // power falls below kEndPower at the third, candidate stays 2 and FinishUnlock moves the
        // showcase from 5 back to 2.
        if (power < kEndPower) break; // this last hop's character is not taken
        if (ShopButton* button = ButtonAt(item)) button->SetSelected(false);
        candidate = item;
    }

    FinishUnlock(candidate);
    // Cleared only once the character is saved as unlocked, with no wait in between, so the
    // routine is never suspended with the character given and its price still refundable.
    chargedPrice_ = 0;
    unlocking = false;
    co_await engine::NextFrame();
}

// The order matters: Switch may set this very button to lockedSprite, so unlockedSprite comes
// after it, and the label is tinted after Unlock has painted it white.
void ShopManager::FinishUnlock(int candidate)
{
    Switch(candidate);
    if (ShopButton* button = ButtonAt(candidate)) {
        button->Unlock();
        button->SetContainerSprite(unlockedSprite);
    }
    UnlockItem(candidate);
    ShowItem(candidate);
    ShowSelectionTint(candidate);
    TraceShop("unlock", "item", candidate);
    if (checkPickEvent) checkPickEvent->RaiseEvent();
    ShowStarEffect();
}

void ShopManager::ShowStarEffect()
{
    LevelManager* levels = LevelManager::Instance.get();
    // The star hangs under the particle background, so without that clone there is no place for it
    // and the effect is skipped.
    if (!levels || !levels->_starEff || !particleBgObj) return;
    engine::GameObject& star = engine::Instantiate(*levels->_starEff, &particleBgObj->transform());
    star.transform().SetLocalPosition(glm::vec3(0.0f));
    star.transform().SetLocalScale(glm::vec3(kStarEffectScale));
    ShowInShowcase(star);
    if (auto* particles = star.GetComponentInChildren<engine::ParticleSystem>(true))
        particles->shape.radius = kStarEffectRadius;
    engine::Destroy(&star, kStarEffectSeconds);
}

void ShopManager::ShowInShowcase(engine::GameObject& clone) const
{
    // Only the showcase's own camera looks at the showcase, and it draws the showcase's layer alone:
    // a clone keeps its template's layer, which that camera would never draw.
    if (rotatingItemParent) SetLayer(clone.transform(), rotatingItemParent->gameObject().layer);
}

// --------------------------------------------------------------------------------- leaving, videos

void ShopManager::CloseShop()
{
    // The reference set in the layout comes first; the global instance is the fallback.
    UIManager* ui = uiManager ? uiManager.get() : UIManager::instance.get();
    if (!ui) {
        engine::Log::Warning(kChannel, "CloseShop: no UIManager to return to the menu");
        return;
    }
    ui->CloseShop();
}

// Adds no coins itself. They are booked in RewardVideoWatchedCallback, so asking for a video pays
// nothing.
void ShopManager::OnClickRewardGetCoin()
{
    AdManager* ads = AdManager::instance.get();
    if (!ads) {
        engine::Log::Warning(kChannel, "no AdManager in the scene: no rewarded video for coins");
        return;
    }
    ads->ShowRewardedVideo(rewardVideoWatchedEvent);
}

void ShopManager::RewardVideoWatchedCallback()
{
    // Booked before the routine starts, so the reward is covered during the whole wait. With two
    // videos of 50 the sum is 100; once the first has paid, hiding the shop pays the remaining 50.
    pendingVideoCoins_ += rewardAmount;
    TraceShop("video", "amount", rewardAmount);
    videoRoutines_.push_back(StartRoutine(RewardGetCoin()));
}

engine::Routine ShopManager::RewardGetCoin()
{
    // Fixed before the wait, so the amount subtracted and the amount paid are the same even if
    // rewardAmount changes meanwhile.
    const int amount = rewardAmount;
    if (coinItemEffect) {
        engine::GameObject& spawner = engine::Instantiate(coinItemEffect->gameObject(), itemParent.get());
        spawner.transform().SetLocalPosition(glm::vec3(0.0f));
        CoinItemEffect* effect = spawner.GetComponent<CoinItemEffect>();
        effect->mCacheNumber = kVideoCoinCount;
        effect->CreateItem_Shop();
        engine::Destroy(&spawner); // its coins live on by themselves
    }
    co_await engine::Wait(kVideoCoinDelaySeconds);
    // Into the store as the counter starts: closing the shop or quitting while it counts loses none.
    pendingVideoCoins_ -= amount;
    UIManager::AddCoinsThenCount(amount, "SHOP");
}

// Only passes the amount to the listeners; the balance is not touched here.
void ShopManager::RewardVideoButtonCallback()
{
    if (!onRewardedVideoPressed.empty()) onRewardedVideoPressed.Invoke(rewardAmount);
}

} // namespace Brackwater
