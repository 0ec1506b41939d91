/*
 * Checks drawn pictures by reading their pixels: shapes on an SdfCanvas, and the icons, panels,
 * bars and portraits that the shared ArtLibrary hands out. ExpectCleanSprite holds the common
 * demands, namely the right size, clear corners, enough paint and soft round edges, and leans on
 * the small pixel helpers above it. It also calls EnsurePixels, so a test may read a texture
 * directly only after passing it there or calling EnsurePixels itself. Several tests rely on the
 * library giving back the same sprite when asked again with the same arguments.
 */
#include "content/art_library.h"
#include "content/sdf_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace engine;

namespace {

// Pixels lie row by row with four bytes each: in a picture 10 wide, (2, 1) is pixel 12 and its
// alpha is byte 51. The caller keeps x and y inside the picture and has the pixels loaded.
uint8_t Alpha(const Texture& t, int x, int y)
{
    return t.pixels[static_cast<size_t>((y * t.width + x) * 4 + 3)];
}

glm::vec4 Color(const Texture& t, int x, int y)
{
    const uint8_t* p = &t.pixels[static_cast<size_t>((y * t.width + x) * 4)];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Fully transparent pixels go into neither count, so the sum of the two is the painted part of the
// picture.
struct Coverage
{
    int opaque = 0, partial = 0;
};

Coverage Measure(const Texture& t)
{
    Coverage c;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            uint8_t a = Alpha(t, x, y);
            if (a == 255)
                ++c.opaque;
            else if (a > 0)
                ++c.partial;
        }
    return c;
}

// `curved`: the picture has round edges somewhere, so anti-aliasing must show on them.
void ExpectCleanSprite(const SpritePtr& sprite, const std::string& what, glm::ivec2 size, bool curved = true)
{
    // A failed ASSERT leaves only this helper, so the calling test goes on to its next picture.
    ASSERT_TRUE(sprite) << what;
    ASSERT_TRUE(sprite->texture) << what;
    // A picture read from the art cache brings its pixels when it is first drawn.
    sprite->texture->EnsurePixels();
    const Texture& t = *sprite->texture;
    EXPECT_EQ(t.format, TextureFormat::RGBA8) << what;
    EXPECT_EQ(t.width, size.x) << what;
    EXPECT_EQ(t.height, size.y) << what;
    // This has to hold before the reads below, because Alpha works out its index from width and
    // height alone.
    ASSERT_EQ(t.pixels.size(), static_cast<size_t>(t.width * t.height * 4)) << what;
    for (auto [x, y] : {std::pair{0, 0}, {t.width - 1, 0}, {0, t.height - 1}, {t.width - 1, t.height - 1}})
        EXPECT_EQ(Alpha(t, x, y), 0) << what << " corner " << x << "," << y;
    Coverage c = Measure(t);
    // At least a twelfth must be painted: a 256 by 256 slot needs more than 5461 covered pixels.
    EXPECT_GT(c.opaque + c.partial, t.width * t.height / 12) << what << " is nearly empty";
    // Anti-aliased edges leave a band of partly covered pixels around every shape.
    if (curved) { EXPECT_GT(c.partial, std::min(t.width, t.height) / 2) << what << " has hard edges"; }
}

} // namespace

TEST(SdfCanvas, FillsShapesWithTheirAreaAndSoftEdges)
{
    SdfCanvas canvas(128, 128);
    canvas.Fill(SdfShape::Circle({64, 64}, 40), {1, 0, 0, 1});
    float area = 0.0f;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) area += canvas.Pixel(x, y).a;
    // Summed alpha measures area, since an edge pixel counts by its covered share. A radius of 40
    // gives about 5027, and one percent, about 50, is allowed either way.
    EXPECT_NEAR(area, 3.14159f * 40 * 40, 0.01f * 3.14159f * 40 * 40);
    EXPECT_FLOAT_EQ(canvas.Pixel(64, 64).a, 1.0f);
    EXPECT_FLOAT_EQ(canvas.Pixel(2, 2).a, 0.0f);

    // Painting over blends; the result converts to straight alpha without dark fringes.
    canvas.Fill(SdfShape::RoundedBox({64, 64}, {20, 20}, 6), {0, 0, 1, 0.5f});
    // Half-opaque blue over solid red leaves half of each: red 0.5, blue 0.5.
    glm::vec4 mixed = canvas.Pixel(64, 64);
    EXPECT_NEAR(mixed.r, 0.5f, 0.01f);
    EXPECT_NEAR(mixed.b, 0.5f, 0.01f);
    TexturePtr texture = canvas.ToTexture("Test");
    // The circle's top edge is at y = 24, so y = 22 lies just outside it. Smooth sampling mixes in
    // the colour of such clear neighbours, and black there would show as a dark rim.
    glm::vec4 outside = Color(*texture, 64, 64 - 42);
    EXPECT_EQ(outside.a, 0.0f);
    EXPECT_GT(outside.r, 0.9f) << "transparent pixels next to the circle carry its colour";
}

TEST(SdfCanvas, PolygonAndStarDistancesHaveTheRightSign)
{
    SdfShape square = SdfShape::Polygon({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
    // Distances are negative inside a shape. The centre is 10 from every side, and (40, 20) is 10
    // to the right of the edge at x = 30.
    EXPECT_NEAR(square({20, 20}), -10.0f, 1e-4f);
    EXPECT_NEAR(square({40, 20}), 10.0f, 1e-4f);
    SdfShape star = SdfShape::Star({0, 0}, 10, 4, 5);
    EXPECT_LT(star({0, -9}), 0.0f);                                  // in the top tip
    EXPECT_GT(star({0, 9}), 0.0f);                                   // between the two lower tips
    // With y growing downwards, angles from pi to two pi have a negative sine, so the arc passes
    // through (0, -10).
    SdfShape arc = SdfShape::Arc({0, 0}, 10, 3.14159f, 6.28318f, 2); // the upper half on screen
    EXPECT_LT(arc({0, -10}), 0.0f);
    EXPECT_GT(arc({0, 10}), 0.0f);
}

TEST(ArtLibrary, IconsAreAntiAliasedPicturesWithTransparentCorners)
{
    for (Icon icon : IconPainter::All())
        ExpectCleanSprite(ArtLibrary::Shared().IconSprite(icon), std::string(IconPainter::Name(icon)),
                          glm::ivec2(ArtLibrary::kIconSize));
    // This compares pointers: a second request must return the same sprite, not an equal copy.
    EXPECT_EQ(ArtLibrary::Shared().IconSprite(Icon::Coin), ArtLibrary::Shared().IconSprite(Icon::Coin));
    // The on and off switches must not look alike.
    const Texture& on = *ArtLibrary::Shared().IconSprite(Icon::SpeakerOn)->texture;
    // The loop above has loaded the icons' pixels; two textures still unread would both be empty
    // and compare equal.
    const Texture& off = *ArtLibrary::Shared().IconSprite(Icon::SpeakerOff)->texture;
    EXPECT_NE(on.pixels, off.pixels);
}

TEST(ArtLibrary, PanelsButtonsAndBarsComeAtTheSizeAsked)
{
    ArtLibrary& art = ArtLibrary::Shared();
    ExpectCleanSprite(art.Panel(PanelStyle::Cream, {600, 300}, 60.0f), "cream panel", {600, 300});
    ExpectCleanSprite(art.Panel(PanelStyle::Dark, {300, 500}, 40.0f), "dark panel", {300, 500});
    ExpectCleanSprite(art.ButtonFace(ButtonStyle::Green, {400, 150}), "button", {400, 150});
    ExpectCleanSprite(art.ShopSlot(true), "selected slot", {256, 256});
    ExpectCleanSprite(art.HealthBarBack(), "health bar", {512, 72});
    ExpectCleanSprite(art.NeedleBar(), "needle bar", ArtLibrary::kNeedleBarSize);
    ExpectCleanSprite(art.Needle(), "needle", {96, 200});
    // Same style, size and radius as the first panel above, so its pixels are already loaded.
    const Texture& panel = *art.Panel(PanelStyle::Cream, {600, 300}, 60.0f)->texture;
    EXPECT_EQ(Alpha(panel, 300, 150), 255);
    EXPECT_NE(art.Panel(PanelStyle::Cream, {600, 300}, 60.0f),
              art.Panel(PanelStyle::Gold, {600, 300}, 60.0f));
}

TEST(ArtLibrary, NeedleBarHasSevenZonesColouredByTheirFactor)
{
    const auto& factors = ArtLibrary::kNeedleFactors;
    EXPECT_EQ(std::vector<int>(factors.begin(), factors.end()), (std::vector<int>{2, 3, 4, 5, 4, 3, 2}));
    const auto& widths = ArtLibrary::kNeedleZoneWidths;
    // Widths are shares of the bar, so they must add up to one for the running x below to end at
    // its right edge.
    EXPECT_NEAR(std::accumulate(widths.begin(), widths.end(), 0.0f), 1.0f, 1e-5f);
    Texture& bar = *ArtLibrary::Shared().NeedleBar()->texture;
    bar.EnsurePixels();
    float x = 0.0f;
    for (size_t i = 0; i < 7; ++i) {
        // The zone's middle, a little below the gloss, shows its factor's colour.
        float w = widths[i] * static_cast<float>(bar.width);
        glm::vec4 c = Color(bar, static_cast<int>(x + w * 0.5f), bar.height * 2 / 3);
        glm::vec4 expected = ArtLibrary::NeedleZoneColor(factors[i]);
        // The distance is taken over red, green and blue from 0 to 1; the slack leaves room for
        // shading on the bar.
        EXPECT_LT(glm::length(glm::vec3(c) - glm::vec3(expected)), 0.3f) << "zone " << i;
        x += w;
        // Only the end zones have round ends.
        ExpectCleanSprite(ArtLibrary::Shared().NeedleZone(static_cast<int>(i)), "zone " + std::to_string(i),
                          {static_cast<int>(std::lround(w)), bar.height}, i == 0 || i == 6);
    }
    // Left and right halves mirror each other's factors but carry their own tags.
    EXPECT_STREQ(ArtLibrary::kNeedleZoneTags[3], "get_5x");
    // Zones 2 and 4 share the factor 4, so the suffix is what tells the right one from the left.
    EXPECT_STREQ(ArtLibrary::kNeedleZoneTags[4], "get_4x_r");
}

TEST(ArtLibrary, EachSoldierHasItsOwnPortrait)
{
    std::vector<SpritePtr> portraits = ArtLibrary::Shared().Portraits();
    ASSERT_EQ(portraits.size(), 9u);
    for (size_t i = 0; i < portraits.size(); ++i) {
        ExpectCleanSprite(portraits[i], "portrait " + std::to_string(i),
                          glm::ivec2(ArtLibrary::kPortraitSize));
        // Taking only j below i compares each pair once, and portrait j had its pixels loaded in
        // an earlier round.
        for (size_t j = 0; j < i; ++j) {
            const auto& a = portraits[i]->texture->pixels;
            const auto& b = portraits[j]->texture->pixels;
            size_t differing = 0;
            // One step is one pixel. It counts as different when its red, green and blue
            // differences add up to more than 60; alpha is left out.
            for (size_t k = 0; k < a.size(); k += 4)
                if (std::abs(int(a[k]) - int(b[k])) + std::abs(int(a[k + 1]) - int(b[k + 1])) +
                        std::abs(int(a[k + 2]) - int(b[k + 2])) >
                    60)
                    ++differing;
            // Dividing by 4 turns bytes into pixels, so over a tenth of the picture must differ.
            EXPECT_GT(differing, a.size() / 4 / 10) << "portraits " << i << " and " << j << " look alike";
        }
    }
    EXPECT_EQ(ArtLibrary::Shared().Portrait(9), nullptr);
}
