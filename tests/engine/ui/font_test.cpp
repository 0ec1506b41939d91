/*
 * Checks text handling from bytes to quads: UTF-8 decoding, glyph coverage of the default font,
 * measuring, wrapping, alignment and the atlas file kept on disk. Most font tests load the default
 * font and compare measurements with each other, not with fixed pixel values, so they hold for
 * other glyph shapes too. The last test goes through the kept file in order: write, alter, read
 * back, damage, rebuild.
 */
#include "engine/io/kept_file.h"
#include "engine/ui/font.h"
#include "engine/ui/utf8.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;

TEST(Utf8, DecodesAccentsAndReplacesBrokenBytes)
{
    struct Case
    {
        const char* text;
        std::u32string expected;
    };
    // A broken sequence becomes one U+FFFD, not one per byte: the three bytes ED A0 80 give a
    // single character. The literal with FF is split in two because a hex escape would otherwise
    // take the following b as another digit.
    const Case cases[] = {
        {"Niveau terminé", U"Niveau terminé"},
        {"Größe", U"Größe"},
        {"¡Año!", U"¡Año!"},
        {"cœur €", U"cœur €"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},               // invalid lead byte
        {"a\xC3", U"a\uFFFD"},       // truncated at the end
        {"\xC3(x", U"\uFFFD(x"},     // truncated by a plain byte, which is kept
        {"\xC0\xAF", U"\uFFFD"},     // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD"}, // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.text;
}

TEST(Font, HasTheLettersOfTheTranslations)
{
    Font* loaded = Font::Default();
    ASSERT_NE(loaded, nullptr) << "the interface font is missing: " << Font::kDefaultPath;
    Font& font = *loaded;
    // A char32_t string makes each step of the loop one code point, whatever its length in UTF-8.
    for (char32_t c : std::u32string(U"AZaz09éèêàçùûôîïëÉÀÇŒœŸäöüßÄÖÜñÑ¡¿áíóú«»€…’“”–"))
        EXPECT_TRUE(font.HasGlyph(c)) << static_cast<uint32_t>(c);
    EXPECT_FALSE(font.HasGlyph(U'\u4E2D')); // not in the atlas: drawn as the replacement glyph
    ASSERT_TRUE(font.atlas());
    EXPECT_EQ(font.atlas()->format, TextureFormat::R8);
    // R8 stores one byte per texel, so the byte count equals width times height.
    EXPECT_EQ(font.atlas()->pixels.size(), static_cast<size_t>(font.atlas()->width * font.atlas()->height));
}

TEST(Font, MeasuresWidthByTextAndHeightByLines)
{
    Font* loaded = Font::Default();
    ASSERT_NE(loaded, nullptr) << "the interface font is missing: " << Font::kDefaultPath;
    Font& font = *loaded;
    const float size = 40.0f;
    glm::vec2 coins = font.Measure("100", size);
    glm::vec2 more = font.Measure("100000", size);
    EXPECT_GT(coins.x, 0.0f);
    // Six digits against three should be about double; 1.5 leaves room for spacing.
    EXPECT_GT(more.x, coins.x * 1.5f) << "wider text measures wider";
    EXPECT_FLOAT_EQ(font.Measure("", size).x, 0.0f);
    // Empty text has no line at all, whereas the trailing newline further down does open a second,
    // empty one.
    EXPECT_FLOAT_EQ(font.Measure("", size).y, 0.0f);
    EXPECT_FLOAT_EQ(coins.y, font.LineHeight(size));

    glm::vec2 two = font.Measure("100\n100", size);
    EXPECT_FLOAT_EQ(two.x, coins.x);
    EXPECT_FLOAT_EQ(two.y, 2.0f * font.LineHeight(size)) << "a newline adds a line";
    EXPECT_FLOAT_EQ(font.Measure("100\n", size).y, 2.0f * font.LineHeight(size));

    // Measurement scales with the size; wrapping trades width for lines.
    EXPECT_NEAR(font.Measure("100", 2 * size).x, 2 * coins.x, 1e-3f);
    // The limit fits "tap to play" with one unit to spare, so "the level" moves to a second line.
    glm::vec2 wrapped = font.Measure("tap to play the level", size, font.Measure("tap to play", size).x + 1);
    EXPECT_FLOAT_EQ(wrapped.y, 2.0f * font.LineHeight(size));
    EXPECT_LE(wrapped.x, font.Measure("tap to play", size).x + 1);
    // Room for three letters a line, so eight break as 3 + 3 + 2, which makes three lines.
    glm::vec2 broken = font.Measure("MMMMMMMM", size, font.Measure("MMM", size).x + 1);
    EXPECT_FLOAT_EQ(broken.y, 3.0f * font.LineHeight(size)) << "a word wider than the box breaks inside";
}

TEST(Font, LaysOutGlyphQuadsInsideTheBoxByAlignment)
{
    Font* loaded = Font::Default();
    ASSERT_NE(loaded, nullptr) << "the interface font is missing: " << Font::kDefaultPath;
    Font& font = *loaded;
    // The y axis points up: upper alignment is checked against max.y and lower alignment against
    // min.y.
    const Rect box{{100, 100}, {500, 300}};
    const float size = 40.0f; // an atlas size: glyphs on whole pixels
    // Needs at least one quad, because it starts from the first one and grows the rectangle over
    // the rest.
    auto bounds = [](const std::vector<GlyphQuad>& quads) {
        Rect r{quads.front().min, quads.front().max};
        for (const GlyphQuad& q : quads) r.min = glm::min(r.min, q.min), r.max = glm::max(r.max, q.max);
        return r;
    };
    std::vector<GlyphQuad> left = font.Layout("+120", size, TextAnchor::UpperLeft, box);
    std::vector<GlyphQuad> right = font.Layout("+120", size, TextAnchor::LowerRight, box);
    std::vector<GlyphQuad> centre = font.Layout("+120", size, TextAnchor::MiddleCenter, box);
    ASSERT_EQ(left.size(), 4u);
    ASSERT_EQ(right.size(), 4u);
    Rect l = bounds(left), r = bounds(right), c = bounds(centre);
    EXPECT_NEAR(l.min.x, box.min.x, 4.0f);
    // The tolerances scale with the text, here 12 of 40 pixels, because a line is taller than the
    // digits drawn in it.
    EXPECT_NEAR(l.max.y, box.max.y, 0.3f * size);
    EXPECT_NEAR(r.max.x, box.max.x, 4.0f);
    EXPECT_LT(r.min.y, box.min.y + 0.5f * size);
    EXPECT_NEAR(c.center().x, box.center().x, 4.0f);
    EXPECT_NEAR(c.center().y, box.center().y, 0.2f * size);
    for (const GlyphQuad& q : left) {
        EXPECT_EQ(q.min.x, std::round(q.min.x)) << "snapped to whole pixels";
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);
    }
    EXPECT_TRUE(font.Layout(" \n ", size, TextAnchor::UpperLeft, box).empty()) << "spaces draw nothing";
    EXPECT_EQ(font.Layout("a\xFF", size, TextAnchor::UpperLeft, box).size(), 2u)
        << "a broken byte still shows";
}

TEST(Font, LoadFailuresNameTheFile)
{
    struct Case
    {
        std::string path;
        std::string contents; // written first when not empty
        std::string expected;
    };
    const std::string junk = ::testing::TempDir() + "not_a_font.ttf";
    const Case cases[] = {
        {"/nonexistent/DejaVuSans-Bold.ttf", "", "font file /nonexistent/DejaVuSans-Bold.ttf: no such file"},
        {junk, "this is not a font", "font file " + junk + " is not a TrueType font"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the contents are on disk
        // before Load opens the file.
        if (!c.contents.empty()) std::ofstream(c.path, std::ios::binary) << c.contents;
        std::string error;
        EXPECT_EQ(Font::Load(c.path, error), nullptr) << c.path;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the message may go on after it.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

TEST(Font, KeptAtlasIsReadBackAndADamagedOneIsRasterisedAgain)
{
    const std::string kept = ::testing::TempDir() + "font_test_kept.atlas";
    // A file left by an earlier run would be read back, and the first load has to rasterise.
    std::remove(kept.c_str());
    std::string error;
    std::unique_ptr<Font> fresh = Font::Load(Font::kDefaultPath, error, kept);
    ASSERT_NE(fresh, nullptr) << error;
    const std::vector<uint8_t> pixels = fresh->atlas()->pixels;

    // The file holds the key in its header (after the 8-byte magic); a pixel changed under a sound
    // checksum shows that a later load takes the kept atlas instead of rasterising.
    std::ifstream in(kept, std::ios::binary);
    std::string file{std::istreambuf_iterator<char>(in), {}};
    // The 8-byte magic and the 8-byte key, which the loop below reads.
    ASSERT_GT(file.size(), 16u);
    uint64_t key = 0;
    // Little-endian: bytes 01 02 followed by zeros give 0x0201. The cast to uint8_t comes first
    // because a negative char would otherwise spread its sign over the higher bytes.
    for (int i = 0; i < 8; ++i)
        key |= static_cast<uint64_t>(static_cast<uint8_t>(file[8 + static_cast<size_t>(i)])) << (8 * i);
    std::optional<std::vector<uint8_t>> blob = ReadKept(kept, key);
    ASSERT_TRUE(blob.has_value());
    (*blob)[0] ^= 0x5A; // the first atlas texel
    // Written under the same key, so the changed texel is accepted as a valid atlas.
    ASSERT_TRUE(WriteKept(kept, key, *blob));
    std::unique_ptr<Font> fromKept = Font::Load(Font::kDefaultPath, error, kept);
    ASSERT_NE(fromKept, nullptr) << error;
    ASSERT_EQ(fromKept->atlas()->pixels.size(), pixels.size());
    EXPECT_EQ(fromKept->atlas()->pixels.front(), pixels.front() ^ 0x5A);
    const Rect box{{0, 0}, {300, 100}};
    const auto a = fresh->Layout("Kept «À» 123", 30.0f, TextAnchor::MiddleCenter, box);
    const auto b = fromKept->Layout("Kept «À» 123", 30.0f, TextAnchor::MiddleCenter, box);
    ASSERT_EQ(a.size(), b.size());
    // Equal positions and texture coordinates show that the glyph metrics survive the round trip,
    // not only the pixels.
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].min, b[i].min) << i;
        EXPECT_EQ(a[i].uvMax, b[i].uvMax) << i;
    }

    // Damaged: rasterised again, and kept afresh.
    file[file.size() / 2] ^= 0x01;
    // These are the bytes read before the texel was changed, now with one bit flipped in the
    // middle.
    std::ofstream(kept, std::ios::binary | std::ios::trunc) << file;
    std::unique_ptr<Font> again = Font::Load(Font::kDefaultPath, error, kept);
    ASSERT_NE(again, nullptr) << error;
    // Equal to the first rasterisation, so neither the damaged file nor the altered texel was
    // used.
    EXPECT_EQ(again->atlas()->pixels, pixels);
    EXPECT_TRUE(ReadKept(kept, key).has_value());
    std::remove(kept.c_str());
}
