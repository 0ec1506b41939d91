#pragma once
// The interface font: DejaVu Sans Bold rasterised once into one R8 coverage atlas at a ladder of pixel
// sizes, covering Latin-1 plus the letters and punctuation French, German and Spanish captions need.
// Text is laid out into glyph quads in pixels (origin bottom left); widgets and 3D labels both use
// it. Sizes are em sizes in pixels, as in CSS: a 40 px font has a 40 px em square.
#include "engine/render/texture.h"
#include "engine/ui/rect.h"

#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct GlyphQuad
{
    glm::vec2 min{0.0f}, max{0.0f}; // pixels, origin bottom left
    glm::vec2 uvMin{0.0f},
        uvMax{0.0f}; // atlas coordinates; uvMin is the glyph's top left (rows from the top)
};

struct TextLayoutOptions
{
    bool wrap = false;        // break lines at spaces (inside words when a word alone is too wide)
    float lineSpacing = 1.0f; // multiple of the font's line height
};

class Font
{
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // The game's font, loaded on first use. Null when the font file cannot be read; the log says so
    // once and text is then not drawn (measurements are zero).
    static Font* Default();
    // Starts loading the game's font on a worker thread, so a start can do it while it waits for its
    // window; Default then waits for it. The atlas is kept (engine/io/kept_file.h) and read back on
    // later starts, as rasterising it takes a while. Only the first call before Default does anything.
    static void PrepareDefault();
    // Loads a TrueType file; on failure returns null and sets `error` to a message naming the file.
    // With `keptAtlas` (a file path) the atlas is read from there when an earlier load of the same
    // font file by the same code kept it, and kept there otherwise.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error,
                                      const std::string& keptAtlas = {});
    // The em sizes in pixels that the atlas holds. Other sizes are drawn from the next larger one.
    static std::span<const int> AtlasSizes();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // R8 coverage: draw glyph quads as alpha masks (colour × coverage).
    const TexturePtr& atlas() const { return atlas_; }
    // Baseline to baseline, in pixels, at a font size of `pixelSize`.
    float LineHeight(float pixelSize) const;
    // Baseline to the top of the line box.
    float Ascent(float pixelSize) const;
    float Advance(char32_t codepoint, float pixelSize) const;
    bool HasGlyph(char32_t codepoint) const;

    // Width of the widest line and height of all lines. Empty text measures zero; every newline adds a
    // line. With wrapWidth > 0 lines are wrapped to that width first.
    glm::vec2 Measure(std::string_view utf8, float pixelSize, float wrapWidth = 0.0f,
                      float lineSpacing = 1.0f) const;
    // Glyph quads of `utf8` placed in `box` by `alignment`. Text may overflow the box; it is never cut.
    std::vector<GlyphQuad> Layout(std::string_view utf8, float pixelSize, TextAnchor alignment,
                                  const Rect& box, const TextLayoutOptions& options = {}) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    TexturePtr atlas_;
};

// Conveniences on the default font; empty / zero when it is missing.
std::vector<GlyphQuad> LayoutText(std::string_view utf8, float pixelSize, TextAnchor alignment,
                                  const Rect& box, const TextLayoutOptions& options = {});
glm::vec2 MeasureText(std::string_view utf8, float pixelSize, float wrapWidth = 0.0f,
                      float lineSpacing = 1.0f);

} // namespace engine
