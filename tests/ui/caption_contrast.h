#pragma once
// Measures how well a caption in a screenshot stands out: the luminance contrast (as WCAG defines
// it) between the caption's glyph pixels and the pixels that closely surround the glyphs.
#include <optional>
#include <string>
#include <vector>

namespace captioncontrast {

struct Image
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb; // rows from the top
};

// Reads an RGB(A) PNG; nothing when the file is missing or unreadable.
std::optional<Image> LoadPng(const std::string& path);

// A rectangle in fractions of the image (0..1 from the top left), so one box fits any window size.
struct Box
{
    float x0, y0, x1, y1;
};

struct Contrast
{
    int glyphPixels = 0;       // pixels in the box within the tolerance of the caption's colour
    int surroundPixels = 0;    // pixels 2 to 3 pixels away from the nearest glyph pixel
    double glyphLuminance = 0; // median relative luminance of each
    double surroundLuminance = 0;
    double ratio = 1.0; // (lighter + 0.05) / (darker + 0.05), 1 to 21
};

// Glyph pixels are those within `tolerance` (0..255, per channel) of `color` inside `box`. The
// pixel right next to a glyph is its anti-aliased edge and is skipped; the two rings beyond it are
// what the eye sees the letter against (the outline when there is one, the background otherwise).
Contrast Measure(const Image& image, Box box, const unsigned char color[3], int tolerance = 28);

// WCAG relative luminance of an 8-bit sRGB colour.
double RelativeLuminance(unsigned char r, unsigned char g, unsigned char b);

} // namespace captioncontrast
