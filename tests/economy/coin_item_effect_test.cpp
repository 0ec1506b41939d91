/*
 * Checks the coin burst from two sides: a spawner cloned straight into the scene and called
 * directly, and the level reward, key room and shop that set one off. The first two tests load
 * only the fixture's canvas and counter and place a spawner with LiveSpawner; the last builds a
 * whole screen and earns 100 coins on it. Coins, haptics and money events are then read at chosen
 * moments of game time. A fresh fixture for each table row keeps one row's coins and counts out of
 * the next.
 */
#include "economy_fixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace economytest;

namespace {

// A spawner that lives with the scene, as the level-complete screen has it.
CoinItemEffect& LiveSpawner(EconomyFixture& f)
{
    // The spawner gets a parent of its own because the coins are placed beside it, not under it,
    // as the first test checks.
    engine::GameObject& parent = f.Widget("Effects", *f.canvas);
    engine::GameObject& spawner = engine::Instantiate(f.spawnerTemplate->gameObject(), &parent.transform());
    auto& effect = *spawner.GetComponent<CoinItemEffect>();
    effect.fromWhere = f.Widget("From", parent, {-200, -300}).GetComponent<engine::RectTransform>();
    effect.toWhere = f.counter;
    return effect;
}

// Where every coin was at the end of each frame's animation, up to the frame it went away in.
struct CoinWatch : engine::ComponentOf<CoinWatch>
{
    struct Last
    {
        glm::vec3 position;
        glm::vec3 scale;
    };
    // Keyed by the handle's index and never erased, so a coin's last pose can still be read after
    // the coin is gone.
    std::map<uint32_t, Last> last;
    void LateUpdate() override
    {
        for (const auto& go : gameObject().scene()->objects())
            if (go->GetComponent<CoinItem>())
                last[go->handle().index] = {go->transform().position(), go->transform().localScale()};
    }
};

int FailureHaptics()
{
    int n = 0;
    for (const auto& r : engine::Services::haptics().requests()) n += r.type == engine::HapticType::Failure;
    return n;
}

} // namespace

TEST(CoinItemEffect, EachVariantScattersFliesToTheCounterAndRemovesItself)
{
    struct Case
    {
        const char* what;
        void (CoinItemEffect::*call)();
        // Checked right after the call, while restScale is compared with the last pose seen. The
        // shop row has 0.3 for both, so its coins must end at the size they began with.
        float spawnScale;
        float restScale;
    };
    const Case cases[] = {
        {"level complete", &CoinItemEffect::CreateItem, 0.4f, 0.2f},
        {"key-room chest", &CoinItemEffect::CreateItem_Box, 0.5f, 0.3f},
        {"shop", &CoinItemEffect::CreateItem_Shop, 0.3f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EconomyFixture f;
        f.Load([] {});
        auto& watch = f.scene.CreateGameObject("Watch").AddComponent<CoinWatch>();
        CoinItemEffect* effect = &LiveSpawner(f);
        // This sets the number of coins in the burst, hence the seven coins and seven watched
        // poses expected below.
        effect->mCacheNumber = 7;
        const glm::vec3 start = effect->fromWhere->transform().position();
        (effect->*c.call)();
        std::vector<CoinItem*> coins = f.scene.FindObjectsOfType<CoinItem>();
        ASSERT_EQ(coins.size(), 7u);
        for (CoinItem* coin : coins) {
            EXPECT_EQ(coin->transform().parent(), effect->transform().parent());
            EXPECT_EQ(coin->transform().localScale(), glm::vec3(c.spawnScale));
            EXPECT_LT(glm::distance(coin->transform().position(), start), 1e-3f);
            EXPECT_EQ(coin->mToWhere, f.counter);
        }
        // Stops with the last coin. The cap of 400 frames turns coins that never leave into a
        // failed check and not an endless loop.
        for (int frame = 0; frame < 400 && f.CoinCount() > 0; ++frame) f.Frames(1);
        EXPECT_EQ(f.CoinCount(), 0) << "every coin removes itself";
        ASSERT_EQ(watch.last.size(), 7u);
        const glm::vec3 target = f.counter->transform().position();
        for (auto& [coin, state] : watch.last) {
            EXPECT_LT(glm::distance(state.position, target), 1e-2f) << "ends at the counter";
            EXPECT_NEAR(state.scale.x, c.restScale, 1e-4f);
        }
        EXPECT_EQ(f.moneyEvents, 1) << "a spawner that lives on raises its money event";
    }
}

TEST(CoinItemEffect, HapticAndMoneyEventComeWithEveryBurst)
{
    struct Case
    {
        const char* what;
        int coins;
        bool vibration;
        bool spawnerDestroyed;
        int haptics;
        int moneyEvents;
    };
    // A burst of no coins still buzzes and raises the event, and switching vibration off silences
    // only the haptic.
    const Case cases[] = {
        {"no coins", 0, true, false, 1, 1},
        {"vibration off", 5, false, false, 0, 1},
        {"spawner gone before the event", 5, true, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EconomyFixture f;
        f.Load([] {});
        Brackwater::VibrationButton::state = c.vibration;
        CoinItemEffect& effect = LiveSpawner(f);
        effect.mCacheNumber = c.coins;
        effect.CreateItem();
        EXPECT_EQ(f.CoinCount(), c.coins);
        EXPECT_EQ(FailureHaptics(), c.haptics);
        // The spawner goes after the haptic but before the event is due, so this row keeps its one
        // haptic and gets no money event.
        if (c.spawnerDestroyed) engine::Destroy(&effect.gameObject());
        // The event is due between 0.75 s and 0.85 s after the burst, so it must be missing at the
        // first check and counted at the second.
        f.Seconds(0.75f);
        EXPECT_EQ(f.moneyEvents, 0);
        f.Seconds(0.1f);
        EXPECT_EQ(f.moneyEvents, c.moneyEvents);
    }
}

TEST(CoinItemEffect, HundredCoinsGiveFifteenTwentyAndFifteenCoins)
{
    struct Case
    {
        const char* what;
        std::function<void(EconomyFixture&)> build;
        std::function<void(EconomyFixture&)> earn;
        // Game time between earning and the burst. The chest needs 1.05 s to get there; the other
        // two burst within the call, so their coins are counted with no time passed.
        float untilBurst;
        int coins;
        float scale;
        int moneyEvents;
    };
    const Case cases[] = {
        {"level reward of 100",
         [](EconomyFixture& f) {
             f.levels->bonusScore = {100};
             f.BuildUi(0);
             engine::GameObject& spawner =
                 engine::Instantiate(f.spawnerTemplate->gameObject(), &f.canvas->transform());
             f.ui->coinItemEffect = spawner;
         },
         [](EconomyFixture& f) { f.ui->NextLevelButtonCallback(); }, 0.0f, 15, 0.4f, 1},
        {"key-room chest of 100",
         [](EconomyFixture& f) {
             f.BuildShop();
             f.BuildKeyRoom({.keys = 1, .amounts = {100}});
         },
         [](EconomyFixture& f) { f.room->LootboxSelected(0); }, 1.05f, 20, 0.5f, 0},
        {"shop video", [](EconomyFixture& f) { f.BuildShop({.rewardAmount = 100}); },
         [](EconomyFixture& f) { f.shop->RewardVideoWatchedCallback(); }, 0.0f, 15, 0.3f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EconomyFixture f;
        // The fixture keeps this builder and runs it again on a reload, so what it captures by
        // reference has to live as long as the fixture. Both do: the row outlives the loop body.
        f.Load([&f, &c] { c.build(f); });
        f.Frames(1);
        c.earn(f);
        if (c.untilBurst > 0.0f) f.Seconds(c.untilBurst);
        EXPECT_EQ(f.CoinCount(), c.coins);
        for (auto* coin : f.scene.FindObjectsOfType<CoinItem>())
            EXPECT_EQ(coin->transform().localScale(), glm::vec3(c.scale));
        f.Seconds(1.0f);
        // Only the level-complete spawner lives on to raise its money event; the shop and the key
        // room drop their clones at once.
        EXPECT_EQ(f.moneyEvents, c.moneyEvents);
    }
}
