#pragma once
// The one component that owns the game's screens: it keeps the current screen in the static
// gameState, shows exactly one panel at a time, fills the panels' captions from the localization,
// keeps the coin displays in step with the balance, and is the hub of the static events through
// which game logic asks for a screen and others learn that one was entered. It also holds the button
// handlers and timed routines that move coins and move the player between levels.
//
// The statics outlive the scene: every reload creates a new manager that takes them over.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/events/engine_event.h"
#include "engine/events/event.h"
#include "engine/render/camera.h"
#include "engine/services/ad_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/level_progress.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Brackwater {

class UIAnimator;

class UIManager : public engine::ComponentOf<UIManager>
{
public:
    enum class GameState : int32_t
    {
        MENU = 0,
        GAME = 1,
        LEVELCOMPLETE = 2,
        GAMEOVER = 3,
        SETTINGS = 4,
        SHOP = 5,
        MINIGAME = 6,
        REVIEW = 7,
    };
    enum class Orientation : int32_t
    {
        Portrait = 0,
        Landscape = 1,
    };

    static inline GameState gameState = GameState::MENU;
    static inline int COINS = 0;
    static inline engine::Ref<UIManager> instance;

    // Requests: game logic asks for a screen through these.
    static inline engine::Event<> setMenuDelegate;
    static inline engine::Event<> setGameDelegate;
    static inline engine::Event<int> setLevelCompleteDelegate; // stars count
    static inline engine::Event<> setGameoverDelegate;
    static inline engine::Event<> setSettingsDelegate;
    static inline engine::Event<> setMiniGameDelegate;
    static inline engine::Event<> setReviewDelegate; // nothing answers it
    static inline engine::Event<float> updateProgressBarDelegate;

    // Raised once a screen has been entered.
    static inline engine::Event<> onMenuSet;
    static inline engine::Event<> onGameSet;
    static inline engine::Event<int> onLevelCompleteSet; // stars count
    static inline engine::Event<> onGameoverSet;
    static inline engine::Event<> onSettingsSet;
    static inline engine::Event<> onMiniGameSet;
    static inline engine::Event<> onReviewSet;

    // Asks to advance to the next level (the level manager answers).
    static inline engine::Event<> onNextLevelButtonPressed;
    static inline engine::Event<> onRetryButtonPressed;

    Orientation orientation = Orientation::Portrait;
    engine::Ref<engine::CanvasGroup> MENU, GAME, LEVELCOMPLETE, GAMEOVER, SETTINGS, MINIGAME, REVIEW;
    // The shop's scene object, switched on and off as a whole; it carries the ShopView.
    engine::Ref<engine::GameObject> shopManager;
    std::array<engine::Ref<engine::CanvasGroup>, 7> canvases; // the seven panels, set on the first frame

    engine::Ref<engine::Text> menuCoinsText; // master copy of the coin texts
    engine::Ref<engine::Text> menuPlayText, menuShopText, menuAddText, menuPowerUpText, menuAddFreeText,
        menuPowerUpFreeText;
    engine::Ref<engine::Text> settingText, settingPrivacyText;
    engine::Ref<engine::Slider> progressBar;
    engine::Ref<engine::Text> gameCoinsText, levelText;
    engine::Ref<engine::GameObject> shopCoinsImg;
    engine::Ref<engine::Text> shopCoinsText, miniGameCoinsText, miniGameNoThanksText;
    engine::Ref<engine::Text> levelCompleteCoinsText;
    engine::Ref<engine::Text> levelCompleteGiftCoins; // "+" and the level reward
    engine::Ref<engine::Text> levelCompleteText, levelFailText;
    engine::Ref<engine::GameObject> levelNoThanksBtn; // the plain "next" button
    engine::Ref<engine::Text> levelNoThanksText;
    engine::Ref<engine::Text> levelSkipText, levelRetryText;
    engine::Ref<engine::Text> levelCompleteMultiCoin; // the needle's offer, "+" and the amount
    engine::Ref<engine::GameObject> multiArrowImg;    // the needle's holder
    engine::Ref<engine::GameObject> multiArrow;       // the swinging needle
    bool checkMultiMoney = false;
    engine::Ref<engine::Camera> mainCamera;
    // The coin burst spawner of the level-complete screen; it carries the CoinBurst.
    engine::Ref<engine::GameObject> coinItemEffect;
    engine::Ref<engine::GameObject> coinItemEffectObj;
    int coins = 0;
    engine::Ref<engine::GameObject> reviewPanel;
    engine::Ref<engine::GameObject> rateStar_1, rateStar_2, rateStar_3, rateStar_4, rateStar_5;
    engine::Ref<engine::Text> reviewTitleText, reviewButtonText;
    int rateStarCnt = 0; // 0..5

    // What runs after the matching rewarded video.
    engine::EngineEvent<> skipLevelEvent, nextLevelDoubleEvent, addSoldierEvent, powerUpSoldierEvent,
        retryEvent;
    // What runs after the interstitial of the level-complete and the game-over path.
    engine::EngineEvent<> completeAdEvent, failAdEvent;

    static constexpr float kCoinCountSeconds = 0.3f;
    static constexpr float kPayDelaySeconds = 1.2f;
    static constexpr float kRouteDelaySeconds = 0.5f;
    static constexpr float kGameoverDelaySeconds = 1.0f;
    static constexpr int kAddedSoldiers = 5;
    static constexpr int kFreeRetries = 2;

    void Awake() override;
    void Start() override;
    void Update() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    // The usual wiring of the reward and interstitial events to their callbacks; the interstitial of
    // the level-complete path continues on `animator`.
    void BindRewardEvents(UIAnimator* animator);

    static bool IsGame() { return gameState == GameState::GAME; }
    // Whether the next press of the retry button asks for a rewarded video (every third one does).
    static bool RetryAsksForVideo();
    static bool IsLevelComplete() { return gameState == GameState::LEVELCOMPLETE; }
    static bool IsGameover() { return gameState == GameState::GAMEOVER; }

    // Screens.
    void SetMenu();
    void SetGame();
    void SetLevelComplete(int starsCount);
    void SetGameover();
    void GameOverCallBack();
    void SetSettings();
    void CloseSettings();
    void SetMiniGame();
    void SetShop();
    void CloseShop();
    void SetReview();
    void CloseReview();
    void UpdateProgressBar(float value);
    void UpdateCoins();

    // Level reward and the way on.
    void SetLevelComplateScore();
    void NextLevelButtonCallback();
    void OnClickNextLevelDouble();
    void NextLevelDoubleButtonCallback();
    void OnClickSkip();
    void SkipLevelCallback();
    void OnClickRetryButton();
    void RetryButtonCallback();
    void OnClickAddSoldier();
    void AddSoldierCallback();
    void OnClickPowerUpSoldier();
    void PowerUpSoldierCallback();
    void checkMiniGame();

    // Review prompt and privacy link.
    void OnClickReviewOpen();
    void OnClickReviewStar_1() { SetReviewStars(1); }
    void OnClickReviewStar_2() { SetReviewStars(2); }
    void OnClickReviewStar_3() { SetReviewStars(3); }
    void OnClickReviewStar_4() { SetReviewStars(4); }
    void OnClickReviewStar_5() { SetReviewStars(5); }
    void SetReviewStars(int starCnt);
    void OnClickRate();
    void OnClickPrivacy();

    // Coins: the balance changes only here. `amount` may be negative (the shop pays with it).
    static void AddCoins(int amount);
    // Counts the balance shown for `type` ("COMPLETE", "SHOP") up by `price`, then adds it.
    static void AddCoinsAni(int price, std::string_view type);
    // Adds and saves `price` at once, then counts the balance shown for `type` up to it: nothing is
    // lost if the screen goes away while the counter runs.
    static void AddCoinsThenCount(int price, std::string_view type);
    void AddMoneyReward(int price, std::string_view type);

private:
    // Hears how the rewarded video asked for by the double button ended, so a video that was
    // skipped or failed gives the plain next button back.
    struct DoubleVideoWatch : engine::AdListener
    {
        UIManager* owner = nullptr;
        void OnAdsReady(const std::string&) override {}
        void OnAdsDidError(const std::string&) override {}
        void OnAdsDidStart(const std::string&) override {}
        void OnAdsDidFinish(const std::string& placementId, engine::AdShowResult result) override;
    };

    engine::Routine DelaySetGameover();
    engine::Routine AddCoinNextLevel(int price);
    // `credited`: the coins are in the balance already and the counter only shows them arrive.
    engine::Routine UpdateRewardsAmount(int price, std::string type, bool credited = false);
    // The random unlock may have become affordable.
    void RefreshShopUnlockButton();

    void EnterState(GameState state);
    void ShowOnly(const engine::Ref<engine::CanvasGroup>& panel);
    // The reward of the stair step reached; 0 (and an error) when the reward table lacks it.
    int LevelReward() const;
    void BurstCoins(int price);
    // Starts the pay-and-advance routine unless a reward of this level is already on its way.
    bool StartPayAndAdvance(int price);
    bool RequestRewardedVideo(const engine::EngineEvent<>& reward);
    void RestorePlainNextButton();
    void ReloadScene();
    void DriveProgressBar();

    std::vector<engine::Subscription> delegateSubscriptions_;
    DoubleVideoWatch doubleVideoWatch_;
    engine::Subscription doubleVideoSubscription_;
    bool levelCompleteEntered_ = false;
    bool payAndAdvanceStarted_ = false;
    LevelProgress levelProgress_;
    engine::Ref<engine::Transform> soldiersParent_;
    engine::Ref<engine::Transform> castle_;
};

} // namespace Brackwater
