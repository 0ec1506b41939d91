/*
 * Follows the key room from a tap on a chest to the coins paid, the popup, the refill by video and
 * the move to the next level. LoadRoom builds the shop and the room together, and because the room
 * deals its rewards out at random, tests tap a chest by position and ask AmountAt what it is
 * worth. A tap spends the key and opens the chest at once, but the reveal, the payment, the popup
 * and the level change come later. The waits are therefore chosen to land between those moments,
 * and changing one can move a check to the wrong side of an event.
 */
#include "economy_fixture.h"

#include "engine/automation/trace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

using namespace economytest;
using RewardEnum = GameController::RewardEnum;

namespace {

void LoadRoom(EconomyFixture& f, const KeyRoomOptions& o = {}, bool withAds = false)
{
    // `o` is copied because the builder is kept and runs again on a reload, when the caller's
    // options are long gone. `f` can be a reference, since it owns the builder.
    f.Load([&f, o, withAds] {
        // The room shows characters as prizes, and their pictures and unlock states are the
        // shop's, so a shop is always built along with it.
        f.BuildShop();
        f.BuildKeyRoom(o);
        if (withAds) f.BuildAds(engine::AdShowResult::Finished);
    });
    f.Frames(1);
}

// Coins in the chest at position `chest`.
int AmountAt(const GameController& room, int chest)
{
    // Searches by the position dealt to each reward, not by its place in the list; a chest that
    // has no reward gives -1.
    for (const auto& reward : room.LootboxRewards)
        if (reward.lootboxId == chest) return reward.rewardAmount;
    return -1;
}

engine::Transform& Slot(const GameController& room, int chest)
{
    return *room.lootboxContainers[static_cast<size_t>(chest)];
}

engine::GameObject& ChestAt(const GameController& room, int chest)
{
    // The chest is the first child of its slot. Rays and a prize picture may join it later as
    // children 1 and 2, so index 0 stays right.
    return Slot(room, chest).GetChild(0)->gameObject();
}

bool KeyUsed(const engine::Ref<engine::GameObject>& key)
{
    return key->GetComponent<engine::Animator>()->GetBool("KeyUsed");
}

bool Open(const GameController& room, int chest)
{
    return ChestAt(room, chest)
        .GetComponent<engine::Animator>()
        ->GetCurrentAnimatorStateInfo(0)
        .IsName("Loot Box Open");
}

// Opens the chests one after another, a fifth of a second apart.
void OpenChests(EconomyFixture& f, std::initializer_list<int> chests)
{
    for (int chest : chests) {
        f.room->LootboxSelected(chest);
        // Time also passes after the last tap: three chests take 0.6 s, and the last one has then
        // been open for 0.2 s.
        f.Seconds(0.2f);
    }
}

std::vector<int> PopupRows(const GameController& room)
{
    std::vector<int> rows;
    // A row that has been destroyed can still be among the children for a while, so rows waiting
    // to go are left out and only the current round is read.
    for (engine::Transform* row : room.popupParent->children())
        if (!row->gameObject().destroyPending())
            rows.push_back(
                std::stoi(row->gameObject().GetComponent<Lootwick::PopupRewardItem>()->rewardAmount->text));
    return rows;
}

} // namespace

TEST(KeyRoom, SetUpPlacesOneRewardPerChest)
{
    EconomyFixture f;
    LoadRoom(f);
    GameController& r = *f.room;
    EXPECT_EQ(GameController::ins(), &r);
    std::vector<int> positions;
    for (const auto& reward : r.LootboxRewards) positions.push_back(reward.lootboxId);
    std::sort(positions.begin(), positions.end());
    // Sorted, the positions must be exactly 0 to 8, which rules out both a chest with two rewards
    // and a chest with none.
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Slot(r, i).childCount(), 1);
        EXPECT_TRUE(ChestAt(r, i).GetComponent<Lootwick::Lootbox>());
        EXPECT_EQ(ChestAt(r, i).transform().localPosition(), glm::vec3(0.0f));
    }
    // Character 1 is the first locked one: it is the best prize on show.
    EXPECT_EQ(r.lockNum, 1);
    EXPECT_FALSE(r.bestMoney->gameObject().activeSelf());
    EXPECT_EQ(r.bestPrizeImg->GetComponent<engine::Image>()->sprite, f.itemSprites[1]);
}

TEST(KeyRoom, TheSeedDecidesWhichChestHoldsWhat)
{
    // The chest of each reward after setting up the room on a fresh random source of `seed`.
    auto layout = [](uint64_t seed) {
        EconomyFixture f;
        // Has to follow the fixture's construction, which sets a seed of its own, and come before
        // LoadRoom, which deals the chests.
        engine::Random::InitState(seed);
        LoadRoom(f);
        std::vector<int> chests;
        for (const auto& reward : f.room->LootboxRewards) chests.push_back(reward.lootboxId);
        return chests;
    };
    std::set<std::vector<int>> seen;
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        const std::vector<int> first = layout(seed);
        EXPECT_EQ(layout(seed), first) << "seed " << seed << " must deal the same chests again";
        seen.insert(first);
    }
    // Two different layouts are enough: separate seeds may agree by chance, but a room that
    // ignored the seed would give only one.
    EXPECT_GT(seen.size(), 1u) << "four seeds dealt the same layout";
}

TEST(KeyRoom, EachOpeningTakesAKeyAndPaysItsChest)
{
    EconomyFixture f;
    // Starting from 5 shows that a payment is added to the balance and does not replace it. It is
    // set after the fixture, whose constructor puts the coins to 0.
    UIManager::COINS = 5;
    LoadRoom(f);
    GameController& r = *f.room;
    struct Step
    {
        int chest;
        // Keys are spent in the order first, second, third, whichever chest is tapped; the chests
        // 4, 0 and 8 are out of order to show that.
        engine::Ref<engine::GameObject> GameController::*usedKey;
        std::vector<engine::Ref<engine::GameObject> GameController::*> hiddenAfterReveal;
    };
    const Step steps[] = {
        {4, &GameController::keyObject, {&GameController::keyObject}},
        {0, &GameController::keyObject_2, {&GameController::keyObject, &GameController::keyObject_2}},
        {8,
         &GameController::keyObject_3,
         {&GameController::keyObject, &GameController::keyObject_2, &GameController::keyObject_3}},
    };
    int coins = 5;
    int keys = 3;
    for (const Step& s : steps) {
        SCOPED_TRACE("chest " + std::to_string(s.chest));
        r.LootboxSelected(s.chest);
        --keys;
        EXPECT_TRUE(KeyUsed(r.*s.usedKey));
        EXPECT_EQ(r.keyCount, keys);
        EXPECT_EQ(r.keyCountText->text, std::to_string(keys));
        EXPECT_TRUE(Open(r, s.chest));
        engine::Transform* row = Slot(r, s.chest).parent();
        EXPECT_FALSE(row->GetChild(1)->gameObject().activeSelf());
        EXPECT_TRUE(row->GetChild(2)->gameObject().activeSelf());
        EXPECT_FALSE(row->GetChild(3)->gameObject().activeSelf());
        auto* box = ChestAt(r, s.chest).GetComponent<Lootwick::Lootbox>();
        const int amount = AmountAt(r, s.chest);
        EXPECT_EQ(box->rewardText->text, std::to_string(amount));

        // The first of three stops after the tap. At 1.05 s the reveal is over and the key hidden,
        // with nothing paid; at 1.55 s the balance has grown; at 1.9 s the text of the room's
        // counter has caught up with it.
        f.Seconds(1.05f);
        using KeyField = engine::Ref<engine::GameObject> GameController::*;
        for (KeyField key :
             {&GameController::keyObject, &GameController::keyObject_2, &GameController::keyObject_3}) {
            const bool hidden = std::find(s.hiddenAfterReveal.begin(), s.hiddenAfterReveal.end(), key) !=
                                s.hiddenAfterReveal.end();
            EXPECT_EQ((r.*key)->activeSelf(), !hidden);
            // The flag must be down again by the time a key is hidden, or the key would still
            // count as used when a refill shows it.
            if (hidden) { EXPECT_FALSE(KeyUsed(r.*key)); }
        }
        EXPECT_EQ(UIManager::COINS, coins) << "coins come half a second after the reveal";
        f.Seconds(0.5f);
        coins += amount;
        EXPECT_EQ(UIManager::COINS, coins);
        f.Seconds(0.35f);
        EXPECT_EQ(r.totalMoneyText->text, std::to_string(coins)) << "the room's counter has counted up";
    }
    EXPECT_EQ(f.checkPicks, 3);
    // The stored balance has to match the one in memory, so the payments have been saved too.
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), coins);
}

TEST(KeyRoom, OpeningsAreLogged)
{
    EconomyFixture f;
    // Two keys give one opening with a key left and one that takes the last, which is what
    // separates the two log texts.
    LoadRoom(f, {.keys = 2});
    GameController& r = *f.room;
    // The fixture mutes the log, so it is opened up for the two taps alone and muted again before
    // the checks.
    engine::Log::SetQuiet(false);
    testing::internal::CaptureStderr();
    r.LootboxSelected(1);
    const std::string first = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    r.LootboxSelected(5);
    const std::string last = testing::internal::GetCapturedStderr();
    engine::Log::SetQuiet(true);
    EXPECT_NE(first.find("Selected lootbox contains " + std::to_string(AmountAt(r, 1)) + " Money\n"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("Player can continue to open lootboxes"), std::string::npos) << first;
    EXPECT_NE(last.find("Selected lootbox contains " + std::to_string(AmountAt(r, 5)) + " Money\n"),
              std::string::npos)
        << last;
    EXPECT_EQ(last.find("Player can continue to open lootboxes"), std::string::npos) << "the last key";
}

TEST(KeyRoom, RefusedOpenings)
{
    struct Case
    {
        const char* what;
        int keys;
        std::function<void(GameController&)> before;
        int chest;
        int keysAfter;
        // It also tells the checks below that a chest is rightly open and that its coins, and no
        // more, are expected.
        bool paidOnce; // the chest was opened (and paid) before the refused tap
    };
    const Case cases[] = {
        {"no key", 0, [](GameController&) {}, 2, 0, false},
        {"chest already open", 3, [](GameController& r) { r.LootboxSelected(2); }, 2, 2, true},
        {"no such chest", 3, [](GameController&) {}, 9, 3, false},
        {"chest without a reward", 3,
         [](GameController& r) {
             // Position -1 takes the reward away from chest 2, which leaves a chest standing in
             // the slot with nothing in it.
             for (auto& reward : r.LootboxRewards)
                 if (reward.lootboxId == 2) reward.lootboxId = -1;
         },
         2, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EconomyFixture f;
        LoadRoom(f, {.keys = c.keys});
        GameController& r = *f.room;
        // Read before `before` runs, since the last row detaches this reward and the lookup would
        // then give -1.
        const int chest2 = AmountAt(r, 2);
        c.before(r);
        // Counted after `before`, so that the opening made there is included and only the refused
        // tap could make the list grow.
        const size_t opened = r.selectedRewardIds.size();
        r.LootboxSelected(c.chest);
        EXPECT_EQ(r.keyCount, c.keysAfter);
        EXPECT_EQ(r.selectedRewardIds.size(), opened);
        f.Seconds(2.0f);
        EXPECT_EQ(UIManager::COINS, c.paidOnce ? chest2 : 0);
        // Chest 9 has no slot to look into, and the chest opened beforehand is open with its key
        // spent, so those two rows are left out.
        if (!c.paidOnce && c.chest < 9) {
            EXPECT_FALSE(Open(r, c.chest));
            EXPECT_FALSE(KeyUsed(r.keyObject));
        }
    }
}

TEST(KeyRoom, ThreeRoundsTwoRefillsThenTheCharacterAndTheNextLevel)
{
    EconomyFixture f;
    // The process id keeps test processes that run at the same time from writing to one trace
    // file.
    const std::string path = testing::TempDir() + "keyroom_trace_" + std::to_string(getpid()) + ".jsonl";
    ASSERT_TRUE(engine::Trace::Open(path));
    // With 0 and 2 unlocked the first locked character is 1, and once that is won the next is 3,
    // not 2.
    EconomyFixture::SaveUnlocked({0, 2});
    LoadRoom(f, {}, true);
    ASSERT_TRUE(f.FramesUntil([&] { return engine::Services::ads().IsReady("reward_a"); }));
    int nextLevel = 0;
    auto sub = UIManager::onNextLevelButtonPressed.Subscribe([&] { ++nextLevel; });
    // `r` belongs to the first scene and must not be used after the reload at the end. `f.room` is
    // set again by the builder, and the saved handle shows that it is a different room.
    GameController& r = *f.room;
    const engine::Handle firstRoom = f.room.handle();
    const int characterChest = 6;
    int expectedCoins = 0;
    // The chest opened first in round three gives the character in place of its coins, so its
    // amount is left out of the total.
    for (int chest = 0; chest < 9; ++chest)
        if (chest != characterChest) expectedCoins += AmountAt(r, chest);

    auto playRound = [&](std::initializer_list<int> chests) {
        int roundCoins = 0;
        for (int chest : chests) roundCoins += AmountAt(r, chest);
        OpenChests(f, chests);
        // Together with the 0.2 s after the last tap in OpenChests this is 1.1 s: the popup is up
        // by then, but No thanks is still held back. It appears within the further 2.5 s below.
        f.Seconds(0.9f);
        EXPECT_TRUE(r.popupPanel->gameObject().activeSelf());
        EXPECT_FALSE(r.noThanksBtn->activeSelf());
        // The count is for one round and is already back at 0 while the popup shows, ready for the
        // refilled keys.
        EXPECT_EQ(r.openedLootboxCount, 0);
        f.Frames(1);
        // The popup shows the coins of this round only, in one row.
        EXPECT_EQ(PopupRows(r), std::vector<int>{roundCoins});
        f.Seconds(2.5f);
        EXPECT_TRUE(r.noThanksBtn->activeSelf());
        f.room->OnClickCallRewardedAd();
        // Up to 900 frames are allowed for the video to play and the reward to come back as three
        // keys.
        ASSERT_TRUE(f.FramesUntil([&] { return r.keyCount == 3; }, 900));
        EXPECT_EQ(r.keyCountText->text, "3") << "the count shows the refilled keys";
        EXPECT_FALSE(r.popupPanel->gameObject().activeSelf());
        EXPECT_FALSE(r.noThanksBtn->activeSelf());
        for (auto* key : {&r.keyObject, &r.keyObject_2, &r.keyObject_3}) {
            EXPECT_TRUE((*key)->activeSelf());
            EXPECT_EQ((*key)->GetComponent<engine::Image>()->color.a, 1.0f);
            EXPECT_EQ((*key)->transform().localScale(), glm::vec3(0.8f));
        }
    };
    playRound({0, 1, 2});
    EXPECT_EQ(r.replayCount, 1);
    playRound({3, 4, 5});
    EXPECT_EQ(r.replayCount, 2);
    EXPECT_FALSE(f.shop->IsItemUnlocked(1));

    // Round 3: the first chest is the character, saved at once; it pays nothing.
    const int coinsBefore = UIManager::COINS;
    // A slot that is not square shows how the prize is measured: both its width and its height are
    // checked against 200, and 240 plays no part.
    Slot(r, characterChest).gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {200.0f, 240.0f};
    r.LootboxSelected(characterChest);
    EXPECT_TRUE(f.shop->IsItemUnlocked(1));
    EXPECT_EQ(PlayerPrefsManager::GetCurCharacter(), 1);
    auto* box = ChestAt(r, characterChest).GetComponent<Lootwick::Lootbox>();
    EXPECT_FALSE(box->rewardImage->gameObject().activeSelf());
    EXPECT_EQ(box->rewardImage->sprite, f.itemSprites[1]);
    f.Seconds(1.6f);
    EXPECT_EQ(UIManager::COINS, coinsBefore);
    EXPECT_FALSE(ChestAt(r, characterChest).activeSelf());
    EXPECT_EQ(Slot(r, characterChest).childCount(), 3) << "chest, rays and the prize picture";
    EXPECT_EQ(Slot(r, characterChest).GetChild(2)->localScale(), glm::vec3(9.0f));
    EXPECT_EQ(Slot(r, characterChest).GetChild(2)->localPosition(), GameController::kPrizeLocalPosition);
    // Nine times larger, yet only a little larger than its chest's slot, not the whole screen.
    const glm::vec2 prizeSize =
        Slot(r, characterChest).GetChild(2)->gameObject().GetComponent<engine::RectTransform>()->sizeDelta *
        9.0f;
    EXPECT_NEAR(prizeSize.x, 200.0f * GameController::kPrizeSlotShare, 0.01f);
    EXPECT_NEAR(prizeSize.y, 200.0f * GameController::kPrizeSlotShare, 0.01f);

    OpenChests(f, {7});
    r.LootboxSelected(8);
    // The next level comes between 2.9 s and 3.1 s after the last tap. At the first stop all coins
    // must be paid already, with the level not yet changed.
    f.Seconds(2.9f);
    EXPECT_EQ(nextLevel, 0);
    EXPECT_FALSE(r.popupPanel->gameObject().activeSelf()) << "no popup after the third round";
    EXPECT_EQ(UIManager::COINS, expectedCoins);
    f.Seconds(0.2f);
    EXPECT_EQ(nextLevel, 1);
    f.Frames(2);
    // Closed before the file is read back, so that all its lines have been written.
    engine::Trace::Close();

    // The scene was reloaded; the character stays won and chosen, the next best prize is on show.
    ASSERT_TRUE(f.room);
    EXPECT_FALSE(f.room.handle() == firstRoom);
    EXPECT_EQ(PlayerPrefsManager::GetCurCharacter(), 1);
    EXPECT_EQ(f.room->lockNum, 3);
    EXPECT_EQ(nextLevel, 1);

    std::ifstream in(path);
    std::vector<std::string> actions;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        // The trace holds other events too; only the room's own are kept, in the order they were
        // written.
        if (j["ev"] == "keyroom") actions.push_back(j["action"]);
    }
    std::filesystem::remove(path);
    // The character's chest writes "character" and then its own "open", so the third round has one
    // entry more than the others and there are nine openings in all.
    const std::vector<std::string> expected{"open",   "open",      "open", "refill", "open", "open", "open",
                                            "refill", "character", "open", "open",   "open", "leave"};
    EXPECT_EQ(actions, expected);
}

TEST(KeyRoom, BestPrizeIsMoneyWhenEveryCharacterIsUnlocked)
{
    EconomyFixture f;
    EconomyFixture::SaveUnlockedRange(0, 9);
    LoadRoom(f);
    GameController& r = *f.room;
    EXPECT_EQ(r.lockNum, 0);
    int best = 0;
    // Taken from the room and not from the options, because with this many characters unlocked the
    // room multiplies some amounts as it is set up.
    for (const auto& reward : r.LootboxRewards) best = std::max(best, reward.rewardAmount);
    EXPECT_TRUE(r.bestMoney->gameObject().activeSelf());
    EXPECT_EQ(r.bestMoney->text, std::to_string(best));
    EXPECT_EQ(r.bestPrizeImg->GetComponent<engine::Image>()->sprite->name, "layoutPrize");

    // No character to win: the third round's first chest pays its coins as usual.
    r.replayCount = 2;
    const int current = PlayerPrefsManager::GetCurCharacter();
    r.LootboxSelected(3);
    f.Seconds(1.6f);
    EXPECT_EQ(UIManager::COINS, AmountAt(r, 3));
    EXPECT_EQ(PlayerPrefsManager::GetCurCharacter(), current);
}

TEST(KeyRoom, AmountsAreMultipliedOnlyWithSevenCharactersUnlocked)
{
    const std::vector<int> amounts{10, 20, 30, 40, 50, 60, 70, 80, 90};
    for (int unlocked : {6, 7, 8}) { // besides character 0
        SCOPED_TRACE(std::to_string(unlocked) + " unlocked");
        EconomyFixture f;
        // The upper end is not included, so 7 unlocks characters 0 to 7: character 0, which is not
        // counted, and seven more.
        EconomyFixture::SaveUnlockedRange(0, unlocked + 1);
        LoadRoom(f, {.amounts = amounts});
        int changed = 0;
        for (size_t i = 0; i < amounts.size(); ++i) {
            const int a = f.room->LootboxRewards[i].rewardAmount;
            // An amount may stay, double or triple, so 20 can become 20, 40 or 60. As a factor of
            // one is possible, the check below asks only that some amount has changed.
            EXPECT_TRUE(a == amounts[i] || a == 2 * amounts[i] || a == 3 * amounts[i]) << a;
            changed += a != amounts[i];
        }
        if (unlocked < 7) {
            EXPECT_EQ(changed, 0);
        } else {
            EXPECT_GT(changed, 0);
        }
    }
}

TEST(KeyRoom, AddKeyStopsAtEightKeysAndOpenings)
{
    struct Case
    {
        int keys;
        int opened;
        int keysAfter;
    };
    // The limit is on keys and openings together: 5 + 3 = 8 still gains a key, 6 + 3 = 9 does not.
    // In the same way 8 + 0 and 0 + 8 gain one, and 9 + 0 stays.
    for (const Case c : {Case{5, 3, 6}, Case{6, 3, 6}, Case{8, 0, 9}, Case{9, 0, 9}, Case{0, 8, 1}}) {
        SCOPED_TRACE(std::to_string(c.keys) + " keys, " + std::to_string(c.opened) + " opened");
        EconomyFixture f;
        LoadRoom(f);
        f.room->keyCount = c.keys;
        f.room->openedLootboxCount = c.opened;
        f.room->AddKey();
        EXPECT_EQ(f.room->keyCount, c.keysAfter);
        // The caption is written only when a key is really added; a refused one leaves it empty.
        EXPECT_EQ(f.room->keyCountText->text, c.keysAfter != c.keys ? std::to_string(c.keysAfter) : "");
    }
}

TEST(KeyRoom, OtherRewardKindsPayButStayOutOfThePopup)
{
    EconomyFixture f;
    // Two keys for three chests: the round ends, and the popup comes, with one chest still closed.
    LoadRoom(f, {.keys = 2, .amounts = {10, 20, 30}});
    GameController& r = *f.room;
    // Changed after the deal, so just its kind differs. Gold still pays its 10, which with the 30
    // of the other chest makes the 40 coins expected at the end, but the popup lists the 30 alone.
    r.LootboxRewards[0].rewardType = RewardEnum::Gold;
    const int goldChest = r.LootboxRewards[0].lootboxId;
    const int moneyChest = r.LootboxRewards[2].lootboxId;
    servicetest::LogCapture log;
    OpenChests(f, {goldChest, moneyChest});
    f.Seconds(1.5f);
    EXPECT_EQ(
        log.Count("Reward can not be given unless Reward Categorgy selected for this slot... Here reward "
                  "index: 0"),
        1);
    EXPECT_EQ(PopupRows(r), std::vector<int>{30});
    EXPECT_EQ(r.popupParent->GetChild(0)
                  ->gameObject()
                  .GetComponent<Lootwick::PopupRewardItem>()
                  ->rewardIcon->sprite,
              f.rewardIcons[2]);
    EXPECT_EQ(UIManager::COINS, 40);
}

TEST(KeyRoom, LeavingBeforeTheChestsPaidStillPaysThemOnce)
{
    EconomyFixture f;
    LoadRoom(f, {.keys = 3});
    GameController& r = *f.room;
    int nextLevel = 0;
    auto sub = UIManager::onNextLevelButtonPressed.Subscribe([&] { ++nextLevel; });
    const int owed = AmountAt(r, 0) + AmountAt(r, 1);
    // When this returns, the chests were tapped 0.4 s and 0.2 s ago, well before their coins are
    // due, and one key is left, so the round is not over.
    OpenChests(f, {0, 1});
    r.Close();
    r.ClaimRewards(); // a second button in the same moments does not advance twice
    f.Frames(3);
    EXPECT_EQ(nextLevel, 1);
    EXPECT_EQ(UIManager::COINS, owed);
    // Runs past the moment when the two chests would have paid by themselves, so a second payment
    // would show in the balance.
    f.Seconds(2.0f);
    EXPECT_EQ(UIManager::COINS, owed);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), owed);
}
