/*
 * Loads a screenshot and computes how strongly a caption's letters contrast with their
 * surroundings. Measure picks out glyph pixels by colour, marks how far nearby pixels lie from
 * them, then compares the median luminance of the glyphs with that of the rings around them.
 */
#include "ui/caption_contrast.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace captioncontrast {
namespace {

// Converts an sRGB byte to linear light. Dark values use the straight segment: 10 gives 0.0392 and
// is divided by 12.92, while 11 gives 0.0431 and takes the power curve.
double Channel(unsigned char v)
{
    double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Reorders the caller's vector. For an even count it returns the upper middle value, so {1, 2, 3,
// 4} gives 3.
double Median(std::vector<double>& v)
{
    if (v.empty()) return 0.0;
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

} // namespace

std::optional<Image> LoadPng(const std::string& path)
{
    int w = 0, h = 0, n = 0;
    // Asking for 3 channels makes stb convert every picture to RGB, whatever n reports, which is
    // why the copy below uses 3 bytes per pixel.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!data) return std::nullopt;
    Image image{w, h, std::vector<unsigned char>(data, data + static_cast<size_t>(w) * h * 3)};
    stbi_image_free(data);
    return image;
}

double RelativeLuminance(unsigned char r, unsigned char g, unsigned char b)
{
    return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
}

Contrast Measure(const Image& image, Box box, const unsigned char color[3], int tolerance)
{
    constexpr int kSkip = 1, kReach = 3; // the anti-aliased edge, and how far the surround reaches
    // The right and bottom edges are exclusive, and clamping keeps pixel reads inside the image
    // even when the box goes beyond it.
    const int x0 = std::clamp(static_cast<int>(box.x0 * image.width), 0, image.width);
    const int x1 = std::clamp(static_cast<int>(box.x1 * image.width), 0, image.width);
    const int y0 = std::clamp(static_cast<int>(box.y0 * image.height), 0, image.height);
    const int y1 = std::clamp(static_cast<int>(box.y1 * image.height), 0, image.height);
    auto pixel = [&](int x, int y) { return &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3]; };
    auto isGlyph = [&](int x, int y) {
        const unsigned char* p = pixel(x, y);
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - color[c]) > tolerance) return false;
        return true;
    };

    // Chebyshev distance to the nearest glyph pixel, up to kReach + 1, over the box grown by kReach.
    const int gx0 = std::max(0, x0 - kReach), gx1 = std::min(image.width, x1 + kReach);
    const int gy0 = std::max(0, y0 - kReach), gy1 = std::min(image.height, y1 + kReach);
    const int gw = gx1 - gx0, gh = gy1 - gy0;
    Contrast out;
    if (gw <= 0 || gh <= 0) return out;
    // kReach + 1, here 4, means that no glyph pixel is near enough to count.
    std::vector<int> distance(static_cast<size_t>(gw) * gh, kReach + 1);
    std::vector<double> glyph, surround;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (!isGlyph(x, y)) continue;
            const unsigned char* p = pixel(x, y);
            glyph.push_back(RelativeLuminance(p[0], p[1], p[2]));
            for (int dy = -kReach; dy <= kReach; ++dy)
                for (int dx = -kReach; dx <= kReach; ++dx) {
                    int lx = x + dx - gx0, ly = y + dy - gy0;
                    // The neighbourhood of a glyph at the image border can fall outside the grid.
                    if (lx < 0 || ly < 0 || lx >= gw || ly >= gh) continue;
                    int& d = distance[static_cast<size_t>(ly) * gw + lx];
                    // Keeping the minimum means a pixel between two letters takes its distance
                    // from the closer one, and a glyph pixel itself ends at 0.
                    d = std::min(d, std::max(std::abs(dx), std::abs(dy)));
                }
        }
    for (int ly = 0; ly < gh; ++ly)
        for (int lx = 0; lx < gw; ++lx) {
            int d = distance[static_cast<size_t>(ly) * gw + lx];
            // Only distances 2 and 3 pass, which drops the glyphs (0), their blended edge (1) and
            // everything farther away (4).
            if (d <= kSkip || d > kReach) continue;
            const unsigned char* p = pixel(lx + gx0, ly + gy0);
            surround.push_back(RelativeLuminance(p[0], p[1], p[2]));
        }
    out.glyphPixels = static_cast<int>(glyph.size());
    out.surroundPixels = static_cast<int>(surround.size());
    // With one side missing, the ratio stays at its default of 1, but the pixel counts are already
    // filled in so the caller can tell why.
    if (glyph.empty() || surround.empty()) return out;
    out.glyphLuminance = Median(glyph);
    out.surroundLuminance = Median(surround);
    double hi = std::max(out.glyphLuminance, out.surroundLuminance);
    double lo = std::min(out.glyphLuminance, out.surroundLuminance);
    out.ratio = (hi + 0.05) / (lo + 0.05);
    return out;
}

} // namespace captioncontrast
