/*
 * Exercises the shop screen from start-up to payment: which characters are locked, shown and
 * selected, when the random unlock button is available, how the roulette runs, and how reward
 * video coins arrive. Tests put saved unlocks and coins in place first, then build the shop
 * through LoadShop, and afterwards press buttons or call shop methods while the fixture advances
 * game time. The coin balance lives both in UIManager::COINS and in PlayerPrefsManager, so some
 * tests check the two together. Roulette results are read through HopRecorder or from trace lines.
 */
#include "economy_fixture.h"

#include "engine/automation/trace.h"
#include "engine/input/input.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace economytest;

namespace {

// One showing of a character, as reported by ShopManager::onItemSelected.
struct Hop
{
    int item;
    double time;
};

// Every character shown, with the game time it was shown at.
struct HopRecorder
{
    std::vector<Hop> shown;
    // The callback holds this, so a recorder has to stay where it was created. The list is
    // declared before the subscription because members are constructed in order, and the callback
    // pushes into it.
    engine::Subscription subscription = ShopManager::onItemSelected.Subscribe([this](int item) {
        shown.push_back({item, engine::Time::timeAsDouble()});
    });
};

// Builds the shop inside the fixture's load step and runs one frame, so the assertions that follow
// see a shop that has started. The options are captured by value and do not depend on this call's
// stack frame.
void LoadShop(EconomyFixture& f, ShopOptions o = {})
{
    f.Load([&f, o] { f.BuildShop(o); });
    f.Frames(1);
}

// Compares the float exactly, so the shop has to assign the constant itself; an alpha that is
// faded or computed towards it would not count as selected.
bool Selected(const ShopButton& b) { return b.contour->color.a == ShopButton::kSelectedContourAlpha; }

} // namespace

TEST(ShopManager, FreshInstallShowsCharacterZeroAndLocksTheRest)
{
    EconomyFixture f;
    LoadShop(f);
    EXPECT_EQ(ShopManager::Instance.get(), f.shop.get());
    EXPECT_TRUE(f.shop->IsItemUnlocked(0));
    EXPECT_EQ(PlayerPrefsManager::GetCurCharacter(), 0);
    // Character 0 counts as unlocked although the test saved nothing, so the count starts at 1,
    // not 0.
    EXPECT_EQ(f.shop->unLockCnt, 1);
    EXPECT_EQ(f.shop->unlockRandomPriceText->text, "100");
    EXPECT_EQ(f.shop->rewardVideoAmountText->text, "+50");
    EXPECT_EQ(f.shop->openNowText->text, "[shop_opennow]");

    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE("character " + std::to_string(i));
        ShopButton& b = f.Button(i);
        EXPECT_EQ(b.itemImage->sprite, f.itemSprites[static_cast<size_t>(i)]);
        EXPECT_EQ(f.ModelShown(i), i == 0);
        if (i == 0) {
            EXPECT_TRUE(Selected(b));
            EXPECT_EQ(b.containerImage->sprite, f.unlockedSprite);
            EXPECT_TRUE(b.thisButton->enabled());
            EXPECT_EQ(b.LabelImage()->color, ShopManager::kSelectedLabelColor);
        } else {
            EXPECT_FALSE(f.shop->IsItemUnlocked(i));
            EXPECT_EQ(b.containerImage->sprite, f.lockedSprite);
            EXPECT_FALSE(b.thisButton->enabled()) << "a locked character takes no clicks";
            EXPECT_EQ(b.contour->color.a, 0.5f) << "keeps the layout's outline";
        }
    }
    // The particle background joins the showcase and stays on whatever is shown.
    ASSERT_TRUE(f.shop->particleBgObj);
    EXPECT_EQ(f.shop->particleBgObj->transform().parent(), f.shop->rotatingItemParent.get());
    // The background shares its parent with the showcase. Showing a character must leave this
    // child active and not treat it as one more model to hide.
    f.shop->ShowItem(0);
    EXPECT_TRUE(f.shop->particleBgObj->activeSelf());
}

TEST(ShopManager, TooFewSpritesConfiguresNoButton)
{
    EconomyFixture f;
    servicetest::LogCapture log;
    // Four characters with three sprites is one short. The shop must refuse the whole
    // configuration, not just the fourth button, and log a single error.
    LoadShop(f, {.characters = 4, .sprites = 3});
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.lines[0].message,
              "Not enough Sprites added to the itemsSprites Array, configuration Impossible");
    // The list already has its four slots, but they stay empty, so code that walks shopButtons
    // must expect null entries after this error.
    ASSERT_EQ(f.shop->shopButtons.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(f.shop->shopButtons[static_cast<size_t>(i)]);
        EXPECT_EQ(f.Button(i).itemImage->sprite, nullptr);
        EXPECT_EQ(f.Button(i).containerImage->sprite, nullptr);
        EXPECT_TRUE(f.ModelShown(i)) << "nothing was put on show";
    }
}

// Checks two separate decisions about the button: the one after loading, which also depends on how
// many characters are unlocked, and the one made when the shop object is activated again.
TEST(ShopManager, UnlockButtonFollowsCoinsAndUnlockedCount)
{
    struct Case
    {
        const char* what;
        int characters;
        int unlocked; // characters 0 .. unlocked-1
        int coins;
        bool interactable;
    };
    // The price is 100, so 99 and 100 sit on both sides of it. The unlocked count is tested around
    // eight: 8 of 12 leaves the button available after a load, 9 of 12 does not, even with 500
    // coins.
    const Case cases[] = {
        {"coins below the price", 9, 1, 99, false}, {"coins at the price", 9, 1, 100, true},
        {"eight unlocked", 12, 8, 500, true},       {"more than eight unlocked", 12, 9, 500, false},
        {"all nine unlocked", 9, 9, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EconomyFixture f;
        EconomyFixture::SaveUnlockedRange(0, c.unlocked);
        UIManager::COINS = c.coins;
        LoadShop(f, {.characters = c.characters});
        EXPECT_EQ(f.shop->unlockRandomButton->interactable, c.interactable);
        // The mask is active when the button can be pressed and inactive when it cannot, which is
        // the opposite of what its name may suggest.
        EXPECT_EQ(f.shop->unlockRandomMask->activeSelf(), c.interactable);
        // Opening the shop again asks the same of coins and of locked characters.
        f.shop->gameObject().SetActive(false);
        f.shop->gameObject().SetActive(true);
        // The limit of eight does not apply here. With 9 of 12 unlocked and 500 coins, the button
        // was off after the load, but 500 >= 100 and 9 < 12 turn it on at reopening.
        const bool onOpen = c.coins >= 100 && c.unlocked < c.characters;
        EXPECT_EQ(f.shop->unlockRandomButton->interactable, onOpen);
        EXPECT_EQ(f.shop->unlockRandomMask->activeSelf(), onOpen);
    }
}

TEST(ShopManager, CoinCountUpMakesTheUnlockButtonAvailable)
{
    EconomyFixture f;
    f.Load([&f] {
        f.BuildShop();
        f.BuildUi(40);
    });
    f.Frames(1);
    f.ui->SetShop();
    f.Frames(1);
    EXPECT_FALSE(f.shop->unlockRandomButton->interactable);
    // 40 coins plus 60 reach exactly the price of 100. The balance must still be the old one after
    // 0.2 s and the new one after 0.4 s, and the button has to follow without the shop being
    // reopened.
    UIManager::AddCoinsAni(60, "SHOP");
    f.Seconds(0.2f);
    EXPECT_FALSE(f.shop->unlockRandomButton->interactable) << "COINS changes at the end of the count-up";
    f.Seconds(0.2f);
    EXPECT_EQ(UIManager::COINS, 100);
    EXPECT_TRUE(f.shop->unlockRandomButton->interactable);
    EXPECT_TRUE(f.shop->unlockRandomMask->activeSelf());
}

TEST(ShopManager, RandomUnlockWithOneOrNoLockedCharacter)
{
    struct Case
    {
        int locked;
        int charged;
    };
    for (const Case c : {Case{1, 100}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.locked) + " locked");
        EconomyFixture f;
        // With one locked, 5 - 1 = 4 saves characters 0 to 3 and leaves 4 as the only candidate.
        // With none locked, all five are saved.
        EconomyFixture::SaveUnlockedRange(0, 5 - c.locked);
        // The stored balance is set along with the live one, because with nothing locked the
        // stored value is still expected to read 250 after the press, whether or not the press
        // saves anything.
        PlayerPrefsManager::SaveCoins(250);
        UIManager::COINS = 250;
        LoadShop(f, {.characters = 5});
        // Subscribes after the load, so the list holds only what the press causes to be shown.
        HopRecorder hops;
        // The press is accepted even with five of five unlocked, since a load only turns the
        // button off for too few coins or more than eight unlocked. Charging nothing in that case
        // is therefore up to the press handling.
        ASSERT_TRUE(f.shop->unlockRandomButton->Press());
        EXPECT_EQ(UIManager::COINS, 250 - c.charged);
        EXPECT_EQ(PlayerPrefsManager::GetCoins(), 250 - c.charged);
        f.Frames(2);
        EXPECT_FALSE(f.shop->unlocking);
        EXPECT_TRUE(f.shop->AllItemsUnlocked());
        if (c.locked == 1) {
            // At once, without hops: the one locked character is shown, chosen and unlocked.
            ASSERT_EQ(hops.shown.size(), 1u);
            EXPECT_EQ(hops.shown[0].item, 4);
            EXPECT_EQ(PlayerPrefsManager::GetCurCharacter(), 4);
            EXPECT_TRUE(f.Button(4).thisButton->enabled());
            EXPECT_EQ(f.Button(4).containerImage->sprite, f.unlockedSprite);
            EXPECT_TRUE(Selected(f.Button(4)));
            EXPECT_FALSE(Selected(f.Button(0)));
            EXPECT_EQ(f.Button(4).LabelImage()->color, ShopManager::kSelectedLabelColor);
            EXPECT_EQ(f.Button(0).LabelImage()->color, glm::vec4(1.0f));
            EXPECT_EQ(f.checkPicks, 1);
            // The star effect bursts behind the showcase and is gone two seconds later.
            ASSERT_EQ(f.shop->particleBgObj->transform().childCount(), 1);
            auto& star = f.shop->particleBgObj->transform().GetChild(0)->gameObject();
            EXPECT_EQ(star.transform().localScale(), glm::vec3(0.2f));
            EXPECT_EQ(star.GetComponent<engine::ParticleSystem>()->shape.radius, 6.0f);
            f.Seconds(2.1f);
            EXPECT_EQ(f.shop->particleBgObj->transform().childCount(), 0);
        } else {
            EXPECT_TRUE(hops.shown.empty());
            EXPECT_EQ(f.checkPicks, 0);
        }
    }
}

TEST(ShopManager, RouletteMakesTwentyThreeHopsAndUnlocksTheTwentySecond)
{
    // Milliseconds to wait after each hop. The values match 200 shrinking by 4 percent per hop and
    // rounded: 200 * 0.96 = 192, then 184.3 gives 184, 176.9 gives 177, down to 78. Hops therefore
    // speed up towards the end.
    const int expectedWaits[] = {192, 184, 177, 170, 163, 157, 150, 144, 139, 133, 128, 123,
                                 118, 113, 108, 104, 100, 96,  92,  88,  85,  81,  78};
    // Two locked characters is the smallest roulette, where hops can only alternate; eight is the
    // largest with nine characters and character 0 unlocked.
    for (int locked : {2, 3, 8}) {
        SCOPED_TRACE(std::to_string(locked) + " locked");
        EconomyFixture f;
        EconomyFixture::SaveUnlockedRange(0, 9 - locked);
        UIManager::COINS = 100;
        LoadShop(f);
        HopRecorder hops;
        f.shop->UnlockItem();
        EXPECT_EQ(UIManager::COINS, 0);
        EXPECT_TRUE(f.shop->unlocking);
        EXPECT_FALSE(f.shop->unlockRandomButton->interactable) << "the balance no longer covers the price";
        // Millisecond frames, so each wait shows to the millisecond.
        f.Seconds(3.3f, 1.0f / 1024.0f);
        EXPECT_FALSE(f.shop->unlocking);

        // 23 hops, then the unlocked character is shown once more.
        ASSERT_EQ(hops.shown.size(), 24u);
        // Stops at 23 because each wait is measured to the following entry. The last one, 78 ms,
        // lies between the final hop and the repeated showing of the winner at index 23.
        for (size_t k = 0; k < 23; ++k) {
            SCOPED_TRACE("hop " + std::to_string(k + 1));
            EXPECT_GE(hops.shown[k].item, 9 - locked) << "only locked characters take part";
            const double waited = (hops.shown[k + 1].time - hops.shown[k].time) * 1000.0;
            EXPECT_GE(waited, expectedWaits[k] - 1e-3);
            // A wait ends on the first frame at or after its time, and a frame of 1/1024 s is
            // about 0.98 ms, so the overshoot stays below 1 ms.
            EXPECT_LT(waited, expectedWaits[k] + 1.0);
            if (k > 0) { EXPECT_NE(hops.shown[k].item, hops.shown[k - 1].item); }
        }
        // Index 21 is the 22nd hop. The 23rd hop always lands on a different character, so the
        // winner has to be shown again at index 23; otherwise the showcase would end on a
        // character that was not won.
        const int won = hops.shown[21].item;
        EXPECT_EQ(hops.shown[23].item, won);
        EXPECT_EQ(PlayerPrefsManager::GetCurCharacter(), won);
        for (int i = 9 - locked; i < 9; ++i) EXPECT_EQ(f.shop->IsItemUnlocked(i), i == won) << i;
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(Selected(f.Button(i)), i == won) << i;
            EXPECT_EQ(f.ModelShown(i), i == won) << i;
        }
        EXPECT_EQ(f.checkPicks, 1);
    }
}

TEST(ShopManager, RouletteIgnoresRequestsWhileRunningAndLeavesTraceLines)
{
    EconomyFixture f;
    // The process id keeps test processes running side by side from writing to the same trace
    // file.
    const std::string path = testing::TempDir() + "shop_trace_" + std::to_string(getpid()) + ".jsonl";
    ASSERT_TRUE(engine::Trace::Open(path));
    EconomyFixture::SaveUnlocked({0, 2});
    // 300 coins would pay for three unlocks, so the second request cannot be turned down for lack
    // of money. The balance of 200 shows that it was refused because a roulette was already
    // running.
    UIManager::COINS = 300;
    LoadShop(f);
    f.Button(2).thisButton->Press();
    f.shop->UnlockItem();
    f.Frames(1);
    f.shop->UnlockItem();
    EXPECT_EQ(UIManager::COINS, 200) << "one roulette at a time";
    f.Seconds(3.5f);
    // Closed before reading, so that the file is complete when it is parsed line by line.
    engine::Trace::Close();

    std::ifstream in(path);
    std::vector<nlohmann::json> shop;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["ev"] == "shop") shop.push_back(j);
    }
    std::filesystem::remove(path);
    ASSERT_EQ(shop.size(), 25u); // select, 23 hops, unlock
    EXPECT_EQ(shop[0]["action"], "select");
    EXPECT_EQ(shop[0]["item"], 2);
    for (size_t k = 1; k <= 23; ++k) EXPECT_EQ(shop[k]["action"], "roulette_hop");
    EXPECT_EQ(shop[24]["action"], "unlock");
    // Index 0 is the selection, so hop k stands at index k and shop[22] is the 22nd hop, the one
    // that wins.
    EXPECT_EQ(shop[24]["item"], shop[22]["item"]);
    EXPECT_EQ(shop[24]["item"], PlayerPrefsManager::GetCurCharacter());
}

TEST(ShopManager, ClosingTheShopDuringTheRouletteGivesTheCoinsBack)
{
    EconomyFixture f;
    EconomyFixture::SaveUnlocked({0, 1});
    PlayerPrefsManager::SetCurCharacter(1);
    UIManager::COINS = 150;
    LoadShop(f);
    f.shop->UnlockItem();
    // One second falls well inside the roulette's waits of about 2.9 s, so the charge of 100 is
    // taken but nothing is unlocked yet.
    f.Seconds(1.0f);
    ASSERT_TRUE(f.shop->unlocking);
    EXPECT_EQ(UIManager::COINS, 50);
    f.shop->gameObject().SetActive(false);
    EXPECT_EQ(UIManager::COINS, 150);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 150);
    // The hops shown so far must not have touched the saved choice; only the finished unlock may
    // change it.
    EXPECT_EQ(PlayerPrefsManager::GetCurCharacter(), 1);
    f.shop->gameObject().SetActive(true);
    // Longer than a full roulette, so an interrupted run that carried on after reopening would
    // show up as an unlocked character below.
    f.Seconds(3.0f);
    for (int i = 2; i < 9; ++i) EXPECT_FALSE(f.shop->IsItemUnlocked(i)) << i;
    // The shop takes a new request afterwards.
    f.shop->UnlockItem();
    EXPECT_TRUE(f.shop->unlocking);
}

TEST(ShopManager, KeyboardShortcutOnlyForDevelopers)
{
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev ? "--dev" : "player");
        EconomyFixture f;
        // A static flag that outlives the fixture, so each pass writes its own value before the
        // shop is loaded.
        ShopManager::devShortcuts = dev;
        UIManager::COINS = 0; // the shortcut does not look at the balance
        LoadShop(f);
        f.input->next = [] { engine::Input::KeyDown(engine::Key::A); };
        f.Frames(1);
        EXPECT_EQ(f.shop->unlocking, dev);
        // The price is charged without a balance check, so for a developer 0 - 100 leaves -100.
        // For a player the key does nothing and the balance stays 0.
        EXPECT_EQ(UIManager::COINS, dev ? -100 : 0);
    }
}

TEST(ShopManager, SelectionIsSavedAtOnceAndRestoredAfterAReload)
{
    EconomyFixture f;
    EconomyFixture::SaveUnlocked({0, 3, 5});
    LoadShop(f);
    ASSERT_TRUE(f.Button(3).thisButton->Press());
    EXPECT_EQ(PlayerPrefsManager::GetCurCharacter(), 3);
    EXPECT_TRUE(Selected(f.Button(3)));
    EXPECT_FALSE(Selected(f.Button(0)));
    // Character 0 is still unlocked here, yet its container changes to lockedSprite when it loses
    // the selection. The sprite of an unlocked character therefore tells whether it is chosen, not
    // whether it is available.
    EXPECT_EQ(f.Button(0).containerImage->sprite, f.lockedSprite);
    EXPECT_EQ(f.Button(3).containerImage->sprite, f.unlockedSprite);
    EXPECT_TRUE(f.ModelShown(3));
    EXPECT_FALSE(f.ModelShown(0));
    EXPECT_FALSE(f.Button(4).thisButton->Press()) << "locked";

    // The label tint moves with the selection.
    ASSERT_TRUE(f.Button(5).thisButton->Press());
    EXPECT_EQ(f.Button(5).LabelImage()->color, ShopManager::kSelectedLabelColor);
    EXPECT_EQ(f.Button(3).LabelImage()->color, glm::vec4(1.0f));
    EXPECT_EQ(f.Button(0).LabelImage()->color, glm::vec4(1.0f));
    // Goes back to 3, so the reload has to restore a choice that is neither the default nor the
    // highest unlocked character.
    ASSERT_TRUE(f.Button(3).thisButton->Press());

    // Everything below has to come from the saved data, since the shop is built anew and the
    // buttons start without a selection.
    f.Reload();
    ASSERT_TRUE(f.shop);
    EXPECT_EQ(PlayerPrefsManager::GetCurCharacter(), 3);
    EXPECT_TRUE(Selected(f.Button(3)));
    EXPECT_EQ(f.Button(3).containerImage->sprite, f.unlockedSprite);
    EXPECT_EQ(f.Button(3).LabelImage()->color, ShopManager::kSelectedLabelColor);
    EXPECT_TRUE(f.ModelShown(3));
    EXPECT_FALSE(f.ModelShown(0));
}

TEST(ShopManager, DamagedChoiceFallsBackToCharacterZero)
{
    for (int saved : {7, 42, -1}) { // locked, beyond the shop, negative
        SCOPED_TRACE(saved);
        EconomyFixture f;
        PlayerPrefsManager::SetCurCharacter(saved);
        servicetest::LogCapture log;
        LoadShop(f);
        EXPECT_EQ(log.Count("is not an unlocked character"), 1);
        // The fallback is also written to the saved choice, so the bad number does not come back
        // on the next load.
        EXPECT_EQ(PlayerPrefsManager::GetCurCharacter(), 0);
        EXPECT_TRUE(Selected(f.Button(0)));
        EXPECT_TRUE(f.ModelShown(0));
    }
}

TEST(ShopManager, WatchedVideoPaysAfterTheBurstAndAbortedPaysNothing)
{
    for (engine::AdShowResult result :
         {engine::AdShowResult::Finished, engine::AdShowResult::Skipped, engine::AdShowResult::Failed}) {
        SCOPED_TRACE(engine::ToString(result));
        EconomyFixture f;
        UIManager::COINS = 10;
        f.Load([&f, result] {
            f.BuildShop();
            f.BuildAds(result);
        });
        // The click needs an ad that is ready, so frames run until the placement reports it.
        ASSERT_TRUE(f.FramesUntil([&] { return engine::Services::ads().IsReady("reward_a"); }));
        f.shop->OnClickRewardGetCoin();
        const bool paid = result == engine::AdShowResult::Finished;
        // FramesUntil tells whether the condition was met within 900 frames. Running into the
        // limit is the expected outcome for a skipped or failed ad, where no coin may ever appear.
        const bool burst = f.FramesUntil([&] { return f.CoinCount() > 0; }, 900);
        EXPECT_EQ(burst, paid);
        if (!paid) {
            f.Seconds(2.0f);
            EXPECT_EQ(UIManager::COINS, 10);
            continue;
        }
        // The shop's burst always has 15 coins, placed under itemParent; the spawner clone is gone.
        EXPECT_EQ(f.CoinCount(), 15);
        EXPECT_EQ(f.shop->itemParent->childCount(), 15);
        for (auto* coin : f.scene.FindObjectsOfType<CoinItem>())
            EXPECT_EQ(coin->transform().localScale(), glm::vec3(CoinItemEffect::kShopSpawnScale));
        // Brackets the payment: 1.15 s after the coins appear the balance is still 10, and by 1.25
        // s it is 10 + 50 = 60.
        f.Seconds(1.15f);
        EXPECT_EQ(UIManager::COINS, 10);
        f.Seconds(0.1f);
        EXPECT_EQ(UIManager::COINS, 60);
        f.Seconds(1.0f);
        EXPECT_EQ(f.moneyEvents, 0) << "the shop's spawner clone never raises its money event";
    }
}

TEST(ShopManager, ClosingRightAfterAVideoStillPays)
{
    EconomyFixture f;
    LoadShop(f);
    // Calls the callback directly, so no ad service is needed. Closing after 0.5 s comes before
    // the normal payment time, and the shop has to pay the 50 on the spot.
    f.shop->RewardVideoWatchedCallback();
    f.Seconds(0.5f);
    f.shop->gameObject().SetActive(false);
    EXPECT_EQ(UIManager::COINS, 50);
    // Runs past the moment when the delayed payment would have come, to show that closing replaced
    // it and did not add a second 50.
    f.Seconds(1.0f);
    EXPECT_EQ(UIManager::COINS, 50) << "paid once";
}

TEST(ShopManager, RewardVideoButtonTellsItsSubscribers)
{
    EconomyFixture f;
    LoadShop(f);
    std::vector<int> heard;
    // The subscription is held in a local because it has to be alive when the button callback
    // runs. The amount passed, 50, is the same as the "+50" on the button's label.
    engine::Subscription s =
        ShopManager::onRewardedVideoPressed.Subscribe([&](int amount) { heard.push_back(amount); });
    f.shop->RewardVideoButtonCallback();
    EXPECT_EQ(heard, std::vector<int>{50});
}
