// Spending and earning outside the levels in the real game: the key room after level 3 and the
// shop's random unlock.
#include "e2e/e2e_support.h"

#include "content/screens/key_room_screen.h"
#include "content/screens/shop_screen.h"
#include "economy/game_controller.h"

#include <gtest/gtest.h>

using namespace e2e;

TEST(EndToEndEconomy, KeyRoomAfterLevelThreeGivesTwoRefillsAndTheCharacter)
{
    using Lootwick::GameController;
    ScratchDir dir;
    // Two levels done; a new player's shop has only the first character.
    WritePrefs(dir.path() / "prefs", {{"LEVEL", 2}, {"COINS", 100}});

    // From the third level on an interstitial plays before the level-complete screen shows its
    // buttons (5 s), so the plain next button is pressed later than on the first two levels.
    const double next = kQuickWinNextAt + 6.0;
    const double room = next + kAfterNextSeconds;
    Script script;
    script.StartAndDigLane(kStart).Button(next, "NextLevelButtonCallback");
    // Three rounds of three keys: the room's own keys, then two refills behind videos. Each
    // opening takes a chest the earlier ones left closed.
    int chest = 0;
    double t = room + 0.5;
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < KeyRoomScreen::kKeys; ++k, t += 0.2)
            script.Button(t, "LootboxSelected" + std::to_string(chest++));
        if (round < 2) {
            script.Button(t + 2.0, "OnClickCallRewardedAd"); // the popup comes 1 s after the last chest
            t += 2.0 + 6.0;                                  // the video lasts 5 s
        }
    }
    script.Quit(t + 4.0); // the room leaves by itself 3 s after the last opening
    GameRun run =
        RunGame(dir, "keyroom", dir.path() / "prefs", FixtureLevels("quick-win"), script, "finished");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Trace& tr = run.trace;

    ASSERT_TRUE(tr.First("level_success")) << "the level was not won";
    const int reward = StairReward(tr);
    const int roomShown = tr.IndexOf("screen", Where("state", "MINIGAME"));
    ASSERT_GE(roomShown, 0) << "no key room after level 3";

    const std::vector<Json> opens = tr.All("keyroom", Where("action", "open"));
    const std::vector<Json> refills = tr.All("keyroom", Where("action", "refill"));
    ASSERT_EQ(opens.size(), static_cast<size_t>(3 * KeyRoomScreen::kKeys));
    ASSERT_EQ(refills.size(), 2u);
    EXPECT_GT(tr.IndexOf("keyroom"), roomShown) << "chests opened before the room was shown";
    for (const Json& r : refills) EXPECT_EQ(r["keys"], GameController::kKeysPerRefill);
    // Keys count down within each round, from the keys in hand.
    for (size_t i = 0; i < opens.size(); ++i)
        EXPECT_EQ(opens[i]["keys"], KeyRoomScreen::kKeys - 1 - static_cast<int>(i % KeyRoomScreen::kKeys))
            << i;
    EXPECT_EQ(tr.Count("ad", Where("kind", "rewarded")), 2);

    // The first chest after the second refill holds the best prize: the first locked character.
    auto character = tr.First("keyroom", Where("action", "character"));
    ASSERT_TRUE(character) << "no character after two refills";
    EXPECT_EQ(tr.Count("keyroom", Where("action", "character")), 1);
    const int item = (*character)["item"].get<int>();
    EXPECT_EQ(item, 1);
    const Json& prizeChest = opens[2 * KeyRoomScreen::kKeys];
    EXPECT_EQ(prizeChest["amount"], 0) << "the character's chest pays no coins";
    // Saved as the chest opens, before anything is shown.
    EXPECT_LT(tr.IndexOf("keyroom", Where("action", "character")),
              tr.IndexOf("keyroom", Where("chest", prizeChest["chest"])));
    int chestCoins = 0;
    for (const Json& o : opens) chestCoins += o["amount"].get<int>();
    for (size_t i = 0; i < opens.size(); ++i) {
        if (i == 2 * KeyRoomScreen::kKeys) continue;
        EXPECT_GT(opens[i]["amount"], 0) << "chest " << i;
    }

    // After the third round the room goes on by itself to the next level's menu.
    auto leave = tr.First("keyroom", Where("action", "leave"));
    ASSERT_TRUE(leave);
    EXPECT_EQ((*leave)["delay"], 2.0);
    EXPECT_EQ(tr.Screens().back(), "MENU");
    EXPECT_TRUE(tr.Last("level_spawned", Where("level", 3)));
    auto lastCoins = tr.Last("coins");
    ASSERT_TRUE(lastCoins);
    EXPECT_EQ((*lastCoins)["value"], 100 + reward + chestCoins);
    for (const std::string& error : tr.Errors()) ADD_FAILURE() << error;

    Json prefs = ReadPrefs(dir.path() / "prefs");
    EXPECT_EQ(prefs.value("COINS", -1), 100 + reward + chestCoins);
    EXPECT_EQ(prefs.value("LEVEL", -1), 3);
    EXPECT_EQ(prefs.value("ITEMUNLOCKED" + std::to_string(item), 0), 1);
    EXPECT_EQ(prefs.value("CURCHARACTER", -1), item);
}

TEST(EndToEndEconomy, RouletteUnlockChargesThePriceOnceAndSavesTheCharacter)
{
    ScratchDir dir;
    const int price = ShopScreen::kItemPrice;
    // Enough for one unlock, not for two.
    WritePrefs(dir.path() / "prefs", {{"COINS", price + 100}});
    Script script;
    script.Button(0.5, "SetShop").Button(1.0, "UnlockItem");
    // The roulette takes about 3 s; with too few coins left the button takes no second click.
    script.Button(5.0, "UnlockItem").Button(5.5, "CloseShop").Quit(6.5);
    GameRun run = RunGame(dir, "shop", dir.path() / "prefs", FixtureLevels("quick-win"), script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Trace& t = run.trace;

    const std::vector<Json> hops = t.All("shop", Where("action", "roulette_hop"));
    const std::vector<Json> unlocks = t.All("shop", Where("action", "unlock"));
    ASSERT_EQ(unlocks.size(), 1u) << "one unlock for one payment";
    ASSERT_EQ(hops.size(), 23u);
    // The roulette lands on the character of its next-to-last hop.
    const int item = unlocks[0]["item"].get<int>();
    EXPECT_EQ(hops[21]["item"], item);
    EXPECT_NE(item, 0) << "character 0 is always unlocked";
    EXPECT_LT(item, ShopScreen::kCharacters);

    EXPECT_EQ(t.All("coins").size(), 1u);
    EXPECT_EQ(t.First("coins")->at("value"), 100);
    EXPECT_LT(t.IndexOf("coins"), t.IndexOf("shop")) << "charged before the roulette starts";
    // The refused second click, and nothing else, is the only error.
    EXPECT_EQ(t.Errors(),
              std::vector<std::string>{"input: line 3: no visible, interactable button named 'UnlockItem'"});
    // Closing the shop goes back to the menu through a reload.
    EXPECT_EQ(t.Screens(), (std::vector<std::string>{"MENU", "SHOP", "MENU", "MENU"}));

    Json prefs = ReadPrefs(dir.path() / "prefs");
    EXPECT_EQ(prefs.value("COINS", -1), 100);
    EXPECT_EQ(prefs.value("ITEMUNLOCKED" + std::to_string(item), 0), 1);
    EXPECT_EQ(prefs.value("CURCHARACTER", -1), item);
    EXPECT_EQ(prefs.value("ITEMUNLOCKED0", 0), 1);
    for (int other = 1; other < ShopScreen::kCharacters; ++other) {
        if (other == item) continue;
        EXPECT_FALSE(prefs.contains("ITEMUNLOCKED" + std::to_string(other))) << other;
    }
}
