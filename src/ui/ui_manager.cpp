/*
 * Switches the game's screens and carries a level's reward into the coin balance. A screen change
 * records the state, shows one canvas and raises an event for the other components; Start
 * subscribes the delegates through which other code asks for such changes. After a finished level,
 * the plain button, a watched video or a skip all meet in StartPayAndAdvance, whose routine pays
 * and then lets checkMiniGame choose the next screen. Two flags, levelCompleteEntered_ and
 * payAndAdvanceStarted_, turn away a second entrance and a second payment.
 */
#include "ui/ui_manager.h"

#include "ads/ad_manager.h"
#include "enemies/castle.h"
#include "engine/automation/trace.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/services/services.h"
#include "engine/tween/tween.h"
#include "flow/game_config.h"
#include "flow/level_manager.h"
#include "progress/player_prefs_manager.h"
#include "progress/pref_manager.h"
#include "ui/coin_burst.h"
#include "ui/coin_text.h"
#include "ui/shop_view.h"
#include "ui/ui_animator.h"
#include "ui/utils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace Brackwater {

namespace {

constexpr engine::LogChannel kChannel = engine::LogChannel::Ui;

// Gives the names used in the "screen" trace event. The switch has no default, so a compiler can
// warn when a new state is not handled; the "?" is for a value outside the enum.
const char* StateName(UIManager::GameState state)
{
    switch (state) {
    case UIManager::GameState::MENU:
        return "MENU";
    case UIManager::GameState::GAME:
        return "GAME";
    case UIManager::GameState::LEVELCOMPLETE:
        return "LEVELCOMPLETE";
    case UIManager::GameState::GAMEOVER:
        return "GAMEOVER";
    case UIManager::GameState::SETTINGS:
        return "SETTINGS";
    case UIManager::GameState::SHOP:
        return "SHOP";
    case UIManager::GameState::MINIGAME:
        return "MINIGAME";
    case UIManager::GameState::REVIEW:
        return "REVIEW";
    }
    return "?";
}

std::string Localized(std::string_view wordId) { return engine::Services::localization().GetText(wordId); }

void SetText(const engine::Ref<engine::Text>& widget, std::string text)
{
    // An unset label is skipped, so callers can write a whole screen's texts without testing each
    // widget.
    if (widget) widget->text = std::move(text);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (object) object->SetActive(shown);
}

} // namespace

void UIManager::Awake()
{
    engine::Time::SetTargetFrameRate(60);
    // The manager of the previous scene load is gone by now, so its reference reads as empty.
    if (!instance) instance = this;
    // The balance is shared with static calls such as AddCoins, so it is loaded here, and the
    // labels show it before Start opens the menu.
    COINS = PlayerPrefsManager::GetCoins();
    UpdateCoins();
}

void UIManager::Start()
{
    // ShowOnly hides what is in this list, so a new screen's canvas has to be added here or it
    // would stay up over the others. The shop is missing because it is a separate object, switched
    // with SetShown.
    canvases = {MENU, GAME, LEVELCOMPLETE, GAMEOVER, SETTINGS, MINIGAME, REVIEW};
    delegateSubscriptions_.clear();
    delegateSubscriptions_.push_back(setMenuDelegate.Subscribe([this] { SetMenu(); }));
    delegateSubscriptions_.push_back(setGameDelegate.Subscribe([this] { SetGame(); }));
    delegateSubscriptions_.push_back(
        setLevelCompleteDelegate.Subscribe([this](int stars) { SetLevelComplete(stars); }));
    delegateSubscriptions_.push_back(setGameoverDelegate.Subscribe([this] { SetGameover(); }));
    delegateSubscriptions_.push_back(setSettingsDelegate.Subscribe([this] { SetSettings(); }));
    delegateSubscriptions_.push_back(setMiniGameDelegate.Subscribe([this] { SetMiniGame(); }));
    delegateSubscriptions_.push_back(
        updateProgressBarDelegate.Subscribe([this](float v) { UpdateProgressBar(v); }));
    SetMenu();
}

void UIManager::Update()
{
    if (IsGame()) DriveProgressBar();
}

// A reference member added to the class has to be passed on here too, or the visitor does not
// reach it.
void UIManager::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(MENU);
    visitor(GAME);
    visitor(LEVELCOMPLETE);
    visitor(GAMEOVER);
    visitor(SETTINGS);
    visitor(MINIGAME);
    visitor(REVIEW);
    visitor(shopManager);
    visitor(canvases);
    for (auto* text : {&menuCoinsText,
                       &menuPlayText,
                       &menuShopText,
                       &menuAddText,
                       &menuPowerUpText,
                       &menuAddFreeText,
                       &menuPowerUpFreeText,
                       &settingText,
                       &settingPrivacyText,
                       &gameCoinsText,
                       &levelText,
                       &shopCoinsText,
                       &miniGameCoinsText,
                       &miniGameNoThanksText,
                       &levelCompleteCoinsText,
                       &levelCompleteGiftCoins,
                       &levelCompleteText,
                       &levelFailText,
                       &levelNoThanksText,
                       &levelSkipText,
                       &levelRetryText,
                       &levelCompleteMultiCoin,
                       &reviewTitleText,
                       &reviewButtonText})
        visitor(*text);
    for (auto* object :
         {&shopCoinsImg, &levelNoThanksBtn, &multiArrowImg, &multiArrow, &coinItemEffect, &coinItemEffectObj,
          &reviewPanel, &rateStar_1, &rateStar_2, &rateStar_3, &rateStar_4, &rateStar_5})
        visitor(*object);
    visitor(progressBar);
    visitor(mainCamera);
    for (auto* event : {&skipLevelEvent, &nextLevelDoubleEvent, &addSoldierEvent, &powerUpSoldierEvent,
                        &retryEvent, &completeAdEvent, &failAdEvent})
        visitor(*event);
    // These two are caches that DriveProgressBar fills when it first finds the objects.
    visitor(soldiersParent_);
    visitor(castle_);
}

// Ties each advert event to what follows it. RequestRewardedVideo and ShowLevelAd just pass an
// event along, so without these listeners a watched video would give nothing and a closed
// interstitial would not lead on to the next step.
void UIManager::BindRewardEvents(UIAnimator* animator)
{
    // The stored listener keeps the member pointer alone and is handed the manager when the event
    // fires, so it holds no raw `this`.
    auto bind = [this](engine::EngineEvent<>& event, void (UIManager::*callback)()) {
        event.AddListener<UIManager>(*this, [callback](UIManager& ui) { (ui.*callback)(); });
    };
    bind(nextLevelDoubleEvent, &UIManager::NextLevelDoubleButtonCallback);
    bind(skipLevelEvent, &UIManager::SkipLevelCallback);
    bind(retryEvent, &UIManager::RetryButtonCallback);
    bind(addSoldierEvent, &UIManager::AddSoldierCallback);
    bind(powerUpSoldierEvent, &UIManager::PowerUpSoldierCallback);
    bind(failAdEvent, &UIManager::GameOverCallBack);
    // This event resumes the entrance that UIAnimator left at the interstitial, so its listener is
    // the animator and not this manager.
    if (animator)
        completeAdEvent.AddListener<UIAnimator>(*animator, [](UIAnimator& a) { a.StartCompleteAdRoutine(); });
}

// ---------------------------------------------------------------------------------------------- screens

void UIManager::EnterState(GameState state)
{
    // The screen methods call this before they switch panels and raise their event, so a listener
    // that reads gameState finds the new state.
    gameState = state;
    engine::Trace::Emit("screen", {{"state", StateName(state)}});
}

void UIManager::ShowOnly(const engine::Ref<engine::CanvasGroup>& panel)
{
    Utils::HideAllCGs(canvases, panel.get());
}

void UIManager::SetMenu()
{
    SetShown(multiArrowImg, false);
    checkMultiMoney = false;
    SetText(menuPlayText, Localized("menu_play"));
    SetText(menuShopText, Localized("menu_shop"));
    SetText(menuAddText, Localized("menu_add"));
    SetText(menuPowerUpText, Localized("menu_powerup"));
    SetText(menuAddFreeText, Localized("menu_free"));
    SetText(menuPowerUpFreeText, Localized("menu_free"));
    SetText(settingText, Localized("setting_title"));
    SetText(settingPrivacyText, Localized("setting_privacy"));
    EnterState(GameState::MENU);
    ShowOnly(MENU);
    // The shop is not among the canvases, so ShowOnly leaves it up and it has to be hidden by
    // itself.
    SetShown(shopManager, false);
    onMenuSet.Invoke();
}

void UIManager::SetGame()
{
    EnterState(GameState::GAME);
    ShowOnly(GAME);
    onGameSet.Invoke();
    if (progressBar) progressBar->SetValue(0.0f);
    // Comes after the onGameSet listeners, so the start line is taken at a later Update, from
    // where the crowd stands by then.
    levelProgress_.Reset();
    SetText(levelText, Localized("game_level") + " " + std::to_string(PlayerPrefsManager::GetLevel() + 1));
}

void UIManager::SetLevelComplete(int starsCount)
{
    // The stairs and the tower may both report the finish; a second entrance would hide the buttons
    // again, restart the entrance and could ask for a second advert.
    if (levelCompleteEntered_) {
        engine::Log::Info(kChannel, "the level-complete screen is already up; repeated request ignored");
        return;
    }
    // Set before any event is raised, so a listener that asks for this screen again is turned away
    // as well.
    levelCompleteEntered_ = true;
    SetText(levelCompleteText, Localized("game_level_complete"));
    SetText(levelNoThanksText, Localized("game_nothanks"));
    SetLevelComplateScore();
    SetShown(multiArrowImg, true);
    checkMultiMoney = true;
    EnterState(GameState::LEVELCOMPLETE);
    engine::Trace::Emit("level_success", {{"stars", starsCount}});
    ShowOnly(LEVELCOMPLETE);
    // Raised once the canvas is up, because the subscribers work on it: UIAnimator starts its
    // staged entrance and ShadeFadeIn fades the shade in.
    onLevelCompleteSet.Invoke(starsCount);
}

// Enters the state at once, which also stops the progress bar updates, but leaves the panel to
// DelaySetGameover. The course therefore stays in view for the delay before the panel or an advert
// covers it.
void UIManager::SetGameover()
{
    SetText(levelFailText, Localized("game_level_fail"));
    SetText(levelSkipText, Localized("game_level_skip"));
    SetText(levelRetryText, Localized("game_level_retry"));
    EnterState(GameState::GAMEOVER);
    engine::Trace::Emit("gameover");
    StartRoutine(DelaySetGameover());
}

// The second half of game over, reached straight from DelaySetGameover or through failAdEvent
// after an interstitial. The state is already GAMEOVER by then, so just the panel and the event
// are left to do.
void UIManager::GameOverCallBack()
{
    ShowOnly(GAMEOVER);
    onGameoverSet.Invoke();
}

void UIManager::SetSettings()
{
    EnterState(GameState::SETTINGS);
    ShowOnly(SETTINGS);
    onSettingsSet.Invoke();
}

void UIManager::CloseSettings() { SetMenu(); }

void UIManager::SetMiniGame()
{
    SetText(miniGameNoThanksText, Localized("game_nothanks"));
    EnterState(GameState::MINIGAME);
    ShowOnly(MINIGAME);
    onMiniGameSet.Invoke();
}

void UIManager::SetShop()
{
    EnterState(GameState::SHOP);
    SetShown(shopManager, true);
    // No panel is passed to be spared, so all the canvases go and the shop object stands alone.
    Utils::HideAllCGs(canvases);
}

// Leaves by the retry path, so the player returns to the menu of a reloaded scene. The count of
// free retries is kept in OnClickRetryButton and is not touched here.
void UIManager::CloseShop()
{
    SetShown(shopManager, false);
    RetryButtonCallback();
}

void UIManager::SetReview()
{
    SetText(reviewTitleText, Localized("review_title"));
    SetText(reviewButtonText, Localized("review_rateus"));
    EnterState(GameState::REVIEW);
    ShowOnly(REVIEW);
    onReviewSet.Invoke();
}

void UIManager::CloseReview()
{
    SetMenu();
    ReloadScene();
}

void UIManager::UpdateProgressBar(float value)
{
    if (progressBar) progressBar->SetValue(value);
}

// The menu label is the source for the other four: they copy its text, and without it none of them
// is updated.
void UIManager::UpdateCoins()
{
    if (!menuCoinsText) return;
    menuCoinsText->text = std::to_string(COINS);
    for (const auto* copy : {&gameCoinsText, &shopCoinsText, &miniGameCoinsText, &levelCompleteCoinsText})
        SetText(*copy, menuCoinsText->text);
}

// Callers have to finish with this manager's members first, as the load can destroy it before the
// call returns.
void UIManager::ReloadScene() { engine::SceneManager::LoadScene(0); }

// Looks up the crowd and the castle until each is found, then reuses the references; one that has
// become empty is searched for again. With no soldier left Measure gives no value, and the bar
// stays where it was.
void UIManager::DriveProgressBar()
{
    if (!soldiersParent_)
        if (engine::GameObject* crowd = engine::FindGameObject("Soldiers Parent"))
            soldiersParent_ = &crowd->transform();
    if (!castle_)
        if (Castle* castle = gameObject().scene()->FindObjectOfType<Castle>()) castle_ = &castle->transform();
    if (auto value = levelProgress_.Measure(soldiersParent_.get(), castle_.get()))
        updateProgressBarDelegate.Invoke(*value);
}

// ------------------------------------------------------------------------------------ reward and way on

int UIManager::LevelReward() const
{
    LevelManager* levels = LevelManager::Instance.get();
    if (!levels) {
        engine::Log::Error(kChannel, "no LevelManager: the level reward is 0");
        return 0;
    }
    int index = levels->getStairScore;
    // With three entries the valid indexes are 0 to 2, so -1 or 3 pays 0 instead of reading
    // outside the vector. The cast keeps the comparison signed.
    if (index < 0 || index >= static_cast<int>(levels->bonusScore.size())) {
        engine::Log::Error(kChannel, "LevelManager.bonusScore has no entry " + std::to_string(index) +
                                         " (it holds " + std::to_string(levels->bonusScore.size()) +
                                         "): the level reward is 0");
        return 0;
    }
    return levels->bonusScore[static_cast<size_t>(index)];
}

void UIManager::SetLevelComplateScore()
{
    SetText(levelCompleteGiftCoins, "+" + std::to_string(LevelReward()));
}

void UIManager::BurstCoins(int price)
{
    CoinBurst* burst = coinItemEffect ? coinItemEffect->GetComponent<CoinBurst>() : nullptr;
    if (!burst) return;
    // Integer division: a reward of 120 throws 120 / 10 + 5 = 17 coins, and anything below 10
    // still throws 5.
    burst->SetCoinCount(price / 10 + 5);
    burst->CreateItem();
}

bool UIManager::StartPayAndAdvance(int price)
{
    // One reward per level: a second video watched in the moments before the routing, or a second
    // button, must not pay again and advance the level twice.
    if (payAndAdvanceStarted_) {
        engine::Log::Warning(kChannel, "the level reward is already being paid; second request ignored");
        return false;
    }
    // Set before the routine starts, so a request that arrives during its first wait is already
    // refused.
    payAndAdvanceStarted_ = true;
    StartRoutine(AddCoinNextLevel(price));
    return true;
}

void UIManager::NextLevelButtonCallback()
{
    // StartPayAndAdvance tests this too, but by then the button would be hidden and the coins
    // thrown for a refused press.
    if (payAndAdvanceStarted_) return;
    if (levelNoThanksText) levelNoThanksText->SetEnabled(false);
    SetShown(levelNoThanksBtn, false);
    checkMultiMoney = false;
    SetShown(multiArrowImg, false);
    int price = LevelReward();
    BurstCoins(price);
    StartPayAndAdvance(price);
}

// Hides the plain button while the video is pending, so the player cannot take both rewards. It
// comes back through RestorePlainNextButton if no video can be shown or the video does not finish.
void UIManager::OnClickNextLevelDouble()
{
    if (payAndAdvanceStarted_) return;
    if (levelNoThanksText) levelNoThanksText->SetEnabled(false);
    SetShown(levelNoThanksBtn, false);
    // The watch is in place before the video is asked for, so a failure reported during the
    // request is not missed.
    doubleVideoWatch_.owner = this;
    doubleVideoSubscription_ = engine::Services::ads().AddListener(doubleVideoWatch_);
    // Without a video there is no way on but the plain button.
    if (!RequestRewardedVideo(nextLevelDoubleEvent)) RestorePlainNextButton();
}

void UIManager::DoubleVideoWatch::OnAdsDidFinish(const std::string& placementId, engine::AdShowResult result)
{
    AdManager* ads = AdManager::instance.get();
    if (!owner || !ads) return;
    // The listener hears of other placements too; the result of an interstitial must not bring the
    // plain button back.
    if (placementId != ads->androidRewardedVideoID && placementId != ads->iosRewardedVideoID) return;
    // A finished video pays through nextLevelDoubleEvent instead.
    if (result != engine::AdShowResult::Finished) owner->RestorePlainNextButton();
}

void UIManager::RestorePlainNextButton()
{
    doubleVideoSubscription_.Reset();
    // Once a payment is running the level is on its way out, so the button stays hidden.
    if (payAndAdvanceStarted_) return;
    if (levelNoThanksText) levelNoThanksText->SetEnabled(true);
    SetShown(levelNoThanksBtn, true);
}

void UIManager::NextLevelDoubleButtonCallback()
{
    doubleVideoSubscription_.Reset();
    if (payAndAdvanceStarted_) {
        engine::Log::Warning(kChannel, "the level reward is already being paid; second request ignored");
        return;
    }
    int price = 0;
    // Pays the figure the multiplier label shows at this moment, so the player gets what was on
    // offer. Text that does not parse as an amount falls back to the plain reward.
    std::string offer = levelCompleteMultiCoin ? levelCompleteMultiCoin->text : std::string();
    if (auto parsed = ParseCoinAmount(offer)) {
        price = *parsed;
    } else {
        price = LevelReward();
        engine::Log::Error(kChannel, "levelCompleteMultiCoin reads \"" + offer +
                                         "\", not a coin amount: paying the plain reward " +
                                         std::to_string(price));
    }
    SetText(levelCompleteGiftCoins, "+" + std::to_string(price));
    BurstCoins(price);
    StartPayAndAdvance(price);
    checkMultiMoney = false;
    if (multiArrow) engine::KillTweens(multiArrow->transform(), false);
    SetShown(multiArrowImg, false);
}

// AddCoinsAni starts the count-up as a separate routine on this manager and returns at once. The
// coins are credited when that count ends, so kRouteDelaySeconds has to outlast kCoinCountSeconds,
// or a scene reload could cut the count off before it pays.
engine::Routine UIManager::AddCoinNextLevel(int price)
{
    co_await engine::Wait(kPayDelaySeconds);
    AddCoinsAni(price, "COMPLETE");
    co_await engine::Wait(kRouteDelaySeconds);
    checkMiniGame();
}

// `type` chooses the label and the duration: "COMPLETE" and "SHOP" count up on their own label,
// while any other type skips the loop and is credited at once. It is taken by value because the
// coroutine goes on after the caller's string_view may have ended.
engine::Routine UIManager::UpdateRewardsAmount(int price, std::string type, bool credited)
{
    const float seconds = (type == "COMPLETE" || type == "SHOP") ? kCoinCountSeconds : 0.0f;
    engine::Ref<engine::Text> counter = type == "COMPLETE" ? levelCompleteCoinsText
                                        : type == "SHOP"   ? shopCoinsText
                                                           : engine::Ref<engine::Text>();
    // Coins credited beforehand are already in the balance, so the unlock button can react now;
    // otherwise it has to wait for AddCoins at the end.
    if (credited) RefreshShopUnlockButton();
    // Going from 100 to 150 coins, COINS is 100 if not yet credited and 150 if credited. Taking
    // the price off in the second case makes both counts start at 100 and show 125 halfway.
    const double creditedFrom = static_cast<double>(COINS) - price;
    float elapsedTime = 0.0f;
    while (elapsedTime < seconds) {
        // A linear blend from the old to the new balance; unless credited, COINS itself changes
        // only at the end.
        const double from = credited ? creditedFrom : static_cast<double>(COINS);
        double shown = from + static_cast<double>(price) * elapsedTime / seconds;
        SetText(counter, std::to_string(static_cast<long long>(std::floor(shown))));
        elapsedTime += engine::Time::deltaTime();
        co_await engine::EndOfFrame();
    }
    // The loop stops short of the full amount, so the labels still need the exact balance. Adding
    // the price here would pay it twice.
    if (credited) {
        UpdateCoins();
        co_return;
    }
    AddCoins(price);
    RefreshShopUnlockButton();
}

void UIManager::RefreshShopUnlockButton()
{
    // The 0 is within the limit of 8 that ShopView sets, so the balance against the price decides
    // whether the button works.
    if (ShopView* shop = shopManager ? shopManager->GetComponent<ShopView>() : nullptr)
        shop->UnLockBtnEnabler(0);
}

// Changes the balance, then brings the labels, the saved value and the trace into line with it.
// The sum is made in 64 bits before it is limited: 2147483640 + 100 ends at 2147483647.
void UIManager::AddCoins(int amount)
{
    // Held at the 32-bit limits rather than wrapping into a negative balance.
    COINS = static_cast<int>(std::clamp<int64_t>(int64_t{COINS} + amount, INT32_MIN, INT32_MAX));
    if (instance) instance->UpdateCoins();
    PlayerPrefsManager::SaveCoins(COINS);
    engine::Trace::Emit("coins", {{"value", COINS}});
}

void UIManager::AddCoinsAni(int price, std::string_view type)
{
    if (!instance) {
        // Nobody to show the count-up: the coins are still earned.
        AddCoins(price);
        return;
    }
    instance->AddMoneyReward(price, type);
}

// Credits and saves the coins before the count-up starts, so a scene change in the middle of it
// loses nothing. AddCoinsAni, when there is a manager to show the count, credits them at its end.
void UIManager::AddCoinsThenCount(int price, std::string_view type)
{
    AddCoins(price);
    if (instance) instance->StartRoutine(instance->UpdateRewardsAmount(price, std::string(type), true));
}

void UIManager::AddMoneyReward(int price, std::string_view type)
{
    StartRoutine(UpdateRewardsAmount(price, std::string(type)));
}

// Routes by the number of the level just finished: index 0 is level 1 and goes to the menu, index
// 1 is level 2 and goes to the review, and indexes 2 and 5 are levels 3 and 6 and go to the mini
// game.
void UIManager::checkMiniGame()
{
    const int finished = PlayerPrefsManager::GetLevel() + 1; // the index has not been advanced yet
    if (finished == 2) {
        // There is no reload on this branch because CloseReview does it when the player leaves the
        // review screen.
        SetReview();
        onNextLevelButtonPressed.Invoke();
    } else if (finished % 3 == 0) {
        SetMiniGame();
    } else {
        SetMenu();
        // Announced before the reload, while the subscribers of this scene still exist.
        onNextLevelButtonPressed.Invoke();
        ReloadScene();
    }
}

// ------------------------------------------------------------------------------------------ game over

engine::Routine UIManager::DelaySetGameover()
{
    co_await engine::Wait(kGameoverDelaySeconds);
    AdManager* ads = AdManager::instance.get();
    // Index 2, the third level, is the first that can show an advert. Whatever else is missing
    // also leads to the panel, so the player is not left without a way on.
    if (PlayerPrefsManager::GetLevel() <= 1 || !ads || !ads->IsLoadedInterstitialAd() ||
        !LevelManager::Instance)
        GameOverCallBack();
    else
        LevelManager::Instance->ShowLevelAd(failAdEvent);
}

// A true result means that the request went to the ad network, not that a video was watched. The
// reward itself comes through the event, so callers must not pay on the return value.
bool UIManager::RequestRewardedVideo(const engine::EngineEvent<>& reward)
{
    AdManager* ads = AdManager::instance.get();
    if (!ads) {
        engine::Log::Warning(kChannel, "no AdManager in the scene: no rewarded video can be shown");
        return false;
    }
    ads->ShowRewardedVideo(reward);
    // Without the ad network the request shows nothing and can never pay.
    return ads->adNetwork == AdNetwork::SdkNetwork;
}

void UIManager::OnClickSkip() { RequestRewardedVideo(skipLevelEvent); }

// Pays 0 coins but takes the same road as a won level, including the guard against advancing twice
// and the choice of the next screen.
void UIManager::SkipLevelCallback() { StartPayAndAdvance(0); }

namespace {

constexpr const char* kRefreshCountKey = "REFRESHCOUNT";

// A hand-edited count outside 0 .. kFreeRetries would give free retries or overflow.
int RefreshCount()
{
    return std::clamp(PrefManager::GetInt(kRefreshCountKey, 0), 0, UIManager::kFreeRetries);
}

} // namespace

// The stored count is the number of free presses used, so the press after kFreeRetries of them
// asks for a video. RetryVideoBadge polls this same test, which keeps the badge in step with what
// OnClickRetryButton does.
bool UIManager::RetryAsksForVideo() { return RefreshCount() + 1 > kFreeRetries; }

void UIManager::OnClickRetryButton()
{
    int presses = RefreshCount() + 1;
    if (RetryAsksForVideo()) {
        // Counting starts over when the video is asked for, not when it has been watched.
        PrefManager::SetInt(kRefreshCountKey, 0);
        RequestRewardedVideo(retryEvent);
    } else {
        PrefManager::SetInt(kRefreshCountKey, presses);
        RetryButtonCallback();
    }
}

// Shared by a free retry, a retry paid for with a video and the closing of the shop, so a change
// here affects all three.
void UIManager::RetryButtonCallback()
{
    SetMenu();
    ReloadScene();
    onRetryButtonPressed.Invoke();
}

// ---------------------------------------------------------------------------------------- menu boosts

void UIManager::OnClickAddSoldier() { RequestRewardedVideo(addSoldierEvent); }

void UIManager::AddSoldierCallback()
{
    // SetGame forgets the progress start line, and the next measurement waits for Update, so
    // soldiers in place by then belong to the new start line.
    SetGame();
    if (LevelManager::Instance) LevelManager::Instance->AddSoldiers(kAddedSoldiers);
}

void UIManager::OnClickPowerUpSoldier() { RequestRewardedVideo(powerUpSoldierEvent); }

void UIManager::PowerUpSoldierCallback()
{
    SetGame();
    if (LevelManager::Instance) LevelManager::Instance->PowerSoldiers();
}

// ------------------------------------------------------------------------------------- review, privacy

void UIManager::OnClickReviewOpen()
{
    SetShown(reviewPanel, true);
    SetReviewStars(0);
}

// Hides all five stars before lighting the first starCnt, so a lower choice also clears the higher
// ones: going from 5 to 3 leaves stars 1 to 3. The loop's limit of 5 keeps a larger count inside
// the array, and 0 lights none.
void UIManager::SetReviewStars(int starCnt)
{
    rateStarCnt = starCnt;
    const std::array<const engine::Ref<engine::GameObject>*, 5> stars{&rateStar_1, &rateStar_2, &rateStar_3,
                                                                      &rateStar_4, &rateStar_5};
    for (const auto* star : stars) SetShown(*star, false);
    for (int i = 0; i < std::min(starCnt, 5); ++i) SetShown(*stars[static_cast<size_t>(i)], true);
}

void UIManager::OnClickRate()
{
    // With no star chosen the press does nothing and the panel stays open.
    if (rateStarCnt <= 0) return;
    // Read before the reload is asked for: outside a frame the reload takes this manager at once.
    const int stars = rateStarCnt;
    CloseReview();
    // Four or five stars also open the store page; one to three just close the review.
    if (stars > 3) {
        const GameConfig& config = GameConfig::Shared();
#if defined(__ANDROID__)
        engine::Services::browser().OpenURL(config.androidStoreUrl);
#else
        engine::Services::browser().OpenURL(config.iosStoreUrl);
#endif
    }
}

void UIManager::OnClickPrivacy()
{
    engine::Services::browser().OpenURL(GameConfig::Shared().privacyPolicyUrl);
}

} // namespace Brackwater
