// Captions over the 3D world must read at a glance: at least 4.5:1 between the letters and what
// closely surrounds them, measured on real screenshots of the menu, play, the stairs and the
// level-complete screen. The pictures of the game before its captions had a rim are kept beside the
// gallery; the measurement must find them wanting, or it would prove nothing about the new ones.
#include "app/program_run.h"
#include "ui/caption_contrast.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using captioncontrast::Box;
using captioncontrast::Measure;

constexpr double kReadable = 4.5;
constexpr unsigned char kWhite[3]{255, 255, 255};
constexpr unsigned char kGold[3]{255, 212, 64};

struct Caption
{
    const char* screen; // the screenshot it is on
    const char* what;
    Box box; // fractions of the window
    const unsigned char* color;
};

// Where the captions sit in the portrait layout; the boxes hold a little margin around the letters.
const Caption kCaptions[] = {
    {"menu", "TAP TO PLAY", {0.14f, 0.285f, 0.86f, 0.37f}, kWhite},
    {"play", "LEVEL 1", {0.28f, 0.025f, 0.72f, 0.095f}, kWhite},
    {"stairs", "LEVEL 1 over the stairs", {0.28f, 0.025f, 0.72f, 0.095f}, kWhite},
    {"level_complete", "LEVEL COMPLETE!", {0.04f, 0.185f, 0.96f, 0.255f}, kGold},
    {"level_complete", "needle labels", {0.24f, 0.47f, 0.77f, 0.51f}, kWhite},
};

std::string Shot(const std::string& folder, const std::string& prefix, const char* screen)
{
    return folder + "/" + prefix + screen + ".png";
}

} // namespace

TEST(CaptionContrast, TodayBeforeTheRimTheCaptionsMeasureUnreadable)
{
    const std::string folder = std::string(SANDMARCH_SOURCE_DIR) + "/docs/screens";
    for (const Caption& c : kCaptions) {
        auto image = captioncontrast::LoadPng(Shot(folder, "text_outline_before_", c.screen));
        ASSERT_TRUE(image) << c.screen;
        auto m = Measure(*image, c.box, c.color);
        EXPECT_GT(m.glyphPixels, 50) << c.what << ": the caption was not found";
        EXPECT_LT(m.ratio, kReadable) << c.what;
        std::printf("before: %-24s %5.2f:1\n", c.what, m.ratio);
    }
}

TEST(CaptionContrast, MeasuresALetterAgainstWhatSurroundsIt)
{
    // A white bar on sand, then the same bar with a dark rim three pixels wide.
    struct Case
    {
        const char* name;
        int rim;
        double minRatio, maxRatio;
    };
    const Case cases[] = {{"plain", 0, 1.0, 2.0}, {"rimmed", 3, 10.0, 21.0}};
    for (const Case& k : cases) {
        captioncontrast::Image image{40, 40, std::vector<unsigned char>(40 * 40 * 3)};
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                unsigned char* p = &image.rgb[(static_cast<size_t>(y) * 40 + x) * 3];
                bool letter = x >= 15 && x < 25 && y >= 10 && y < 30;
                bool rim = !letter && x >= 15 - k.rim && x < 25 + k.rim && y >= 10 - k.rim && y < 30 + k.rim;
                unsigned char sand[3]{226, 196, 140}, ink[3]{23, 15, 13};
                for (int ch = 0; ch < 3; ++ch) p[ch] = letter ? 255 : rim ? ink[ch] : sand[ch];
            }
        auto m = Measure(image, {0.0f, 0.0f, 1.0f, 1.0f}, kWhite);
        EXPECT_EQ(m.glyphPixels, 200) << k.name;
        EXPECT_GE(m.ratio, k.minRatio) << k.name;
        EXPECT_LE(m.ratio, k.maxRatio) << k.name;
    }
}

TEST(CaptionContrast, CaptionsOverTheWorldReadAtLeastFourAndAHalfToOne)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    programtest::TempDir dir("sandmarch-contrast-");
    const std::string folder = dir.path.string();
    // The built-in player on the first level: the menu, play, the crowd on the stairs, the panel. A
    // window's frames come as fast as the machine allows, so each screen is taken a few times and
    // every picture that shows the caption must read.
    struct Moment
    {
        const char* seconds;
        const char* screen;
    };
    const Moment moments[] = {{"0.3", "menu"},
                              {"0.7", "menu"},
                              {"5", "play"},
                              {"7", "play"},
                              {"14", "stairs"},
                              {"15", "stairs"},
                              {"18", "level_complete"},
                              {"19", "level_complete"},
                              {"20", "level_complete"},
                              {"21", "level_complete"}};
    std::string args = "--autoplay --seed 3 --level 0 --max-seconds 21.5 --prefs-dir " + folder + "/prefs";
    for (const Moment& m : moments)
        args += std::string(" --screenshot-at ") + m.seconds + ":" + Shot(folder, m.seconds, m.screen);
    auto run = programtest::RunGame(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const Caption& c : kCaptions) {
        int seen = 0;
        for (const Moment& m : moments) {
            if (std::string(m.screen) != c.screen) continue;
            auto image = captioncontrast::LoadPng(Shot(folder, m.seconds, m.screen));
            ASSERT_TRUE(image) << m.screen << " at " << m.seconds << "\n" << run.output;
            auto contrast = Measure(*image, c.box, c.color);
            if (contrast.glyphPixels <= 50) continue; // not on screen at that moment
            ++seen;
            EXPECT_GE(contrast.ratio, kReadable)
                << c.what << " at " << m.seconds << " s: glyph luminance " << contrast.glyphLuminance
                << ", surround " << contrast.surroundLuminance;
            std::printf("%-24s at %4s s %5.2f:1\n", c.what, m.seconds, contrast.ratio);
        }
        EXPECT_GT(seen, 0) << c.what << " was on none of the pictures";
    }
}
