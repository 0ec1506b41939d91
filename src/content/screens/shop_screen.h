#pragma once
// The character shop: a 3×3 grid of character buttons (locked ones dark with a padlock, the chosen
// one outlined), the turning showcase of the chosen character, the random unlock with its price,
// coins for a video, and close. The shop is a scene object of its own that the screen manager
// switches on and off; the showcase models stand far off the course, seen by a camera of their own.
#include "content/screens/screen_kit.h"
#include "enemies/game_event.h"

namespace Brackwater {
class ShopManager;
class ShopButton;
} // namespace Brackwater

// The padlock of a character button: shown while its button takes no clicks (the character is
// locked), hidden once the shop unlocks it.
class ShopLockBadge : public engine::ComponentOf<ShopLockBadge>
{
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> badge;
    void LateUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override
    {
        v(button);
        v(badge);
    }
};

class ShopScreen
{
public:
    static constexpr int kCharacters = 9;
    static constexpr int kItemPrice = 500;    // coins per random unlock
    static constexpr int kRewardAmount = 150; // coins per watched video
    static constexpr int kShowcaseLayer = 12; // only the showcase camera draws it
    static constexpr glm::vec3 kShowcasePosition{400.0f, 0.0f, 0.0f};

    struct Parts
    {
        Brackwater::ShopManager* shop = nullptr;
        GameEventPtr checkPickEvent;
    };
    static Parts Build(ScreenContext& context);
};
