/*
 * Drives the screens, level routing, coin rewards, retries, review and boosts through the UI
 * manager's callbacks and static delegates. Each action runs inside a frame, and the tests then
 * step frames or seconds, because payouts, routing and the game-over panel come with a delay.
 * Adverts end only when a test calls Finish, so the state before and after a video can be checked
 * apart. Coins, screen state and the current instance are static and outlive a scene reload, while
 * level, coins and retry count are also kept in the preferences. Stored levels count from zero, so
 * 2 is level 3.
 */
#include "flow/flow_fixture.h"
#include "progress/player_prefs_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Brackwater::UIManager;
using flowtest::FlowFixture;
using flowtest::FlowOptions;
using GameState = UIManager::GameState;

namespace {

// A fixture whose first frame has run: the menu is up and the level spawned.
struct Started : FlowFixture
{
    explicit Started(FlowOptions o = {}) : FlowFixture(o) { Frames(1); }
};

// The level's reward (stair score index 0 pays 10) paid through the plain next button, then the
// routing two seconds later.
void FinishThroughNext(FlowFixture& f)
{
    f.InFrame([&] { f.ui->SetLevelComplete(3); });
    f.InFrame([&] { f.ui->NextLevelButtonCallback(); });
    // The wait has to cover the payout as well as the routing, since callers read the balance as
    // soon as this returns.
    f.Seconds(2.0f);
}

} // namespace

TEST(UIManagerStartUp, OpensTheMenuWithCaptionsAndTheSavedCoins)
{
    Started f(FlowOptions{.storedCoins = 75});
    EXPECT_EQ(UIManager::COINS, 75);
    EXPECT_EQ(f.ui->menuCoinsText->text, "75");
    EXPECT_EQ(f.ui->levelCompleteCoinsText->text, "75");
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_EQ(f.VisiblePanels(), std::vector<std::string>{"MENU"});
    // Captions appear as a name in brackets, so these checks show which text was asked for without
    // depending on the wording of a language.
    EXPECT_EQ(f.ui->menuPlayText->text, "[menu_play]");
    EXPECT_EQ(f.ui->menuPowerUpFreeText->text, "[menu_free]");
    EXPECT_EQ(f.ui->settingPrivacyText->text, "[setting_privacy]");
    EXPECT_FALSE(f.ui->shopManager->activeSelf());
    EXPECT_FALSE(f.ui->multiArrowImg->activeSelf());
    EXPECT_EQ(UIManager::instance, f.ui);
}

TEST(UIManagerStartUp, TheNewManagerTakesOverAfterAReload)
{
    Started f;
    // A Ref tests false once its object is destroyed, which is how the test sees the old manager
    // go. A raw pointer would be left dangling by the reload.
    engine::Ref<UIManager> first = f.ui;
    // The static balance and the stored one are set to the same value, so the captions must read
    // 40 whichever of the two the new manager starts from.
    UIManager::COINS = 40;
    engine::Prefs::SetInt("COINS", 40);
    f.InFrame([&] { f.ui->RetryButtonCallback(); });
    EXPECT_FALSE(first) << "the old manager went with the reload";
    EXPECT_TRUE(f.ui);
    EXPECT_EQ(UIManager::instance, f.ui);
    f.Frames(1);
    EXPECT_EQ(f.ui->menuCoinsText->text, "40");
    EXPECT_EQ(f.ui->gameCoinsText->text, "40");
}

TEST(UIManagerScreens, EachSetterShowsOnlyItsPanel)
{
    struct Case
    {
        void (UIManager::*setter)();
        GameState state;
        std::vector<std::string> visible;
    };
    const Case cases[] = {
        {&UIManager::SetGame, GameState::GAME, {"GAME"}},
        {&UIManager::SetSettings, GameState::SETTINGS, {"SETTINGS"}},
        {&UIManager::SetMiniGame, GameState::MINIGAME, {"MINIGAME"}},
        {&UIManager::SetReview, GameState::REVIEW, {"REVIEW"}},
        {&UIManager::SetShop, GameState::SHOP, {}},
        {&UIManager::CloseSettings, GameState::MENU, {"MENU"}},
    };
    // One fixture serves all rows, so each setter must also hide the panel that the row before it
    // left open.
    Started f;
    for (const Case& c : cases) {
        // The inner parentheses are needed: a call binds tighter than the member-pointer operator,
        // so without them the pointer itself would be called.
        f.InFrame([&] { ((*f.ui).*c.setter)(); });
        EXPECT_EQ(UIManager::gameState, c.state);
        EXPECT_EQ(f.VisiblePanels(), c.visible);
    }
}

TEST(UIManagerScreens, TheShopIsNoPanelAndClosingItReloadsIntoTheMenu)
{
    Started f;
    int events = 0;
    std::vector<engine::Subscription> subs;
    // The braced list must deduce one pointer type, so only events without arguments fit in it.
    // onLevelCompleteSet passes an int and would need a loop of its own.
    for (auto* e : {&UIManager::onMenuSet, &UIManager::onGameSet, &UIManager::onSettingsSet,
                    &UIManager::onMiniGameSet, &UIManager::onReviewSet, &UIManager::onGameoverSet})
        subs.push_back(e->Subscribe([&] { ++events; }));
    f.InFrame([&] { f.ui->SetShop(); });
    EXPECT_TRUE(f.ui->shopManager->activeSelf());
    EXPECT_EQ(events, 0);
    int loads = f.scene.loadCount();
    f.InFrame([&] { f.ui->CloseShop(); });
    EXPECT_EQ(f.scene.loadCount(), loads + 1);
    // The reloaded scene needs a frame to start before its screen state is worth reading.
    f.Frames(1);
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
}

TEST(UIManagerScreens, TheLevelCaptionCountsFromOne)
{
    // Stored 0 must read as level 1 and stored 11 as level 12.
    for (int stored : {0, 11}) {
        Started f(FlowOptions{.storedLevel = stored});
        f.InFrame([&] { f.ui->SetGame(); });
        EXPECT_EQ(f.ui->levelText->text, "[game_level] " + std::to_string(stored + 1));
        EXPECT_EQ(f.ui->progressBar->value(), 0.0f);
    }
}

TEST(UIManagerScreens, TheLevelCompleteScreenOpensOncePerLevel)
{
    Started f;
    int entered = 0;
    engine::Subscription s = UIManager::onLevelCompleteSet.Subscribe([&](int) { ++entered; });
    f.InFrame([&] { UIManager::setLevelCompleteDelegate.Invoke(3); });
    // The second call arrives in a later frame, when the level-complete screen is already up. It
    // must be ignored, or the listeners of onLevelCompleteSet would run twice for one level.
    f.InFrame([&] { UIManager::setLevelCompleteDelegate.Invoke(3); });
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    EXPECT_EQ(f.VisiblePanels(), std::vector<std::string>{"LEVELCOMPLETE"});
    EXPECT_EQ(f.ui->levelCompleteGiftCoins->text, "+10");
    EXPECT_TRUE(f.ui->multiArrowImg->activeSelf());
}

TEST(UIManagerRouting, AfterEachLevel)
{
    struct Case
    {
        int stored; // index of the level just finished
        GameState screen;
        int storedAfter;
        bool reload;
    };
    const Case cases[] = {
        {1, GameState::REVIEW, 2, false},   // level 2: review, the index already advanced
        {2, GameState::MINIGAME, 2, false}, // level 3: the key room advances it later
        {5, GameState::MINIGAME, 5, false}, // level 6
        {3, GameState::MENU, 4, true},      // level 4
        {4, GameState::MENU, 5, true},      // level 5
    };
    for (const Case& c : cases) {
        Started f(FlowOptions{.layouts = 7, .storedLevel = c.stored});
        int loads = f.scene.loadCount();
        // GAME is a start value that no row expects. If a reload fails to raise the menu event,
        // the comparison below fails instead of passing by chance.
        GameState seen = GameState::GAME;
        engine::Subscription s = UIManager::onMenuSet.Subscribe([&] { seen = UIManager::gameState; });
        FinishThroughNext(f);
        EXPECT_EQ(engine::Prefs::GetInt("LEVEL"), c.storedAfter) << "level " << c.stored + 1;
        EXPECT_EQ(f.scene.loadCount() - loads, c.reload ? 1 : 0) << "level " << c.stored + 1;
        // After a reload the screen is the one seen when the menu event was raised. Without a
        // reload the manager is still the same one and its state can be read directly.
        GameState screen = c.reload ? seen : UIManager::gameState;
        EXPECT_EQ(screen, c.screen) << "level " << c.stored + 1;
        EXPECT_EQ(UIManager::COINS, 10) << "level " << c.stored + 1;
    }
}

TEST(UIManagerRouting, ClosingTheReviewReloadsIntoTheNextLevel)
{
    Started f(FlowOptions{.storedLevel = 1});
    FinishThroughNext(f);
    ASSERT_EQ(UIManager::gameState, GameState::REVIEW);
    int loads = f.scene.loadCount();
    f.InFrame([&] { f.ui->CloseReview(); });
    EXPECT_EQ(f.scene.loadCount(), loads + 1);
    f.Frames(1);
    // The index had already gone from 1 to 2 when the review opened, so closing the review must
    // not advance it again to 3.
    EXPECT_EQ(f.levels->level, 2);
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
}

TEST(UIManagerRouting, SkippingLevelThreeOpensTheKeyRoomWithoutCoins)
{
    Started f(FlowOptions{.storedLevel = 2});
    f.InFrame([&] { UIManager::setGameoverDelegate.Invoke(); });
    f.InFrame([&] { f.ui->OnClickSkip(); });
    ASSERT_EQ(f.ads->showing, "Rewarded_Android");
    f.InFrame([&] { f.ads->Finish(engine::AdShowResult::Finished); });
    // A skipped level is routed like a finished one, so level 3 still leads to the key room after
    // the delay. Only the coins are left out.
    f.Seconds(2.0f);
    EXPECT_EQ(UIManager::gameState, GameState::MINIGAME);
    EXPECT_EQ(UIManager::COINS, 0);
}

TEST(UIManagerRewards, BurstSizeFollowsTheReward)
{
    struct Case
    {
        int reward, burst;
    };
    // The rows fit reward / 10 + 5 in whole numbers: 120 gives 12 + 5 = 17, 100 gives 15, and both
    // 5 and 0 give the minimum of 5.
    for (auto c : {Case{120, 17}, Case{5, 5}, Case{100, 15}, Case{0, 5}}) {
        Started f(FlowOptions{.storedLevel = 3});
        // Changed before the level completes, because the reward is taken from this entry for
        // stair index 0.
        f.levels->bonusScore[0] = c.reward;
        f.InFrame([&] { f.ui->SetLevelComplete(3); });
        f.InFrame([&] { f.ui->NextLevelButtonCallback(); });
        EXPECT_EQ(f.coinBurst().bursts, std::vector<int>{c.burst}) << c.reward;
        // Stored level 3 reloads the scene within this time, so the balance is read after the
        // reload and must have survived it in the static as well as in the preferences.
        f.Seconds(2.0f);
        EXPECT_EQ(UIManager::COINS, c.reward);
        EXPECT_EQ(engine::Prefs::GetInt("COINS"), c.reward);
    }
}

TEST(UIManagerRewards, TheCounterKeepsTheOldBalanceUntilItHasRun)
{
    Started f;
    UIManager::COINS = 50;
    // With the type COMPLETE the amount is counted up on screen, from 50 to 150. COINS and the
    // stored value change only when the count ends, so code that reads COINS in the meantime still
    // gets 50.
    f.InFrame([&] { UIManager::AddCoinsAni(100, "COMPLETE"); });
    EXPECT_EQ(UIManager::COINS, 50);
    // Halfway through the count the caption must lie strictly between the two balances, which
    // rules out both a counter that has not started and one that jumps to the end.
    f.Frames(8); // 0.15 s in
    EXPECT_EQ(UIManager::COINS, 50);
    int shown = std::stoi(f.ui->levelCompleteCoinsText->text);
    EXPECT_GT(shown, 50);
    EXPECT_LT(shown, 150);
    f.Frames(12); // past 0.3 s
    EXPECT_EQ(UIManager::COINS, 150);
    EXPECT_EQ(engine::Prefs::GetInt("COINS"), 150);
    EXPECT_EQ(f.ui->levelCompleteCoinsText->text, "150");
    EXPECT_EQ(f.shop().calls, std::vector<int>{0}) << "the shop's unlock button is refreshed";
}

TEST(UIManagerRewards, OtherCounterTypesAddAtOnce)
{
    Started f;
    f.InFrame([&] { UIManager::AddCoinsAni(30, "MINIGAME"); });
    EXPECT_EQ(UIManager::COINS, 30);
    // A negative amount spends coins through the same call: 30 - 10 leaves 20, and the shop's
    // caption follows.
    f.InFrame([&] { UIManager::AddCoins(-10); });
    EXPECT_EQ(UIManager::COINS, 20);
    EXPECT_EQ(f.ui->shopCoinsText->text, "20");
}

TEST(UIManagerRewards, TheDoubleRewardPaysTheNeedlesOffer)
{
    Started f(FlowOptions{.storedLevel = 3});
    f.InFrame([&] { f.ui->SetLevelComplete(3); });
    // The amount to pay is taken from this caption, plus sign included. It is set right before the
    // press so that the offer is a known number.
    f.ui->levelCompleteMultiCoin->text = "+600";
    f.InFrame([&] { f.ui->OnClickNextLevelDouble(); });
    // The plain button goes away as soon as the video is asked for, so the level cannot be paid
    // through it while the video runs.
    EXPECT_FALSE(f.ui->levelNoThanksBtn->activeSelf());
    ASSERT_EQ(f.ads->showing, "Rewarded_Android");
    f.InFrame([&] { f.ads->Finish(engine::AdShowResult::Finished); });
    EXPECT_EQ(f.ui->levelCompleteGiftCoins->text, "+600");
    EXPECT_FALSE(f.ui->multiArrowImg->activeSelf());
    // 600 / 10 + 5 = 65, the same rule as for the plain reward.
    EXPECT_EQ(f.coinBurst().bursts, std::vector<int>{65});
    f.Seconds(2.0f);
    EXPECT_EQ(UIManager::COINS, 600);
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL"), 4);
}

TEST(UIManagerRewards, ASkippedOrFailedDoubleVideoGivesThePlainButtonBack)
{
    for (auto result : {engine::AdShowResult::Skipped, engine::AdShowResult::Failed}) {
        Started f(FlowOptions{.storedLevel = 3});
        f.InFrame([&] { f.ui->SetLevelComplete(3); });
        f.InFrame([&] { f.ui->OnClickNextLevelDouble(); });
        ASSERT_FALSE(f.ui->levelNoThanksBtn->activeSelf());
        f.InFrame([&] { f.ads->Finish(result); });
        EXPECT_TRUE(f.ui->levelNoThanksBtn->activeSelf()) << engine::ToString(result);
        EXPECT_TRUE(f.ui->levelNoThanksText->enabled());
        // A payout would come late, so time has to pass before a balance of 0 proves that none is
        // on its way.
        f.Seconds(2.0f);
        EXPECT_EQ(UIManager::COINS, 0) << "no reward without the video";
        f.InFrame([&] { f.ui->NextLevelButtonCallback(); });
        f.Seconds(2.0f);
        EXPECT_EQ(UIManager::COINS, 10) << "the plain button still pays";
    }
}

TEST(UIManagerRewards, TheLevelIsPaidAndAdvancedOnlyOnce)
{
    Started f(FlowOptions{.storedLevel = 3});
    f.InFrame([&] { f.ui->SetLevelComplete(3); });
    f.ui->levelCompleteMultiCoin->text = "+40";
    // Both rounds run before the two-second routing, so the second press and video hit the same
    // finished level. Paying twice would give 80 coins, and advancing twice would store level 5.
    for (int i = 0; i < 2; ++i) {
        f.InFrame([&] { f.ui->OnClickNextLevelDouble(); });
        f.InFrame([&] { f.ads->Finish(engine::AdShowResult::Finished); });
    }
    f.Seconds(2.0f);
    EXPECT_EQ(UIManager::COINS, 40);
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL"), 4);
}

TEST(UIManagerGameover, ThePanelFollowsASecondLaterOrAfterTheInterstitial)
{
    struct Case
    {
        int stored;
        bool loaded;
        bool advert;
    };
    // Levels 1 and 2 get no advert even with one loaded, and level 3 gets one only if it is
    // loaded. In the three rows without an advert the panel must open by itself.
    for (auto c : {Case{0, true, false}, Case{1, true, false}, Case{2, false, false}, Case{2, true, true}}) {
        Started f(FlowOptions{.storedLevel = c.stored});
        if (c.loaded) f.ads->ready.insert("Interstitial_Android");
        int shown = 0;
        engine::Subscription s = UIManager::onGameoverSet.Subscribe([&] { ++shown; });
        f.InFrame([&] { f.ui->SetGame(); });
        f.InFrame([&] { UIManager::setGameoverDelegate.Invoke(); });
        EXPECT_EQ(UIManager::gameState, GameState::GAMEOVER) << "digging stops at once";
        // 0.9 s and then 1.1 s bracket the one-second delay of the panel.
        f.Seconds(0.9f);
        EXPECT_FALSE(f.Visible(f.ui->GAMEOVER));
        f.Seconds(0.2f);
        EXPECT_EQ(f.ads->showing, c.advert ? "Interstitial_Android" : "") << c.stored;
        EXPECT_EQ(f.Visible(f.ui->GAMEOVER), !c.advert) << c.stored;
        if (c.advert) {
            // Skipping the advert must open the panel too. An interstitial pays nothing, so its
            // result does not matter, and waiting for Finished would leave the player without a
            // panel.
            f.InFrame([&] { f.ads->Finish(engine::AdShowResult::Skipped); });
            EXPECT_TRUE(f.Visible(f.ui->GAMEOVER));
        }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(f.ui->levelRetryText->text, "[game_level_retry]");
    }
}

TEST(UIManagerGameover, EveryThirdRetryNeedsAVideoAndTheCountSurvivesARestart)
{
    Started f;
    struct Press
    {
        bool reload;
        int countAfter;
    };
    // The third press finds a count of 2, asks for a video and sets the count back to 0 at once.
    // The video is never finished here, so the reset cannot depend on it, and the fourth press is
    // free again.
    const Press presses[] = {{true, 1}, {true, 2}, {false, 0}, {true, 1}};
    for (size_t i = 0; i < std::size(presses); ++i) {
        if (i == 2) f.RestartPrefs(); // the third press comes in a later run of the app
        int loads = f.scene.loadCount();
        size_t videos = f.ads->shown.size();
        f.InFrame([&] { f.ui->OnClickRetryButton(); });
        EXPECT_EQ(f.scene.loadCount() - loads, presses[i].reload ? 1 : 0) << "press " << i + 1;
        EXPECT_EQ(f.ads->shown.size() - videos, presses[i].reload ? 0u : 1u) << "press " << i + 1;
        EXPECT_EQ(engine::Prefs::GetInt("REFRESHCOUNT"), presses[i].countAfter) << "press " << i + 1;
        // Lets a reloaded scene start before the next press reaches its manager.
        f.Frames(1);
    }
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL"), 0) << "a retry replays the same level";
}

// A hand-edited count outside 0 .. 2 neither gives free retries (negative) nor overflows (int max):
// it counts as the nearest valid value.
TEST(UIManagerGameover, AStoredRetryCountOutsideItsRangeIsClamped)
{
    struct Case
    {
        int stored;
        bool freeRetry;
        int countAfter;
    };
    for (auto c : {Case{-1000, true, 1}, Case{-1, true, 1}, Case{1, true, 2}, Case{2, false, 0},
                   Case{7, false, 0}, Case{2147483647, false, 0}}) {
        SCOPED_TRACE(c.stored);
        Started f;
        // Written after the scene has started, so the press itself must read the stored count.
        // -1000 is taken as 0 and becomes 1 with a free retry; 7 is taken as 2, asks for a video
        // and becomes 0.
        engine::Prefs::SetInt("REFRESHCOUNT", c.stored);
        int loads = f.scene.loadCount();
        f.InFrame([&] { f.ui->OnClickRetryButton(); });
        EXPECT_EQ(f.scene.loadCount() - loads, c.freeRetry ? 1 : 0);
        EXPECT_EQ(engine::Prefs::GetInt("REFRESHCOUNT"), c.countAfter);
    }
}

TEST(UIManagerGameover, TheRetryVideoReplaysTheLevel)
{
    Started f;
    engine::Prefs::SetInt("REFRESHCOUNT", 2);
    int retried = 0;
    engine::Subscription s = UIManager::onRetryButtonPressed.Subscribe([&] { ++retried; });
    f.InFrame([&] { f.ui->OnClickRetryButton(); });
    // Counted after the press, so the one reload that follows belongs to the finished video.
    int loads = f.scene.loadCount();
    f.InFrame([&] { f.ads->Finish(engine::AdShowResult::Finished); });
    EXPECT_EQ(f.scene.loadCount(), loads + 1);
    // The listener was added before the press, so the event must be raised once over the press and
    // the video together, not once for each.
    EXPECT_EQ(retried, 1);
}

TEST(UIManagerReview, StarsAndTheRateButton)
{
    struct Case
    {
        int stars;
        int lit;
        bool reload;
        bool storePage;
    };
    // Without a star the rate button does nothing. One to three stars only reload, four or more
    // also open the store page, and 7 is treated like 5.
    for (auto c : {Case{0, 0, false, false}, Case{1, 1, true, false}, Case{3, 3, true, false},
                   Case{4, 4, true, true}, Case{5, 5, true, true}, Case{7, 5, true, true}}) {
        Started f(FlowOptions{.storedLevel = 1});
        f.InFrame([&] { f.ui->SetReview(); });
        f.InFrame([&] { f.ui->OnClickReviewOpen(); });
        EXPECT_TRUE(f.ui->reviewPanel->activeSelf());
        f.InFrame([&] { f.ui->SetReviewStars(c.stars); });
        // Each lit star adds one, as its bool converts to 1.
        int lit = 0;
        for (auto* star :
             {&f.ui->rateStar_1, &f.ui->rateStar_2, &f.ui->rateStar_3, &f.ui->rateStar_4, &f.ui->rateStar_5})
            lit += (*star)->activeSelf();
        EXPECT_EQ(lit, c.lit) << c.stars << " stars";
        int loads = f.scene.loadCount();
        f.InFrame([&] { f.ui->OnClickRate(); });
        EXPECT_EQ(f.scene.loadCount() - loads, c.reload ? 1 : 0) << c.stars << " stars";
        if (c.storePage) {
            ASSERT_EQ(f.browser->openedAddresses().size(), 1u) << c.stars << " stars";
            EXPECT_EQ(f.browser->openedAddresses()[0], GameConfig{}.iosStoreUrl);
            // The state was recorded at the moment the page was opened. MENU instead of REVIEW
            // shows that the manager had left the review before handing over to the browser.
            EXPECT_EQ(f.browser->statesAtOpen[0], GameState::MENU) << "opened after the reload was asked for";
        } else {
            EXPECT_TRUE(f.browser->openedAddresses().empty()) << c.stars << " stars";
        }
    }
}

TEST(UIManagerReview, ThePrivacyLinkOpensThePolicyPage)
{
    Started f;
    f.InFrame([&] { f.ui->OnClickPrivacy(); });
    EXPECT_EQ(f.browser->openedAddresses(), std::vector<std::string>{GameConfig{}.privacyPolicyUrl});
}

TEST(UIManagerBoosts, ThePaidBoostsStartPlay)
{
    Started f;
    engine::Transform* crowd = f.SoldiersParent();
    int before = crowd->childCount();
    f.InFrame([&] { f.ui->OnClickAddSoldier(); });
    EXPECT_EQ(UIManager::gameState, GameState::MENU) << "nothing before the video";
    f.InFrame([&] { f.ads->Finish(engine::AdShowResult::Finished); });
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
    f.Seconds(0.5f);
    EXPECT_EQ(crowd->childCount(), before + 5);

    // The first boost left the game in play. Without going back to the menu, the last check could
    // not tell whether the skipped video had started play.
    f.InFrame([&] { f.ui->SetMenu(); });
    f.InFrame([&] { f.ui->OnClickPowerUpSoldier(); });
    f.InFrame([&] { f.ads->Finish(engine::AdShowResult::Skipped); });
    EXPECT_EQ(UIManager::gameState, GameState::MENU) << "a skipped video pays nothing";
}

TEST(UIManagerProgress, TheBarFollowsTheFrontSoldierToTheCastle)
{
    Started f(FlowOptions{.soldiersPerLayout = 2});
    engine::Transform* crowd = f.SoldiersParent();
    std::vector<float> values;
    engine::Subscription s =
        UIManager::updateProgressBarDelegate.Subscribe([&](float v) { values.push_back(v); });
    f.InFrame([&] { f.ui->SetGame(); }); // the front soldier stands at z = -8, the castle at 91
    ASSERT_FALSE(values.empty());
    EXPECT_FLOAT_EQ(values.back(), 0.0f);

    // Child 1 becomes the front soldier. The way from -8 to 91 is 99 units and 41.5 lies 49.5
    // beyond the start, so the bar stands at 49.5 / 99 = 0.5.
    crowd->GetChild(1)->SetPosition({0.0f, 0.0f, 41.5f});
    f.Frames(1);
    EXPECT_FLOAT_EQ(f.ui->progressBar->value(), 0.5f);
    // The soldier left behind is far back, so a bar computed from the current front alone would
    // drop. The highest value reached has to be kept.
    engine::Destroy(&crowd->GetChild(1)->gameObject());
    f.Frames(2);
    EXPECT_FLOAT_EQ(f.ui->progressBar->value(), 0.5f)
        << "the bar does not go back when the front soldier dies";
    // 200 lies beyond the castle and would give more than 2, so the value must be limited to 1.
    crowd->GetChild(0)->SetPosition({0.0f, 0.0f, 200.0f});
    f.Frames(1);
    EXPECT_FLOAT_EQ(f.ui->progressBar->value(), 1.0f);

    f.InFrame([&] { f.ui->SetMenu(); });
    // The listener stays subscribed, so an unchanged count shows that no value is sent while the
    // menu is up.
    size_t count = values.size();
    f.Frames(3);
    EXPECT_EQ(values.size(), count) << "only during play";
}
