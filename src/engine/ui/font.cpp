#include "engine/ui/font.h"

#include "engine/io/file_reader.h"

#include "engine/core/log.h"
#include "engine/io/kept_file.h"
#include "engine/ui/font_version.h"
#include "engine/ui/utf8.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <future>
#include <system_error>

namespace engine {
namespace {

// A ladder about 2^(1/4) apart: a size between two rungs is drawn from the larger one, shrunk by at
// most a fifth, which bilinear filtering keeps sharp. Larger text is drawn from the top rung, enlarged.
// All rungs take about 2048×2900 texels.
constexpr std::array<int, 15> kAtlasSizes{12, 14, 17, 20, 24, 28, 34, 40, 48, 57, 68, 81, 96, 114, 136};
constexpr int kAtlasWidth = 2048;
constexpr int kAtlasMaxHeight = 4096;

// Latin-1, the few letters French needs beyond it (Œ œ Ÿ), and the typographic punctuation that
// translations use (dashes, curly and low quotes, guillemets, ellipsis, bullet, euro).
std::vector<int> Codepoints()
{
    std::vector<int> cps;
    for (int c = 0x20; c <= 0x7E; ++c) cps.push_back(c);
    for (int c = 0xA0; c <= 0xFF; ++c) cps.push_back(c);
    for (int c : {0x152, 0x153, 0x178, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022,
                  0x2026, 0x2039, 0x203A, 0x20AC, 0xFFFD})
        cps.push_back(c);
    return cps;
}

// The kept atlas: the atlas rows, each size's packed glyphs, then the used height and the number of
// sizes and of codepoints. It is keyed by the font file's bytes and the version of this code, so another
// font or another way of packing never reads it.
uint64_t KeptAtlasKey(const std::vector<unsigned char>& fontFile)
{
    return engine::KeptChecksum(fontFile.data(), fontFile.size(),
                                engine::KeptChecksum(SANDMARCH_FONT_VERSION, engine::kKeptSeed));
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }

struct Line
{
    size_t begin = 0;
    size_t end = 0; // one past the last character drawn on this line
    float width = 0.0f;
};

} // namespace

struct Font::Impl
{
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsToEm = 0.0f; // scale from font units to a 1 px em
    int ascent = 0, descent = 0, lineGap = 0;
    std::vector<int> codepoints;                       // sorted
    std::vector<int> advances;                         // font units, per codepoint
    int fallback = 0;                                  // index of '?'
    std::vector<std::vector<stbtt_packedchar>> packed; // per atlas size, per codepoint
    int atlasHeight = 0;

    int Index(char32_t cp) const
    {
        auto it = std::lower_bound(codepoints.begin(), codepoints.end(), static_cast<int>(cp));
        if (it != codepoints.end() && *it == static_cast<int>(cp))
            return static_cast<int>(it - codepoints.begin());
        return -1;
    }
    int IndexOrFallback(char32_t cp) const
    {
        int i = Index(cp);
        if (i >= 0) return i;
        i = Index(kReplacementCharacter);
        return i >= 0 ? i : fallback;
    }
    float Advance(char32_t cp, float px) const
    {
        if (cp == U'\t') cp = U' ';
        return static_cast<float>(advances[static_cast<size_t>(IndexOrFallback(cp))]) * unitsToEm * px;
    }

    // Splits one paragraph (no newlines inside) into lines.
    void BreakParagraph(const std::u32string& t, size_t begin, size_t end, float px, float wrapWidth,
                        std::vector<Line>& out) const
    {
        const bool wrap = wrapWidth > 0.0f;
        Line line{begin, begin, 0.0f};
        bool hasWord = false;
        bool continuation = false; // a wrapped line drops the spaces it was broken at
        size_t j = begin;
        while (j < end) {
            size_t spaceBegin = j;
            float spaceWidth = 0.0f;
            while (j < end && IsSpace(t[j])) spaceWidth += Advance(t[j++], px);
            size_t wordBegin = j;
            float wordWidth = 0.0f;
            while (j < end && !IsSpace(t[j])) wordWidth += Advance(t[j++], px);
            if (wordBegin == j) break; // trailing spaces do not widen the line
            if (wrap && hasWord && line.width + spaceWidth + wordWidth > wrapWidth) {
                out.push_back(line);
                line = {wordBegin, wordBegin, 0.0f};
                hasWord = false;
                continuation = true;
            }
            float lead = spaceWidth;
            if (!hasWord) {
                line.begin = continuation ? wordBegin : spaceBegin;
                if (continuation) lead = 0.0f;
            }
            if (wrap && line.width + lead + wordWidth > wrapWidth) {
                // A word wider than the box is broken between letters.
                line.width += lead;
                for (size_t k = wordBegin; k < j; ++k) {
                    float a = Advance(t[k], px);
                    if (line.width + a > wrapWidth && k > line.begin && line.width > 0.0f) {
                        out.push_back(line);
                        line = {k, k, 0.0f};
                        continuation = true;
                    }
                    line.width += a;
                    line.end = k + 1;
                }
            } else {
                line.width += lead + wordWidth;
                line.end = j;
            }
            hasWord = true;
        }
        out.push_back(line);
    }

    std::vector<Line> BreakLines(const std::u32string& t, float px, float wrapWidth) const
    {
        std::vector<Line> lines;
        if (t.empty()) return lines;
        size_t start = 0;
        for (;;) {
            size_t nl = t.find(U'\n', start);
            size_t stop = nl == std::u32string::npos ? t.size() : nl;
            // A carriage return before the newline is part of the line break, not of the text.
            size_t last = stop > start && t[stop - 1] == U'\r' ? stop - 1 : stop;
            BreakParagraph(t, start, last, px, wrapWidth, lines);
            if (nl == std::u32string::npos) break;
            start = nl + 1;
        }
        return lines;
    }

    float LineHeight(float px) const
    {
        return static_cast<float>(ascent - descent + lineGap) * unitsToEm * px;
    }

    // Rasterises every size into `pixels` and fills `packed` and `atlasHeight`.
    bool PackAtlas(const std::string& path, int offset, std::vector<uint8_t>& pixels, std::string& error)
    {
        pixels.assign(static_cast<size_t>(kAtlasWidth) * kAtlasMaxHeight, 0);
        stbtt_pack_context pack{};
        if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasWidth, kAtlasMaxHeight, 0, 1, nullptr)) {
            error = "font atlas for " + path + " could not be allocated";
            return false;
        }
        // Each size is rasterised at its exact pixel size, so no oversampling is needed.
        stbtt_PackSetOversampling(&pack, 1, 1);
        std::vector<stbtt_pack_range> ranges(kAtlasSizes.size());
        packed.assign(kAtlasSizes.size(), std::vector<stbtt_packedchar>(codepoints.size()));
        for (size_t i = 0; i < kAtlasSizes.size(); ++i) {
            ranges[i].font_size = STBTT_POINT_SIZE(static_cast<float>(kAtlasSizes[i]));
            ranges[i].array_of_unicode_codepoints = codepoints.data();
            ranges[i].num_chars = static_cast<int>(codepoints.size());
            ranges[i].chardata_for_range = packed[i].data();
        }
        int packedAll =
            stbtt_PackFontRanges(&pack, data.data(), offset, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pack);
        if (!packedAll) {
            error = "font atlas for " + path + " is too small for every size";
            return false;
        }
        int used = 0;
        for (auto& size : packed)
            for (auto& g : size) used = std::max(used, static_cast<int>(g.y1));
        // Keep only the rows in use, rounded up so the texture has a tidy height.
        atlasHeight = std::min(kAtlasMaxHeight, (used + 1 + 63) / 64 * 64);
        pixels.resize(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(atlasHeight));
        return true;
    }

    size_t PackedBytes() const { return kAtlasSizes.size() * codepoints.size() * sizeof(stbtt_packedchar); }

    // The atlas kept by an earlier run of this code for this font file; false when there is none that
    // fits (then nothing is changed that PackAtlas does not set again).
    bool ReadKeptAtlas(const std::string& file, uint64_t key, std::vector<uint8_t>& pixels)
    {
        std::optional<std::vector<uint8_t>> kept = engine::ReadKept(file, key);
        if (!kept || kept->size() < 12) return false;
        const uint8_t* tail = kept->data() + kept->size() - 12;
        const uint32_t height = engine::ReadLittleEndian32(tail);
        if (height == 0 || height > static_cast<uint32_t>(kAtlasMaxHeight) ||
            engine::ReadLittleEndian32(tail + 4) != kAtlasSizes.size() ||
            engine::ReadLittleEndian32(tail + 8) != codepoints.size())
            return false;
        const size_t pixelBytes = static_cast<size_t>(kAtlasWidth) * height;
        if (kept->size() != pixelBytes + PackedBytes() + 12) return false;
        packed.assign(kAtlasSizes.size(), std::vector<stbtt_packedchar>(codepoints.size()));
        const uint8_t* in = kept->data() + pixelBytes;
        for (auto& size : packed) {
            std::memcpy(size.data(), in, size.size() * sizeof(stbtt_packedchar));
            in += size.size() * sizeof(stbtt_packedchar);
        }
        atlasHeight = static_cast<int>(height);
        // The rows lead, so the bytes read become the atlas without a copy.
        kept->resize(pixelBytes);
        pixels = std::move(*kept);
        return true;
    }

    void WriteKeptAtlas(const std::string& file, uint64_t key, const std::vector<uint8_t>& pixels) const
    {
        std::vector<uint8_t> out;
        out.reserve(pixels.size() + PackedBytes() + 12);
        out.insert(out.end(), pixels.begin(), pixels.end());
        for (const auto& size : packed) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(size.data());
            out.insert(out.end(), bytes, bytes + size.size() * sizeof(stbtt_packedchar));
        }
        engine::AppendLittleEndian32(out, static_cast<uint32_t>(atlasHeight));
        engine::AppendLittleEndian32(out, static_cast<uint32_t>(kAtlasSizes.size()));
        engine::AppendLittleEndian32(out, static_cast<uint32_t>(codepoints.size()));
        // A folder that cannot be written only costs the rasterising next time.
        engine::WriteKept(file, key, out);
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::span<const int> Font::AtlasSizes() { return kAtlasSizes; }

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error, const std::string& keptAtlas)
{
    auto impl = std::make_unique<Impl>();
    FileReadResult file = ReadWholeFile(path, FileLimit::kFont, "a font file");
    if (!file.ok()) {
        error = "font file " + file.error + " (the fonts-dejavu-core package provides it)";
        return nullptr;
    }
    impl->data.assign(file.text.begin(), file.text.end());
    // stb_truetype trusts the file: anything shorter than a font header is refused before it looks.
    int offset = impl->data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        error = "font file " + path + " is not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    impl->unitsToEm = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);

    for (int cp : Codepoints()) {
        // A character the font lacks falls back to the replacement glyph instead of taking atlas room.
        if (stbtt_FindGlyphIndex(&impl->info, cp) == 0) continue;
        impl->codepoints.push_back(cp);
    }
    std::sort(impl->codepoints.begin(), impl->codepoints.end());
    impl->fallback = std::max(0, impl->Index(U'?'));
    if (impl->Index(U'?') < 0) {
        error = "font file " + path + " has no glyph for '?'";
        return nullptr;
    }
    for (int cp : impl->codepoints) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&impl->info, cp, &advance, &bearing);
        impl->advances.push_back(advance);
    }

    std::vector<uint8_t> pixels;
    const uint64_t keptKey = keptAtlas.empty() ? 0 : KeptAtlasKey(impl->data);
    if (keptAtlas.empty() || !impl->ReadKeptAtlas(keptAtlas, keptKey, pixels)) {
        if (!impl->PackAtlas(path, offset, pixels, error)) return nullptr;
        if (!keptAtlas.empty()) impl->WriteKeptAtlas(keptAtlas, keptKey, pixels);
    }

    auto atlas = std::make_shared<Texture>();
    atlas->name = "font atlas";
    atlas->width = kAtlasWidth;
    atlas->height = impl->atlasHeight;
    atlas->format = TextureFormat::R8;
    atlas->pixels = std::move(pixels);
    atlas->linearFilter = true;

    std::unique_ptr<Font> font(new Font(std::move(impl)));
    font->atlas_ = std::move(atlas);
    return font;
}

namespace {

struct DefaultFont
{
    struct Loaded
    {
        std::unique_ptr<Font> font;
        std::string error;
    };
    std::future<Loaded> loading; // valid while a worker thread loads it
    std::unique_ptr<Font> font;
    bool done = false;

    // `keptAtlas` empty: the atlas is rasterised, as a test or tool wants it, and not kept.
    static Loaded LoadNow(const std::string& keptAtlas)
    {
        Loaded loaded;
        loaded.font = Font::Load(Font::kDefaultPath, loaded.error, keptAtlas);
        return loaded;
    }
};

// Never deleted: a run that ends before the worker is done (a window that could not open) must not
// wait for the atlas at its exit.
DefaultFont& TheDefaultFont()
{
    static DefaultFont* slot = new DefaultFont();
    return *slot;
}

} // namespace

void Font::PrepareDefault()
{
    DefaultFont& slot = TheDefaultFont();
    if (slot.done || slot.loading.valid()) return;
    try {
        const std::string folder = KeptFolder();
        slot.loading = std::async(std::launch::async, &DefaultFont::LoadNow,
                                  folder.empty() ? folder : folder + "/default-font.atlas");
    } catch (const std::system_error&) {
        // No thread to spare: Default loads it when it is first asked for.
    }
}

Font* Font::Default()
{
    DefaultFont& slot = TheDefaultFont();
    if (!slot.done) {
        slot.done = true;
        DefaultFont::Loaded loaded = slot.loading.valid() ? slot.loading.get() : DefaultFont::LoadNow({});
        slot.font = std::move(loaded.font);
        if (!slot.font) Log::Error(LogChannel::Ui, loaded.error + "; interface text is not drawn");
    }
    return slot.font.get();
}

float Font::LineHeight(float px) const { return impl_->LineHeight(px); }
float Font::Ascent(float px) const { return static_cast<float>(impl_->ascent) * impl_->unitsToEm * px; }
float Font::Advance(char32_t cp, float px) const { return impl_->Advance(cp, px); }
bool Font::HasGlyph(char32_t cp) const { return impl_->Index(cp) >= 0; }

glm::vec2 Font::Measure(std::string_view utf8, float px, float wrapWidth, float lineSpacing) const
{
    if (px <= 0.0f) return glm::vec2(0.0f);
    std::vector<Line> lines = impl_->BreakLines(DecodeUtf8(utf8), px, wrapWidth);
    if (lines.empty()) return glm::vec2(0.0f);
    float width = 0.0f;
    for (const Line& l : lines) width = std::max(width, l.width);
    float lineHeight = impl_->LineHeight(px);
    return {width, lineHeight + lineHeight * lineSpacing * static_cast<float>(lines.size() - 1)};
}

std::vector<GlyphQuad> Font::Layout(std::string_view utf8, float px, TextAnchor alignment, const Rect& box,
                                    const TextLayoutOptions& options) const
{
    std::vector<GlyphQuad> quads;
    if (px <= 0.0f) return quads;
    std::u32string text = DecodeUtf8(utf8);
    std::vector<Line> lines = impl_->BreakLines(text, px, options.wrap ? std::max(box.width(), 1e-3f) : 0.0f);
    if (lines.empty()) return quads;

    // The atlas size to draw from: the rung at or just above the requested size.
    size_t rung = kAtlasSizes.size() - 1;
    for (size_t i = 0; i < kAtlasSizes.size(); ++i)
        if (static_cast<float>(kAtlasSizes[i]) >= px - 1e-3f) {
            rung = i;
            break;
        }
    const float atlasSize = static_cast<float>(kAtlasSizes[rung]);
    const bool exact = std::abs(atlasSize - px) < 1e-3f;
    const float k = px / atlasSize;
    const auto& glyphs = impl_->packed[rung];
    const float atlasW = static_cast<float>(kAtlasWidth);
    const float atlasH = static_cast<float>(impl_->atlasHeight);

    const float lineHeight = impl_->LineHeight(px);
    const float step = lineHeight * options.lineSpacing;
    const float blockHeight = lineHeight + step * static_cast<float>(lines.size() - 1);
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    float top = row == 0   ? box.max.y
                : row == 1 ? box.center().y + blockHeight * 0.5f
                           : box.min.y + blockHeight;
    float baseline = top - Ascent(px);
    // Glyphs drawn at their rasterised size land on whole pixels, as the atlas was made for.
    if (exact) baseline = std::round(baseline);

    quads.reserve(text.size());
    for (const Line& line : lines) {
        float x = column == 0   ? box.min.x
                  : column == 1 ? box.center().x - line.width * 0.5f
                                : box.max.x - line.width;
        if (exact) x = std::round(x);
        for (size_t i = line.begin; i < line.end; ++i) {
            char32_t cp = text[i];
            float advance = impl_->Advance(cp, px);
            if (!IsSpace(cp)) {
                int index = impl_->IndexOrFallback(cp);
                const stbtt_packedchar& g = glyphs[static_cast<size_t>(index)];
                GlyphQuad q;
                if (exact) {
                    float gx = x, gy = 0.0f;
                    stbtt_aligned_quad a{};
                    stbtt_GetPackedQuad(glyphs.data(), kAtlasWidth, impl_->atlasHeight, index, &gx, &gy, &a,
                                        1);
                    // stb measures y downwards from the baseline.
                    q.min = {a.x0, baseline - a.y1};
                    q.max = {a.x1, baseline - a.y0};
                    q.uvMin = {a.s0, a.t0};
                    q.uvMax = {a.s1, a.t1};
                } else {
                    q.min = {x + g.xoff * k, baseline - g.yoff2 * k};
                    q.max = {x + g.xoff2 * k, baseline - g.yoff * k};
                    q.uvMin = {static_cast<float>(g.x0) / atlasW, static_cast<float>(g.y0) / atlasH};
                    q.uvMax = {static_cast<float>(g.x1) / atlasW, static_cast<float>(g.y1) / atlasH};
                }
                if (q.max.x > q.min.x && q.max.y > q.min.y) quads.push_back(q);
            }
            x += advance;
        }
        baseline -= exact ? std::round(step) : step;
    }
    return quads;
}

std::vector<GlyphQuad> LayoutText(std::string_view utf8, float pixelSize, TextAnchor alignment,
                                  const Rect& box, const TextLayoutOptions& options)
{
    Font* font = Font::Default();
    return font ? font->Layout(utf8, pixelSize, alignment, box, options) : std::vector<GlyphQuad>{};
}

glm::vec2 MeasureText(std::string_view utf8, float pixelSize, float wrapWidth, float lineSpacing)
{
    Font* font = Font::Default();
    return font ? font->Measure(utf8, pixelSize, wrapWidth, lineSpacing) : glm::vec2(0.0f);
}

} // namespace engine
