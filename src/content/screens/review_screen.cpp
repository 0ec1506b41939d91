/*
 * Builds the review panel over a shade and registers its box, texts and lit stars with the screen
 * manager, which later decides what they show. A star is two images, an empty one that carries the
 * button and a lit one above it that starts hidden. Presses go to the manager's handlers, one per
 * star plus rate and close, so the screen itself keeps no rating.
 */
#include "content/screens/review_screen.h"

#include "ui/ui_manager.h"

#include <array>

using namespace ScreenKit;
using Brackwater::UIManager;

engine::CanvasGroup& ReviewScreen::Build(ScreenContext& c)
{
    engine::CanvasGroup& panel = ShadedScreen(c, "Review");
    engine::Transform& p = panel.transform();
    UIManager& ui = c.ui;

    engine::GameObject& box = Rect(c.scene, "ReviewPanel", p, {0.5f, 0.5f}, {0.0f, 100.0f}, {940.0f, 780.0f});
    ui.reviewPanel = &box;
    engine::Transform& b = box.transform();
    Board(c.scene, "Board", b, {0.5f, 0.5f}, {0.0f, 0.0f}, {940.0f, 780.0f}, PanelStyle::Cream);
    ui.reviewTitleText =
        &Label(c.scene, "TitleText", b, {0.5f, 0.5f}, {0.0f, 250.0f}, {820.0f, 130.0f}, "", 76.0f, kInk);

    using Handler = void (UIManager::*)();
    // This array and the next run in parallel: index i holds the handler and the lit-star field of
    // star i + 1. Swapping entries in one of them alone would make a press light the wrong stars.
    const std::array<Handler, 5> handlers{&UIManager::OnClickReviewStar_1, &UIManager::OnClickReviewStar_2,
                                          &UIManager::OnClickReviewStar_3, &UIManager::OnClickReviewStar_4,
                                          &UIManager::OnClickReviewStar_5};
    const std::array<engine::Ref<engine::GameObject>*, 5> filled{
        &ui.rateStar_1, &ui.rateStar_2, &ui.rateStar_3, &ui.rateStar_4, &ui.rateStar_5};
    for (int i = 0; i < 5; ++i) {
        const std::string name = "OnClickReviewStar_" + std::to_string(i + 1);
        // The offset (i - 2) * 165 centres the row: -330, -165, 0, 165, 330. Stars 150 wide then
        // stand 15 units apart.
        engine::GameObject& star =
            Rect(c.scene, name, b, {0.5f, 0.5f}, {(i - 2) * 165.0f, 60.0f}, {150.0f, 150.0f});
        // Added directly and not through Picture, which would turn off raycastTarget on the image
        // the button is pressed by.
        auto& empty = star.AddComponent<engine::Image>();
        empty.sprite = ArtLibrary::Shared().IconSprite(::Icon::StarEmpty);
        empty.preserveAspect = true;
        auto& button = star.AddComponent<engine::Button>();
        // Copied to a local so the lambda can hold it by value; the array is gone by the time a
        // star is pressed.
        Handler handler = handlers[static_cast<size_t>(i)];
        OnClick<UIManager>(button, ui, [handler](UIManager& u) { (u.*handler)(); });
        // The lit star over the empty one; the manager shows as many as were chosen.
        engine::Image& lit =
            IconImage(c.scene, "Star", star.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, 150.0f, ::Icon::Star);
        lit.gameObject().SetActive(false);
        *filled[static_cast<size_t>(i)] = &lit.gameObject();
    }

    engine::Button& rate = FaceButton(c.scene, "OnClickRate", b, {0.5f, 0.5f}, {0.0f, -170.0f},
                                      {520.0f, 150.0f}, ButtonStyle::Green, "");
    ui.reviewButtonText =
        &Label(c.scene, "Text", rate.transform(), {0.5f, 0.5f}, {0.0f, 6.0f}, {440.0f, 100.0f}, "", 62.0f);
    OnClick<UIManager>(rate, ui, [](UIManager& u) { u.OnClickRate(); });

    engine::Button& close = FaceButton(c.scene, "CloseReview", b, {1.0f, 1.0f}, {-30.0f, -30.0f},
                                       {120.0f, 120.0f}, ButtonStyle::Red, "");
    IconImage(c.scene, "Icon", close.transform(), {0.5f, 0.5f}, {0.0f, 6.0f}, 80.0f, ::Icon::Close);
    OnClick<UIManager>(close, ui, [](UIManager& u) { u.CloseReview(); });
    return panel;
}
