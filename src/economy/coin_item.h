#pragma once
// One coin of a burst: it springs out from where it was placed, scatters a little, then flies into
// the coin counter and removes itself. Three variants (level complete, key-room chest, shop) differ
// only in their constants.
#include "economy/coin_item_effect_type.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

#include <functional>
#include <glm/glm.hpp>

class CoinItem : public engine::ComponentOf<CoinItem>
{
public:
    // The constants of one variant: R, E and F of the scatter-and-fly.
    struct Motion
    {
        float expRaddius; // scatter radius, multiplied by a factor from mExplostionRadius
        float expTime;    // scatter speed scale: the scatter takes r / (mExplostionSpeed * expTime) s
        float flyTime;    // flight speed scale: the flight takes d / (mExplostionFlySpeed * flyTime) s
    };
    static constexpr Motion kCompleteMotion{800.0f, 500.0f, 120.0f};
    static constexpr Motion kBoxMotion{600.0f, 300.0f, 120.0f};
    static constexpr Motion kShopMotion{60.0f, 40.0f, 30.0f};
    static constexpr float kCompleteShrink = 0.2f;
    static constexpr float kBoxShrink = 0.3f;
    // A shrunk coin rests at the counter this long after its shrink ends.
    static constexpr float kRemoveAfterShrinkSeconds = 0.5f;

    engine::Ref<engine::RectTransform> mRect; // the coin's own rectangle: it moves and shrinks
    std::function<void()> mArriveAction;      // kept for the caller; the coin never runs it
    engine::Ref<engine::RectTransform> mToWhere;
    glm::vec2 mExplostionRadius{0.1f, 0.2f}; // lower and upper scatter radius factor
    float mExplostionSpeed = 0.6f;
    float mExplostionFlySpeed = 2.5f;

    // Start calls: place the coin at `from_where` (world position) and send it to `to_where`.
    void PlayEffect(glm::vec3 from_where, engine::Ref<engine::RectTransform> to_where,
                    CoinItemEffectType effect_type, std::function<void()> item_arrive_action);
    void PlayEffect_Box(glm::vec3 from_where, engine::Ref<engine::RectTransform> to_where,
                        CoinItemEffectType effect_type, std::function<void()> item_arrive_action);
    void PlayEffect_Shop(glm::vec3 from_where, engine::Ref<engine::RectTransform> to_where,
                         CoinItemEffectType effect_type, std::function<void()> item_arrive_action);

    // Scatter-and-fly with the given constants.
    void Explostion(float expRaddius, float expTime, float flyTime);
    void Explostion_Box(float expRaddius, float expTime, float flyTime);
    void Explostion_Shop(float expRaddius, float expTime, float flyTime);

    void VisitRefs(engine::RefVisitor& visitor) override
    {
        visitor(mRect);
        visitor(mToWhere);
    }

private:
    void Place(glm::vec3 from_where, engine::Ref<engine::RectTransform> to_where,
               std::function<void()> item_arrive_action);
    // shrinkTo < 0: no shrink, and the coin goes as soon as its flight ends.
    void ScatterAndFly(const Motion& motion, float shrinkTo);
};
