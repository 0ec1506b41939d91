#include "economy/coin_item_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "flow/level_manager.h"

#include <glm/glm.hpp>

namespace {
constexpr engine::LogChannel kChannel = engine::LogChannel::Economy;
}

void CoinItemEffect::CreateItem() { Burst(Variant::Complete); }
void CoinItemEffect::CreateItem_Box() { Burst(Variant::Box); }
void CoinItemEffect::CreateItem_Shop() { Burst(Variant::Shop); }

void CoinItemEffect::Burst(Variant variant)
{
    if (LevelManager* levels = LevelManager::Instance.get()) levels->TriggerFailure();

    if (mCacheNumber > 0 && !mItemTemplate) {
        engine::Log::Warning(kChannel,
                             "coin burst '" + gameObject().name + "' has no mItemTemplate: no coins shown");
    } else if (mCacheNumber > 0) {
        const float scale = variant == Variant::Complete ? kCompleteSpawnScale
                            : variant == Variant::Box    ? kBoxSpawnScale
                                                         : kShopSpawnScale;
        const glm::vec3 from = fromWhere ? fromWhere->transform().position() : transform().position();
        engine::Transform* parent = transform().parent();
        for (int i = 0; i < mCacheNumber; ++i) {
            engine::GameObject& clone = engine::Instantiate(mItemTemplate->gameObject(), parent);
            clone.transform().SetLocalScale(glm::vec3(scale));
            CoinItem* coin = clone.GetComponent<CoinItem>();
            switch (variant) {
            case Variant::Complete:
                coin->PlayEffect(from, toWhere, CoinItemEffectType::Explostion_First, nullptr);
                break;
            case Variant::Box:
                coin->PlayEffect_Box(from, toWhere, CoinItemEffectType::Explostion_First, nullptr);
                break;
            case Variant::Shop:
                coin->PlayEffect_Shop(from, toWhere, CoinItemEffectType::Explostion_First, nullptr);
                break;
            }
        }
    }
    StartRoutine(DelayVibration(kMoneyEventDelaySeconds));
}

engine::Routine CoinItemEffect::DelayVibration(float delay)
{
    co_await engine::Wait(delay);
    if (moneyEvent) moneyEvent->RaiseEvent();
}
