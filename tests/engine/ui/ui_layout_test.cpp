/*
 * Checks how anchors, pivots, sizes and scales in reference units turn into rectangles in window
 * pixels. The tests build widgets under a canvas, run a frame so the canvas takes the window's
 * size, and compare world rectangles with numbers worked out by hand. The origin is the bottom
 * left corner and y grows upwards, so an anchor of (1, 1) is the top right.
 */
#include "ui_fixture.h"

#include "engine/tween/tween.h"

#include <gtest/gtest.h>

using namespace engine;
using uitest::UiFixture;

namespace {

// Compares the four edges within 0.001 px, because scaled coordinates carry rounding; `what` names
// the case in a failure.
void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max, const char* what)
{
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

} // namespace

TEST(Canvas, ScalesTheReferenceScreenToTheWindow)
{
    struct Case
    {
        int width, height;
        float scale;
        glm::vec2 canvasSize;
    };
    // A 9:16 window shows exactly the reference screen; a square one keeps its height and gains width.
    for (const Case& c : {Case{540, 960, 0.5f, {1080, 1920}}, Case{1200, 1200, 0.625f, {1920, 1920}}}) {
        // The scale is the smaller of width / 1080 and height / 1920. For 1200×1200 that is
        // min(1.11, 0.625), and 1200 / 0.625 gives a canvas of 1920 units both ways.
        UiFixture f(c.width, c.height);
        auto& canvas = f.MakeCanvas();
        // A 200×100 button 300 units above the centre, and a 100×100 badge in the top right corner.
        auto& button = f.MakeRect(canvas, "Button", {0, 300}, {200, 100});
        auto& badge = f.scene.CreateGameObject("Badge", &canvas.transform());
        auto& rt = badge.AddComponent<RectTransform>();
        // Anchor and pivot both at (1, 1) pin the badge's own top right corner to the canvas's, so
        // its size extends inwards.
        rt.SetAnchors({1, 1}, {1, 1});
        rt.SetPivot({1, 1});
        rt.sizeDelta = {100, 100};
        rt.SetAnchoredPosition({0, 0});
        f.Frames(1);

        const char* size = c.width == 540 ? "540x960" : "1200x1200";
        EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->scaleFactor(), c.scale) << size;
        EXPECT_NEAR(canvas.GetComponent<Canvas>()->size().x, c.canvasSize.x, 1e-2f) << size;
        EXPECT_NEAR(canvas.GetComponent<Canvas>()->size().y, c.canvasSize.y, 1e-2f) << size;
        glm::vec2 centre(c.width / 2.0f, c.height / 2.0f);
        ExpectRect(button.GetComponent<RectTransform>()->worldRect(), centre + glm::vec2(-100, 250) * c.scale,
                   centre + glm::vec2(100, 350) * c.scale, size);
        glm::vec2 corner(static_cast<float>(c.width), static_cast<float>(c.height));
        ExpectRect(rt.worldRect(), corner - glm::vec2(100 * c.scale), corner, size);
        // World positions of widgets are window pixels.
        EXPECT_NEAR(button.transform().position().x, centre.x, 1e-3f) << size;
        EXPECT_NEAR(button.transform().position().y, centre.y + 300 * c.scale, 1e-3f) << size;
    }
}

TEST(Canvas, OtherScaleModesFollowOneAxis)
{
    EXPECT_FLOAT_EQ(Canvas::ScaleFor({1200, 1200}, {1080, 1920}, CanvasScaleMode::MatchWidth),
                    1200.0f / 1080.0f);
    EXPECT_FLOAT_EQ(Canvas::ScaleFor({1200, 1200}, {1080, 1920}, CanvasScaleMode::MatchHeight), 0.625f);
    EXPECT_FLOAT_EQ(Canvas::ScaleFor({1200, 1200}, {1080, 1920}, CanvasScaleMode::ConstantPixelSize), 1.0f);
    // A window without a size must still give a positive scale, since the canvas size is the
    // window size divided by it.
    EXPECT_GT(Canvas::ScaleFor({0, 0}, {1080, 1920}, CanvasScaleMode::Expand), 0.0f);
}

TEST(RectTransform, AnchoredWidgetsStayAnchoredWhenTheWindowChanges)
{
    UiFixture f(540, 960);
    auto& canvas = f.MakeCanvas();
    auto& bar = f.scene.CreateGameObject("Bottom Bar", &canvas.transform());
    auto& rt = bar.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {1, 0}); // stretched along the bottom edge
    rt.SetPivot({0.5f, 0});
    rt.sizeDelta = {-40, 120}; // 20 units of margin left and right
    rt.SetAnchoredPosition({0, 30});
    auto& coins = f.scene.CreateGameObject("Coins", &canvas.transform());
    auto& badge = coins.AddComponent<RectTransform>();
    badge.SetAnchors({1, 1}, {1, 1}); // 20 units in from the top right corner
    badge.SetPivot({1, 1});
    badge.sizeDelta = {200, 80};
    badge.SetAnchoredPosition({-20, -20});
    f.Frames(1);
    // The bar is (1080 - 40) * 0.5 = 520 px wide from x = 10 and starts 30 * 0.5 = 15 px up. The
    // badge ends 20 * 0.5 = 10 px in, at 530, and is 100 px wide.
    ExpectRect(rt.worldRect(), {10, 15}, {530, 75}, "540x960");
    ExpectRect(badge.worldRect(), {430, 910}, {530, 950}, "540x960");

    Screen::SetSize(1200, 1200); // scale 0.625, canvas 1920×1920
    f.Frames(1);
    // The same units at scale 0.625: (1920 - 40) * 0.625 = 1175 px, from 12.5 to 1187.5.
    ExpectRect(rt.worldRect(), {12.5f, 18.75f}, {1187.5f, 93.75f}, "1200x1200");
    ExpectRect(badge.worldRect(), {1062.5f, 1137.5f}, {1187.5f, 1187.5f}, "1200x1200");
    EXPECT_NEAR(rt.anchoredPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition().y, 30.0f, 1e-3f);
}

TEST(RectTransform, MovingTheTransformMovesTheRect)
{
    UiFixture f;
    auto& canvas = f.MakeCanvas();
    auto& needle = f.MakeRect(canvas, "Needle", {-250, 0}, {20, 100});
    auto& rt = *needle.GetComponent<RectTransform>();
    EXPECT_NEAR(needle.transform().localPosition().x, -250.0f, 1e-4f);

    TweenLocalX(needle.transform(), 250.0f, 1.0f).SetEase(Ease::Linear);
    // Half of the 1 s tween from -250 to 250 brings the widget to about 0, the window's centre at
    // x = 540.
    f.Frames(30);
    EXPECT_NEAR(rt.anchoredPosition().x, 0.0f, 0.5f);
    EXPECT_NEAR(rt.worldRect().center().x, 540.0f, 0.5f);
    f.Frames(40);
    EXPECT_NEAR(rt.anchoredPosition().x, 250.0f, 1e-3f);
    EXPECT_NEAR(rt.worldRect().center().x, 790.0f, 1e-3f);

    // Changing anchors keeps the offset from the anchors, so the widget moves with them.
    rt.SetAnchors({0, 0.5f}, {0, 0.5f});
    EXPECT_NEAR(rt.anchoredPosition().x, 250.0f, 1e-3f);
    // The anchor went from the centre, x = 540, to the left edge, x = 0, so the same 250 units now
    // end at 250 instead of 790. No frame runs in between, so the rectangle must be right at once.
    EXPECT_NEAR(rt.worldRect().center().x, 250.0f, 1e-3f);
}

TEST(RectTransform, ParentsSizeAndScaleTheirChildren)
{
    UiFixture f(540, 960);
    auto& canvas = f.MakeCanvas();
    auto& panel = f.MakeRect(canvas, "Panel", {0, 0}, {600, 400});
    auto& fill = f.scene.CreateGameObject("Fill", &panel.transform());
    auto& rt = fill.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0.5f, 1});
    // With a zero sizeDelta the size is exactly the span between the anchors: half of 600 by the
    // full 400.
    rt.sizeDelta = {0, 0};
    rt.SetAnchoredPosition({0, 0});
    f.Frames(1);
    EXPECT_FLOAT_EQ(rt.size().x, 300.0f);
    EXPECT_FLOAT_EQ(rt.size().y, 400.0f);
    ExpectRect(rt.worldRect(), {120, 380}, {270, 580}, "half of the panel");

    panel.transform().SetLocalScale({2, 2, 1}); // a punch or pop-in scale
    f.Frames(1);
    // Doubling about the panel's centre (270, 480) moves the fill's left edge from 120 to 270 - 2
    // * 150 = -30; its right edge lies on the centre line and stays at 270.
    ExpectRect(rt.worldRect(), {-30, 280}, {270, 680}, "scaled panel");
    EXPECT_TRUE(rt.ContainsScreenPoint({0, 300}));
    // x = 300 is inside the scaled panel, which reaches 570, but right of the fill.
    EXPECT_FALSE(rt.ContainsScreenPoint({300, 300}));
}
