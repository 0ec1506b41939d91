#pragma once
// The needle of the level-complete multiplier bar. It swings to and fro over seven zones; the zone
// it last entered sets the factor by which the level's coin reward would be multiplied for watching
// a video, shown in moneyText, and lights that zone's label.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/ui/text.h"

#include <array>
#include <glm/glm.hpp>
#include <string_view>

namespace Brackwater {

class AnimatedLucky : public engine::ComponentOf<AnimatedLucky>
{
public:
    engine::Ease tweenType = engine::Ease::Linear; // easing of the swing
    float duration = 1.0f;                         // seconds of one sweep
    engine::Ref<engine::Text> oriMoney;            // holds the level's base reward
    engine::Ref<engine::Text> moneyText;           // the multiplied offer, "+" and the amount
    engine::Ref<engine::Text> multi_1, multi_2, multi_3, multi_4, multi_5, multi_6, multi_7; // zone labels
    int getTp = 0, colorTp = 0, oriMoneyInt = 0;

    // The far end of the swing, in the needle's local x.
    static constexpr float kSwingEndX = 250.0f;

    struct Zone
    {
        std::string_view tag;
        int factor;
        int label; // 1..7: multi_1 .. multi_7
        glm::vec4 color;
    };
    // In the order the tags are tested; the first match applies.
    static const std::array<Zone, 7> kZones;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    // What entering a zone with this tag does; false for any other tag.
    bool EnterZone(std::string_view tag);

private:
    const engine::Ref<engine::Text>& Label(int index) const;

    bool warnedBadBase_ = false;
};

} // namespace Brackwater
