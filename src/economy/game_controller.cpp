#include "economy/game_controller.h"

#include "ads/ad_manager.h"
#include "economy/lootbox.h"
#include "economy/popup_reward_item.h"
#include "economy/shop_manager.h"
#include "engine/anim/animator.h"
#include "engine/automation/trace.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "progress/player_prefs_manager.h"
#include "ui/ui_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

using Brackwater::PlayerPrefsManager;
using Brackwater::ShopManager;
using Brackwater::UIManager;

namespace Lootwick {

namespace {

constexpr engine::LogChannel kChannel = engine::LogChannel::Economy;
constexpr const char* kOpenState = "Loot Box Open";
constexpr const char* kKeyUsed = "KeyUsed";

void SetKeyUsed(const engine::Ref<engine::GameObject>& key, bool used)
{
    if (!key) return;
    if (auto* animator = key->GetComponent<engine::Animator>()) animator->SetBool(kKeyUsed, used);
}

void Hide(const engine::Ref<engine::GameObject>& object)
{
    if (object) object->SetActive(false);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text)
{
    if (label) label->text = text;
}

int Multiplied(int amount, int factor)
{
    return static_cast<int>(std::clamp<int64_t>(int64_t{amount} * factor, INT32_MIN, INT32_MAX));
}

} // namespace

const char* GameController::ToString(RewardEnum type)
{
    switch (type) {
    case RewardEnum::None:
        return "None";
    case RewardEnum::Gold:
        return "Gold";
    case RewardEnum::Energy:
        return "Energy";
    case RewardEnum::Life:
        return "Life";
    case RewardEnum::Gem1:
        return "Gem1";
    case RewardEnum::Gem2:
        return "Gem2";
    case RewardEnum::Gem3:
        return "Gem3";
    case RewardEnum::Gem4:
        return "Gem4";
    case RewardEnum::Money:
        return "Money";
    }
    return "None";
}

size_t GameController::RandomBelow(size_t bound)
{
    if (bound <= 1) return 0;
    return static_cast<size_t>(engine::Random::Range(0, static_cast<int>(std::min<size_t>(bound, INT_MAX))));
}

// ------------------------------------------------------------------------------------------ lifecycle

void GameController::Awake()
{
    if (!_ins) _ins = this;
}

void GameController::Start()
{
    totalMoney = previousMoney = UIManager::COINS;
    if (LootboxRewards.size() != lootboxContainers.size())
        engine::Log::Error(kChannel, "key room '" + gameObject().name + "': LootboxRewards holds " +
                                         std::to_string(LootboxRewards.size()) +
                                         " rewards but lootboxContainers " +
                                         std::to_string(lootboxContainers.size()) +
                                         " chests; they must match, one reward per chest");
    SpawnLootboxes();
    SetLootboxIndexes();
    SetBestPrize();
}

void GameController::OnDisable()
{
    // The room goes away (a reload) before every opened chest has paid: pay the rest now, so a quick
    // exit loses nothing.
    for (engine::RoutineId id : chestRoutines_) StopRoutine(id);
    chestRoutines_.clear();
    if (pendingChestCoins_ != 0) {
        UIManager::AddCoins(pendingChestCoins_);
        pendingChestCoins_ = 0;
    }
}

void GameController::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(lootboxTemplate);
    visitor(lootboxContainers);
    visitor(popupPanel);
    visitor(popupParent);
    visitor(popupRewardItem);
    visitor(noThanksBtn);
    visitor(noThanksTxt);
    visitor(bestPrizeImg);
    visitor(bestMoney);
    visitor(keyObject);
    visitor(keyObject_2);
    visitor(keyObject_3);
    visitor(keyCountText);
    visitor(totalMoneyText);
    visitor(confetiEffect);
    visitor(moreKeyEvent);
    visitor(coinItemEffect);
    visitor(rayEffect);
    visitor(chests_);
}

// ---------------------------------------------------------------------------------------------- set-up

void GameController::SpawnLootboxes()
{
    chests_.assign(lootboxContainers.size(), {});
    opened_.assign(lootboxContainers.size(), false);
    if (!lootboxTemplate) {
        engine::Log::Error(kChannel,
                           "key room '" + gameObject().name + "' has no lootboxTemplate: no chests");
    } else {
        for (size_t i = 0; i < lootboxContainers.size(); ++i) {
            engine::Transform* slot = lootboxContainers[i].get();
            if (!slot) {
                engine::Log::Error(kChannel,
                                   "key room: lootboxContainers[" + std::to_string(i) + "] is missing");
                continue;
            }
            engine::GameObject& chest =
                engine::Instantiate(*lootboxTemplate, glm::vec3(0.0f), transform().rotation(), slot);
            chest.transform().SetLocalPosition(glm::vec3(0.0f));
            chests_[i] = chest;
        }
    }
    replayCount = 0;
}

void GameController::SetLootboxIndexes()
{
    LootboxIndex.resize(LootboxRewards.size());
    for (size_t i = 0; i < LootboxIndex.size(); ++i) LootboxIndex[i] = static_cast<int>(i);
    SetRewardPositions();
}

void GameController::SetRewardPositions()
{
    int unlocked = 0;
    if (ShopManager* shop = ShopManager::Instance.get()) {
        for (int i = 1; i < shop->ItemCount(); ++i) unlocked += shop->IsItemUnlocked(i) ? 1 : 0;
    }
    Shuffle(LootboxIndex);
    for (size_t i = 0; i < LootboxRewards.size(); ++i) {
        MultiDimensionalRewards& reward = LootboxRewards[i];
        reward.lootboxId = i < LootboxIndex.size() ? LootboxIndex[i] : -1;
        if (unlocked >= kUnlockedForMultipliers) {
            const int roll = engine::Random::Range(1, 7);
            if (roll == 1)
                reward.rewardAmount = Multiplied(reward.rewardAmount, 3);
            else if (roll <= 3)
                reward.rewardAmount = Multiplied(reward.rewardAmount, 2);
        }
    }
}

void GameController::SetBestPrize()
{
    lockNum = 0;
    ShopManager* shop = ShopManager::Instance.get();
    if (shop) {
        for (int i = 1; i < shop->ItemCount(); ++i) {
            if (!shop->IsItemUnlocked(i)) {
                lockNum = i;
                break;
            }
        }
    }
    if (lockNum != 0) {
        if (bestMoney) bestMoney->gameObject().SetActive(false);
        engine::Image* picture = bestPrizeImg ? bestPrizeImg->GetComponent<engine::Image>() : nullptr;
        if (picture && lockNum < static_cast<int>(shop->itemsSprites.size()))
            picture->sprite = shop->itemsSprites[static_cast<size_t>(lockNum)];
        return;
    }
    int best = 0;
    for (const MultiDimensionalRewards& reward : LootboxRewards) best = std::max(best, reward.rewardAmount);
    if (bestMoney) {
        bestMoney->gameObject().SetActive(true);
        bestMoney->text = std::to_string(best);
    }
}

// ---------------------------------------------------------------------------------------------- chests

engine::GameObject* GameController::Chest(int index) const
{
    if (index < 0 || index >= static_cast<int>(chests_.size())) return nullptr;
    return chests_[static_cast<size_t>(index)].get();
}

void GameController::HideChild(engine::Transform* parent, int child)
{
    if (parent && parent->childCount() > child) parent->GetChild(child)->gameObject().SetActive(false);
}

void GameController::checkOpenCharacter()
{
    if (replayCount < kRefillsForCharacter || isCharcactOpenFinish || lockNum == 0) return;
    isCharcactOpen = true;
    isCharcactOpenFinish = true;
    // Saved now, before anything is shown, so leaving at once still keeps the character.
    if (ShopManager* shop = ShopManager::Instance.get())
        shop->UnlockItem(lockNum);
    else
        PlayerPrefsManager::SetItemUnlockedState(lockNum, 1);
    PlayerPrefsManager::SetCurCharacter(lockNum);
    engine::Trace::Emit("keyroom", {{"action", "character"}, {"item", lockNum}});
}

void GameController::LootboxSelected(int index)
{
    if (leaving_) return;
    if (index < 0 || index >= static_cast<int>(lootboxContainers.size())) {
        engine::Log::Error(kChannel, "LootboxSelected(" + std::to_string(index) + "): the room has " +
                                         std::to_string(lootboxContainers.size()) + " chests");
        return;
    }
    if (keyCount <= 0) return; // no key, no opening
    if (opened_[static_cast<size_t>(index)]) {
        // A chest pays once; a second tap on an open one must not take a key or pay again.
        engine::Log::Info(kChannel, "chest " + std::to_string(index) + " is already open");
        return;
    }
    const auto found =
        std::find_if(LootboxRewards.begin(), LootboxRewards.end(),
                     [index](const MultiDimensionalRewards& r) { return r.lootboxId == index; });
    if (found == LootboxRewards.end()) {
        engine::Log::Error(kChannel,
                           "chest " + std::to_string(index) +
                               " holds no reward: LootboxRewards has fewer entries than lootboxContainers");
        return;
    }
    const int rewardId = static_cast<int>(found - LootboxRewards.begin());
    const MultiDimensionalRewards& reward = *found;

    checkOpenCharacter();
    const engine::Ref<engine::GameObject>& key = keyCount >= 3   ? keyObject
                                                 : keyCount == 2 ? keyObject_2
                                                                 : keyObject_3;
    SetKeyUsed(key, true);
    ++openedLootboxCount;
    opened_[static_cast<size_t>(index)] = true;
    engine::Log::Info(kChannel, "Selected lootbox contains " + std::to_string(reward.rewardAmount) + " " +
                                    ToString(reward.rewardType));

    engine::GameObject* chest = Chest(index);
    if (engine::Animator* animator = chest ? chest->GetComponentInChildren<engine::Animator>(true) : nullptr)
        animator->Play(kOpenState);
    engine::Transform* decorations = lootboxContainers[static_cast<size_t>(index)]
                                         ? lootboxContainers[static_cast<size_t>(index)]->parent()
                                         : nullptr;
    HideChild(decorations, 1);
    HideChild(decorations, 3);

    Lootbox* box = chest ? chest->GetComponentInChildren<Lootbox>(true) : nullptr;
    bool paysCoins = true;
    if (isCharcactOpen) {
        // The won character takes this chest's place; it pays no coins.
        if (box && box->rewardImage) {
            engine::Image* prize = bestPrizeImg ? bestPrizeImg->GetComponent<engine::Image>() : nullptr;
            box->rewardImage->transform().SetLocalScale(glm::vec3(kCharacterImageScale));
            if (prize) box->rewardImage->sprite = prize->sprite;
            box->rewardImage->gameObject().SetActive(false);
        }
        if (box && box->rewardText) box->rewardText->gameObject().SetActive(false);
        isCharcactOpen = false;
        paysCoins = false;
    } else {
        if (box && box->rewardImage) box->rewardImage->sprite = reward.icon;
        if (box && box->rewardText) box->rewardText->text = std::to_string(reward.rewardAmount);
    }

    selectedRewardIds.push_back(rewardId);
    --keyCount;
    SetText(keyCountText, std::to_string(keyCount));
    const int amount = reward.rewardAmount;
    engine::Trace::Emit(
        "keyroom",
        {{"action", "open"}, {"amount", paysCoins ? amount : 0}, {"chest", index}, {"keys", keyCount}});

    if (paysCoins) pendingChestCoins_ += amount;
    if (keyCount > 0)
        engine::Log::Info(kChannel, "Player can continue to open lootboxes");
    else
        StartRoutine(RoundEnd());
    chestRoutines_.push_back(StartRoutine(ChestRoutine(paysCoins, index, amount)));
}

engine::Routine GameController::ChestRoutine(bool paysCoins, int index, int amount)
{
    co_await engine::Wait(kChestRevealSeconds);
    if (keyCount > 1) {
        SetKeyUsed(keyObject, false);
        Hide(keyObject);
    } else if (keyCount == 1) {
        for (auto* key : {&keyObject, &keyObject_2}) {
            SetKeyUsed(*key, false);
            Hide(*key);
        }
    } else {
        for (auto* key : {&keyObject, &keyObject_2, &keyObject_3}) {
            SetKeyUsed(*key, false);
            Hide(*key);
        }
    }
    if (checkPickEvent) checkPickEvent->RaiseEvent();
    if (isCharcactOpen) co_return;

    engine::Transform* slot = lootboxContainers[static_cast<size_t>(index)].get();
    if (!paysCoins) {
        // The character reveal: the chest makes way for the prize picture in its rays.
        engine::GameObject* chest = Chest(index);
        Lootbox* box = chest ? chest->GetComponentInChildren<Lootbox>(true) : nullptr;
        if (box) box->gameObject().SetActive(false);
        if (slot && rayEffect) {
            engine::GameObject& rays = engine::Instantiate(*rayEffect, slot);
            rays.transform().SetLocalPosition(kPrizeLocalPosition);
            rays.transform().SetLocalScale(glm::vec3(kRayScale));
        }
        if (slot && bestPrizeImg) {
            engine::GameObject& prize = engine::Instantiate(*bestPrizeImg, slot);
            prize.transform().SetLocalPosition(kPrizeLocalPosition);
            prize.transform().SetLocalScale(glm::vec3(kBestPrizeScale));
            // The board's picture is sized for the board; at nine times that it would cover the
            // screen. Sized from the slot instead, the enlarged prize stands a little over its chest.
            auto* prizeRect = prize.GetComponent<engine::RectTransform>();
            auto* slotRect = slot->gameObject().GetComponent<engine::RectTransform>();
            if (prizeRect && slotRect) {
                const engine::Rect area = slotRect->rect();
                const float side = std::min(area.width(), area.height());
                if (side > 0.0f) prizeRect->sizeDelta = glm::vec2(side * kPrizeSlotShare / kBestPrizeScale);
            }
        }
        co_return;
    }

    StartRoutine(ChestCoinBurst(index, amount));
    co_await engine::Wait(kChestCoinSeconds);
    pendingChestCoins_ -= amount;
    UIManager::AddCoins(amount);
    StartRoutine(CountUp());
}

engine::Routine GameController::ChestCoinBurst(int index, int amount)
{
    engine::Transform* slot = lootboxContainers[static_cast<size_t>(index)].get();
    engine::GameObject* chest = Chest(index);
    if (coinItemEffect && slot) {
        engine::GameObject& spawner = engine::Instantiate(coinItemEffect->gameObject());
        CoinItemEffect* effect = spawner.GetComponent<CoinItemEffect>();
        if (chest) effect->fromWhere = chest->GetComponent<engine::RectTransform>();
        spawner.transform().SetParent(slot, true);
        spawner.transform().SetLocalPosition(spawner.transform().localPosition() + kBurstOffset);
        effect->mCacheNumber = amount / 10 + 10;
        effect->CreateItem_Box();
        engine::Destroy(&spawner); // its coins live on by themselves
    }
    co_await engine::NextFrame();
}

engine::Routine GameController::CountUp()
{
    GetPlayerProgress();
    float elapsed = 0.0f;
    while (elapsed < kCountUpSeconds) {
        const double shown =
            previousMoney + (static_cast<double>(totalMoney) - previousMoney) * elapsed / kCountUpSeconds;
        SetText(totalMoneyText, std::to_string(static_cast<long long>(std::floor(shown))));
        elapsed += engine::Time::deltaTime();
        co_await engine::EndOfFrame();
    }
    previousMoney = totalMoney;
    SetText(totalMoneyText, std::to_string(totalMoney));
}

// -------------------------------------------------------------------------------------------- rounds

void GameController::ClearPopupRows()
{
    if (!popupParent) return;
    for (int i = 0; i < popupParent->childCount(); ++i)
        engine::Destroy(&popupParent->GetChild(i)->gameObject());
}

engine::Routine GameController::RoundEnd()
{
    co_await engine::Wait(kRoundEndSeconds);
    // The popup shows this round's coins once: the rows and totals of earlier rounds go.
    collectedMoney = 0;
    for (size_t n = roundFirstReward_; n < selectedRewardIds.size(); ++n) {
        const int id = selectedRewardIds[n];
        const MultiDimensionalRewards& reward = LootboxRewards[static_cast<size_t>(id)];
        if (reward.rewardType == RewardEnum::Money) {
            collectedMoney += reward.rewardAmount;
            moneyIndex = id;
        } else {
            engine::Log::Warning(kChannel,
                                 "Reward can not be given unless Reward Categorgy selected for this "
                                 "slot... Here reward index: " +
                                     std::to_string(id));
        }
    }
    roundFirstReward_ = selectedRewardIds.size();
    ClearPopupRows();
    if (collectedMoney > 0) CreateRewardItem(moneyIndex, collectedMoney);

    if (replayCount >= kRefillsForCharacter) {
        Hide(noThanksBtn);
        StartNextLevel(kLastRoundLeaveSeconds);
        co_return;
    }

    if (popupPanel) popupPanel->gameObject().SetActive(true);
    openedLootboxCount = 0;
    if (noThanksTxt) {
        engine::Ref<engine::Text> caption = noThanksTxt;
        engine::TweenFade(*noThanksTxt, 0.0f, 0.0f).OnComplete([caption] {
            if (caption) caption->gameObject().SetActive(true);
        });
    }
    co_await engine::Wait(kNoThanksSeconds);
    if (noThanksBtn) noThanksBtn->SetActive(true);
    if (noThanksTxt) engine::TweenFade(*noThanksTxt, 1.0f, kNoThanksFadeSeconds);
}

void GameController::CreateRewardItem(int index, int count)
{
    if (!popupRewardItem || !popupParent) return;
    engine::GameObject& row =
        engine::Instantiate(*popupRewardItem, glm::vec3(0.0f), transform().rotation(), popupParent.get());
    row.transform().SetLocalPosition(glm::vec3(0.0f));
    if (auto* item = row.GetComponentInChildren<PopupRewardItem>(true)) {
        if (item->rewardIcon && index >= 0 && index < static_cast<int>(LootboxRewards.size()))
            item->rewardIcon->sprite = LootboxRewards[static_cast<size_t>(index)].icon;
        if (item->rewardAmount) item->rewardAmount->text = std::to_string(count);
    }
}

void GameController::OnClickCallRewardedAd()
{
    AdManager* ads = AdManager::instance.get();
    if (!ads) {
        engine::Log::Warning(kChannel, "no AdManager in the scene: no rewarded video for more keys");
        return;
    }
    ads->rewardVideoWatchedCallback = moreKeyEvent;
    ads->ShowRewardedVideo();
}

void GameController::CallRewardedAdCallBack()
{
    if (leaving_) return;
    for (auto* key : {&keyObject, &keyObject_2, &keyObject_3}) {
        if (!*key) continue;
        if (auto* image = (*key)->GetComponent<engine::Image>()) image->color.a = 1.0f;
        (*key)->transform().SetLocalScale(glm::vec3(kRefilledKeyScale));
    }
    keyCount += kKeysPerRefill;
    // The count beside the three fresh keys says so at once, not "0" until the next chest opens.
    SetText(keyCountText, std::to_string(keyCount));
    for (auto* key : {&keyObject, &keyObject_2, &keyObject_3})
        if (*key) (*key)->SetActive(true);
    ++replayCount;
    if (popupPanel) popupPanel->gameObject().SetActive(false);
    Hide(noThanksBtn);
    engine::Trace::Emit("keyroom", {{"action", "refill"}, {"keys", keyCount}});
}

void GameController::AddKey()
{
    if (keyCount + openedLootboxCount > kKeyLimit) return;
    ++keyCount;
    SetText(keyCountText, std::to_string(keyCount));
}

void GameController::SavePlayerProgress(const std::string& /*st*/, int value) { UIManager::AddCoins(value); }

void GameController::GetPlayerProgress() { totalMoney = UIManager::COINS; }

// ------------------------------------------------------------------------------------------- leaving

void GameController::ResetGame()
{
    if (leaving_) return;
    if (popupPanel) popupPanel->gameObject().SetActive(false);
    Hide(noThanksBtn);
    selectedRewardIds.clear();
    roundFirstReward_ = 0;
    ClearPopupRows();
    for (size_t i = 0; i < lootboxContainers.size(); ++i) {
        engine::Transform* slot = lootboxContainers[i].get();
        if (!slot) continue;
        HideChild(slot->parent(), 1);
        if (engine::GameObject* chest = Chest(static_cast<int>(i))) engine::Destroy(chest);
    }
    SpawnLootboxes();
    SetRewardPositions();
    StartNextLevel(0.0f);
}

void GameController::StartNextLevel(float delay)
{
    if (leaving_) return;
    leaving_ = true;
    engine::Trace::Emit("keyroom", {{"action", "leave"}, {"delay", delay}});
    StartRoutine(NextLevel(delay));
}

engine::Routine GameController::NextLevel(float delay)
{
    if (delay > 0.0f)
        co_await engine::Wait(delay);
    else
        co_await engine::NextFrame();
    if (UIManager* ui = UIManager::instance.get()) ui->SetMenu();
    engine::SceneManager::LoadScene(0);
    UIManager::onNextLevelButtonPressed.Invoke();
}

} // namespace Lootwick
