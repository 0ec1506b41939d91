#pragma once
// Spawner of a coin burst: clones a number of coins beside itself, sends each from `fromWhere` to the
// coin counter `toWhere`, gives a haptic and, 0.8 s later, raises its money event. Purely a show:
// callers add the coins to the balance themselves. The level-complete screen keeps one spawner for
// the whole scene; the shop and the key room clone one per burst and drop the clone at once (its
// coins live on, its money event is never raised).
#include "economy/coin_item.h"
#include "enemies/game_event.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "ui/coin_burst.h"

class CoinItemEffect : public engine::ComponentOf<CoinItemEffect>, public CoinBurst
{
public:
    static constexpr float kMoneyEventDelaySeconds = 0.8f;
    // Scale of a coin when it is spawned, per variant.
    static constexpr float kCompleteSpawnScale = 0.4f;
    static constexpr float kBoxSpawnScale = 0.5f;
    static constexpr float kShopSpawnScale = 0.3f;

    engine::Ref<CoinItem> mItemTemplate;
    engine::Ref<engine::RectTransform> fromWhere;
    engine::Ref<engine::RectTransform> toWhere;
    int mCacheNumber = 10; // coins per burst
    GameEventPtr moneyEvent;

    // The level-complete burst.
    void CreateItem() override;
    // The key-room chest burst.
    void CreateItem_Box();
    // The shop's rewarded-video burst.
    void CreateItem_Shop();

    void SetCoinCount(int count) override { mCacheNumber = count; }

    void VisitRefs(engine::RefVisitor& visitor) override
    {
        visitor(mItemTemplate);
        visitor(fromWhere);
        visitor(toWhere);
    }

private:
    enum class Variant
    {
        Complete,
        Box,
        Shop
    };
    void Burst(Variant variant);
    engine::Routine DelayVibration(float delay);
};
