#include "economy/coin_item.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/tween/tween.h"

#include <cmath>

namespace {

constexpr engine::LogChannel kChannel = engine::LogChannel::Economy;

// Seconds to cover `distance` at `speed`; a speed of zero or less makes the move instant.
float TravelSeconds(float distance, float speed) { return speed > 0.0f ? distance / speed : 0.0f; }

} // namespace

void CoinItem::PlayEffect(glm::vec3 from_where, engine::Ref<engine::RectTransform> to_where,
                          CoinItemEffectType /*effect_type*/, std::function<void()> item_arrive_action)
{
    Place(from_where, to_where, std::move(item_arrive_action));
    Explostion(kCompleteMotion.expRaddius, kCompleteMotion.expTime, kCompleteMotion.flyTime);
}

void CoinItem::PlayEffect_Box(glm::vec3 from_where, engine::Ref<engine::RectTransform> to_where,
                              CoinItemEffectType /*effect_type*/, std::function<void()> item_arrive_action)
{
    Place(from_where, to_where, std::move(item_arrive_action));
    Explostion_Box(kBoxMotion.expRaddius, kBoxMotion.expTime, kBoxMotion.flyTime);
}

void CoinItem::PlayEffect_Shop(glm::vec3 from_where, engine::Ref<engine::RectTransform> to_where,
                               CoinItemEffectType /*effect_type*/, std::function<void()> item_arrive_action)
{
    Place(from_where, to_where, std::move(item_arrive_action));
    Explostion_Shop(kShopMotion.expRaddius, kShopMotion.expTime, kShopMotion.flyTime);
}

void CoinItem::Explostion(float expRaddius, float expTime, float flyTime)
{
    ScatterAndFly({expRaddius, expTime, flyTime}, kCompleteShrink);
}

void CoinItem::Explostion_Box(float expRaddius, float expTime, float flyTime)
{
    ScatterAndFly({expRaddius, expTime, flyTime}, kBoxShrink);
}

void CoinItem::Explostion_Shop(float expRaddius, float expTime, float flyTime)
{
    ScatterAndFly({expRaddius, expTime, flyTime}, -1.0f);
}

void CoinItem::Place(glm::vec3 from_where, engine::Ref<engine::RectTransform> to_where,
                     std::function<void()> item_arrive_action)
{
    if (!mRect) mRect = GetComponent<engine::RectTransform>();
    if (mRect) mRect->transform().SetPosition(from_where);
    mArriveAction = std::move(item_arrive_action);
    mToWhere = to_where;
}

void CoinItem::ScatterAndFly(const Motion& motion, float shrinkTo)
{
    if (!mRect) {
        engine::Log::Warning(kChannel, "coin '" + gameObject().name + "' has no mRect to move; removed");
        engine::Destroy(&gameObject());
        return;
    }
    engine::Transform& rect = mRect->transform();

    // The angle is used as radians as drawn; the directions are spread evenly all the same.
    const float a = engine::Random::Range(0.0f, 360.0f);
    const float r = engine::Random::Range(mExplostionRadius.x, mExplostionRadius.y) * motion.expRaddius;
    const glm::vec3 offset(r * std::sin(a), r * std::cos(a), 0.0f);
    const float scatterSeconds = TravelSeconds(r, mExplostionSpeed * motion.expTime);
    // The flight time compares the counter's local position with the offset around the coin; the
    // layout's coordinate scale decides what that comes to.
    const glm::vec3 targetLocal = mToWhere ? mToWhere->transform().localPosition() : glm::vec3(0.0f);
    const float flySeconds =
        TravelSeconds(glm::distance(targetLocal, offset), mExplostionFlySpeed * motion.flyTime);
    const glm::vec3 target = mToWhere ? mToWhere->transform().position() : rect.position() + offset;

    engine::Ref<engine::GameObject> self(gameObject());
    if (shrinkTo >= 0.0f) {
        engine::TweenScale(rect, glm::vec3(shrinkTo), scatterSeconds + flySeconds)
            .SetDelay(scatterSeconds)
            .OnComplete([self] {
                if (self) engine::Destroy(self.get(), kRemoveAfterShrinkSeconds);
            });
    }

    engine::Sequence sequence;
    sequence.SetTarget(rect);
    sequence.Append(
        engine::TweenMove(rect, rect.position() + offset, scatterSeconds).SetEase(engine::Ease::OutCubic));
    sequence.Append(engine::TweenMove(rect, target, flySeconds).SetEase(engine::Ease::InCubic));
    if (shrinkTo < 0.0f) {
        sequence.AppendCallback([self] {
            if (self) engine::Destroy(self.get());
        });
    } else {
        sequence.AppendCallback([] {});
    }
}
