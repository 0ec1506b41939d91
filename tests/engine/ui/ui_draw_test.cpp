/*
 * Checks what the interface puts on the draw list: order, colour, geometry, texture coordinates
 * and glyph masks, and that text sizes and tweens act on the widgets as they should. Most tests
 * build widgets, run a frame and read back the quads of that frame, so a changed property shows up
 * only after another frame. A 540×960 window gives a scale of 0.5, which the expected pixel
 * numbers rely on.
 */
#include "ui_fixture.h"

#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include <variant>

using namespace engine;
using uitest::UiFixture;

namespace {

std::vector<Quad2D> Quads()
{
    std::vector<Quad2D> quads;
    // The list can hold other kinds of item; get_if gives null for those. The quads are copied in
    // draw order, so they stay valid when the next frame refills the list.
    for (auto& item : DrawList2D::Frame().items)
        if (auto* q = std::get_if<Quad2D>(&item)) quads.push_back(*q);
    return quads;
}

} // namespace

TEST(UiDraw, FillsTheDrawListInDrawOrderAndSkipsWhatIsTransparent)
{
    UiFixture f(540, 960);
    // The popup canvas is made first but has sort order 5, so drawing in order of creation would
    // fail here.
    auto& top = f.MakeCanvas("Popup Canvas", 5);
    auto& base = f.MakeCanvas("Main Canvas", 0);
    auto colored = [&](GameObject& parent, const char* name, glm::vec4 color) -> Image& {
        auto& img = f.MakeRect(parent, name, {0, 0}, {200, 200}).AddComponent<Image>();
        img.color = color;
        return img;
    };
    colored(top, "Popup", {1, 0, 0, 1});
    auto& panel = f.MakePanel(base, "Menu");
    colored(panel, "Background", {0, 1, 0, 1});
    colored(panel, "Icon", {0, 0, 1, 1});
    colored(base, "Invisible", {1, 1, 1, 0});
    f.Frames(1);

    std::vector<Quad2D> quads = Quads();
    ASSERT_EQ(quads.size(), 3u) << "the transparent image draws nothing";
    EXPECT_EQ(quads[0].color, glm::vec4(0, 1, 0, 1)) << "lower sort order first";
    EXPECT_EQ(quads[1].color, glm::vec4(0, 0, 1, 1)) << "later sibling on top";
    EXPECT_EQ(quads[2].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(quads[0].corners[0], glm::vec2(220, 430)); // 100×100 px in the middle of 540×960
    EXPECT_EQ(quads[0].corners[2], glm::vec2(320, 530));

    // Group alpha multiplies down the tree; at 0 the whole panel is skipped.
    panel.GetComponent<CanvasGroup>()->alpha = 0.5f;
    f.Frames(1);
    quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
    panel.GetComponent<CanvasGroup>()->alpha = 0.0f;
    f.Frames(1);
    // Both images in the panel drop out; the popup is outside the panel and stays.
    EXPECT_EQ(Quads().size(), 1u);
}

TEST(UiDraw, ImagesFillPartlyAndRoundTheirCorners)
{
    UiFixture f(540, 960);
    auto& canvas = f.MakeCanvas();
    auto& bar = f.MakeRect(canvas, "Progress", {0, 0}, {800, 40}).AddComponent<Image>();
    bar.type = ImageType::Filled;
    bar.fillAmount = 0.25f;
    bar.cornerRadius = 30.0f; // more than half the height: limited to a pill
    auto texture = std::make_shared<Texture>();
    texture->width = 64;
    texture->height = 32;
    // The sprite is the right half of a texture 64 wide, so its u runs from 0.5 to 1, and a
    // quarter of it ends at 0.5 + 0.25 * 0.5 = 0.625.
    bar.sprite = std::make_shared<Sprite>(Sprite{"bar", texture, {32, 0}, {32, 32}});
    f.Frames(1);
    std::vector<Quad2D> quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    // The full bar is 400×20 px from x = 70 to 470; a quarter of 400 ends at 170. The radius of 30
    // units would be 15 px and is cut to half the height, 10.
    EXPECT_EQ(quads[0].corners[0], glm::vec2(70, 470));
    EXPECT_EQ(quads[0].corners[2], glm::vec2(170, 490));
    EXPECT_FLOAT_EQ(quads[0].uvs[0].x, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].uvs[1].x, 0.625f);
    EXPECT_FLOAT_EQ(quads[0].cornerRadius, 10.0f);
    EXPECT_EQ(quads[0].texture, texture);

    bar.fillAmount = 0.0f;
    f.Frames(1);
    EXPECT_TRUE(Quads().empty());
}

TEST(UiDraw, ButtonsTintTheirImageWhileHeldAndWhenDisabled)
{
    UiFixture f;
    auto& canvas = f.MakeCanvas();
    int clicks = 0;
    Button& button = f.MakeButton(canvas, "Play", {0, 0}, {300, 150}, clicks);
    f.Frames(1);
    EXPECT_EQ(Quads().at(0).color, button.colors.normalColor);
    f.Press({540, 960});
    EXPECT_EQ(Quads().at(0).color, button.colors.pressedColor);
    // The button covers y = 885 to 1035, so y = 100 is off it while the pointer is still down.
    f.Move({540, 100});
    EXPECT_EQ(Quads().at(0).color, button.colors.normalColor) << "the finger slid off";
    f.Release();
    button.interactable = false;
    f.Frames(1);
    EXPECT_EQ(Quads().at(0).color, button.colors.disabledColor);
}

TEST(UiDraw, TextDrawsGlyphMasksAtItsScreenSize)
{
    UiFixture f(540, 960);
    auto& canvas = f.MakeCanvas();
    auto& text = f.MakeRect(canvas, "Coins", {0, 0}, {600, 100}).AddComponent<Text>();
    text.text = "1250";
    text.fontSize = 80.0f; // 40 px on this window
    text.color = {1, 1, 0, 1};
    f.Frames(1);
    std::vector<Quad2D> quads = Quads();
    ASSERT_EQ(quads.size(), 4u);
    for (const Quad2D& q : quads) {
        EXPECT_TRUE(q.alphaMask);
        EXPECT_EQ(q.texture, Font::Default()->atlas());
        EXPECT_EQ(q.color, glm::vec4(1, 1, 0, 1));
    }
    float height = quads[0].corners[2].y - quads[0].corners[0].y; // the digit '1'
    EXPECT_NEAR(height, 0.73f * 40.0f, 4.0f);

    TweenFade(text, 0.0f, 0.5f);
    // A fade of 0.5 s takes 30 frames of 1/60 s; 40 run past its end.
    f.Frames(40);
    EXPECT_FLOAT_EQ(text.color.a, 0.0f);
    EXPECT_TRUE(Quads().empty());
}

TEST(UiText, PreferredSizeAndBestFit)
{
    UiFixture f;
    auto& canvas = f.MakeCanvas();
    auto& text = f.MakeRect(canvas, "Title", {0, 0}, {300, 100}).AddComponent<Text>();
    text.fontSize = 60.0f;
    text.text = "LEVEL";
    float one = text.preferredWidth();
    text.text = "LEVEL COMPLETE";
    EXPECT_GT(text.preferredWidth(), one);
    EXPECT_GT(text.preferredWidth(), 300.0f);
    EXPECT_FLOAT_EQ(text.FittedFontSize({300, 100}), 60.0f) << "no shrinking unless asked";
    text.bestFit = true;
    float fitted = text.FittedFontSize({300, 100});
    EXPECT_LT(fitted, 60.0f);
    EXPECT_GE(fitted, text.minFontSize);
    EXPECT_LE(MeasureText(text.text, fitted).x, 300.0f);
    // One size more must overflow the width, so a search that stops too early fails as well.
    EXPECT_GT(MeasureText(text.text, fitted + 1).x, 300.0f) << "the largest size that fits";
    text.wrap = true;
    EXPECT_GT(text.FittedFontSize({300, 100}), fitted) << "two lines fit a larger size";
}

TEST(UiTweens, FadesAndColoursReachTheirEndAndDieWithTheWidget)
{
    UiFixture f;
    auto& canvas = f.MakeCanvas();
    auto& panel = f.MakePanel(canvas, "Panel");
    auto& image = f.MakeRect(panel, "Star", {0, 0}, {100, 100}).AddComponent<Image>();
    TweenFade(*panel.GetComponent<CanvasGroup>(), 0.0f, 0.25f).SetEase(Ease::Linear);
    TweenColor(image, {1, 0, 0, 0.5f}, 0.5f).SetEase(Ease::Linear);
    // 15 frames are 0.25 s: the panel's fade has ended, and the colour tween is half way, with
    // green at 0.5 between 1 and 0.
    f.Frames(15);
    EXPECT_NEAR(panel.GetComponent<CanvasGroup>()->alpha, 0.0f, 1e-5f);
    EXPECT_NEAR(image.color.g, 0.5f, 0.02f);
    // The panel's fade ran on the CanvasGroup, so the image has just its colour tween to kill.
    EXPECT_EQ(KillTweens(image), 1);
    f.Frames(30);
    EXPECT_NEAR(image.color.g, 0.5f, 0.02f) << "a killed tween stops where it was";

    TweenFade(image, 1.0f, 1.0f);
    // The fade would last 60 frames; two frames after its image is destroyed the scene must hold
    // no tween, so none is left to write to a dead widget.
    f.scene.Destroy(&image.gameObject());
    f.Frames(2);
    EXPECT_EQ(f.scene.tweens().activeCount(), 0u);
}
