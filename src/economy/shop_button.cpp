/*
 * Applies the shop's decisions to the widgets of one character button. Each setter skips a widget
 * that is not there, so a partly wired button still takes the rest of the change.
 */
#include "economy/shop_button.h"

#include "engine/core/game_object.h"

namespace Brackwater {

namespace {

constexpr glm::vec4 kWhite{1.0f};
constexpr int kLabelChildIndex = 1;

void Tint(engine::Image* image, glm::vec4 color)
{
    if (image) image->color = color;
}

} // namespace

void ShopButton::Awake() { FindButton(); }

void ShopButton::Start() { FindButton(); }

engine::Button* ShopButton::FindButton()
{
    // Looked up once and kept. Lock and Unlock also come through here, so they find the widget
    // even when called before Awake has run.
    if (!thisButton) thisButton = GetComponent<engine::Button>();
    return thisButton.get();
}

engine::Image* ShopButton::LabelImage() const
{
    // Child 1 exists only with two or more children; with 0 or 1 the result is null, which Tint
    // accepts.
    if (transform().childCount() <= kLabelChildIndex) return nullptr;
    return transform().GetChild(kLabelChildIndex)->gameObject().GetComponent<engine::Image>();
}

void ShopButton::Lock()
{
    if (itemImage) itemImage->gameObject().SetActive(true);
    if (engine::Button* button = FindButton()) button->SetEnabled(false);
}

void ShopButton::Unlock()
{
    if (itemImage) {
        itemImage->gameObject().SetActive(true);
        itemImage->color = kWhite;
    }
    engine::Button* button = FindButton();
    if (button) button->interactable = true;
    Tint(GetComponent<engine::Image>(), kWhite);
    if (button) button->SetEnabled(true);
    Tint(LabelImage(), kWhite);
}

void ShopButton::SetSelected(bool state)
{
    if (contour)
        contour->color = glm::vec4(1.0f, 1.0f, 1.0f, state ? kSelectedContourAlpha : kUnselectedContourAlpha);
}

void ShopButton::SetContainerSprite(engine::SpritePtr containerSprite)
{
    if (containerImage) containerImage->sprite = std::move(containerSprite);
}

} // namespace Brackwater
