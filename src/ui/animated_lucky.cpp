/*
 * Turns trigger contacts into the multiplied offer on screen. Start sets an endless back-and-forth
 * tween going on the object's local x. When a trigger is entered, the other collider's tag goes to
 * EnterZone, which looks it up in kZones, rewrites moneyText from oriMoney and recolours the
 * labels.
 */
#include "ui/animated_lucky.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/tween/tween.h"
#include "ui/coin_text.h"

#include <string>

namespace Brackwater {

namespace {
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kCyan{0.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr glm::vec4 kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
} // namespace

// The label number is not the row: the first row, get_5x, lights multi_4, and the fourth, get_2x,
// lights multi_1.
const std::array<AnimatedLucky::Zone, 7> AnimatedLucky::kZones{{
    {"get_5x", 5, 4, kRed},
    {"get_4x", 4, 3, kCyan},
    {"get_3x", 3, 2, kYellow},
    {"get_2x", 2, 1, kMagenta},
    {"get_3x_r", 3, 5, kYellow},
    {"get_4x_r", 4, 6, kCyan},
    {"get_2x_r", 2, 7, kMagenta},
}};

void AnimatedLucky::Start()
{
    engine::TweenLocalX(transform(), kSwingEndX, duration)
        .SetEase(tweenType)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void AnimatedLucky::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(oriMoney);
    visitor(moneyText);
    for (auto* label : {&multi_1, &multi_2, &multi_3, &multi_4, &multi_5, &multi_6, &multi_7})
        visitor(*label);
}

void AnimatedLucky::OnTriggerEnter2D(engine::Collider2D& other) { EnterZone(other.gameObject().tag); }

const engine::Ref<engine::Text>& AnimatedLucky::Label(int index) const
{
    // Takes 1..7, as kZones holds them, while the array counts from 0.
    const std::array<const engine::Ref<engine::Text>*, 7> labels{&multi_1, &multi_2, &multi_3, &multi_4,
                                                                 &multi_5, &multi_6, &multi_7};
    return *labels[static_cast<size_t>(index - 1)];
}

bool AnimatedLucky::EnterZone(std::string_view tag)
{
    const Zone* zone = nullptr;
    for (const Zone& z : kZones)
        if (z.tag == tag) {
            zone = &z;
            break;
        }
    if (!zone) return false;

    // Read from the base each time, not from moneyText, so factors do not compound: "+120" gives
    // "+360" in get_3x, then "+240" in get_2x.
    std::string base = oriMoney ? oriMoney->text : std::string();
    if (auto amount = ParseCoinAmount(base)) {
        if (moneyText) moneyText->text = "+" + std::to_string(MultiplyCoins(*amount, zone->factor));
    } else if (!warnedBadBase_) {
        // Warns once per component; moneyText keeps its old text, while the labels below still
        // change.
        warnedBadBase_ = true;
        engine::Log::Warning(engine::LogChannel::Ui,
                             "AnimatedLucky.oriMoney reads \"" + base + "\", not a coin amount");
    }
    // The zone lit before is not remembered, so all seven are whitened before the new one is
    // coloured.
    for (int i = 1; i <= 7; ++i)
        if (const auto& label = Label(i)) label->color = kWhite;
    if (const auto& label = Label(zone->label)) label->color = zone->color;
    return true;
}

} // namespace Brackwater
