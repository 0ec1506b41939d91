#pragma once
// One character button of the shop: its background, the character picture, the selection outline and
// the button widget on the same object. The shop tells it what to show.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace Brackwater {

class ShopButton : public engine::ComponentOf<ShopButton>
{
public:
    static constexpr float kSelectedContourAlpha = 1.0f;
    static constexpr float kUnselectedContourAlpha = 0.15f;

    engine::Ref<engine::Image> containerImage; // background: the shop's unlocked or locked sprite
    engine::Ref<engine::Image> itemImage;      // the character picture
    engine::Ref<engine::Image> contour;        // selection outline
    engine::Ref<engine::Button> thisButton;    // found on this object

    // Shown, but takes no clicks. The picture keeps the tint of the layout.
    void Lock();
    // Shown in full colour and clickable.
    void Unlock();
    void SetSelected(bool state);
    void SetContainerSprite(engine::SpritePtr containerSprite);

    // The image widget of this button's second child (its label), or null.
    engine::Image* LabelImage() const;

    void Awake() override;
    void Start() override;
    void VisitRefs(engine::RefVisitor& visitor) override
    {
        visitor(containerImage);
        visitor(itemImage);
        visitor(contour);
        visitor(thisButton);
    }

private:
    engine::Button* FindButton();
};

} // namespace Brackwater
