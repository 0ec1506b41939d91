#include "engine/ui/text.h"

#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

float Text::preferredWidth() const { return MeasureText(text, fontSize, 0.0f, lineSpacing).x; }

float Text::preferredHeight() const
{
    float wrapWidth = 0.0f;
    if (wrap)
        if (auto* rt = rectTransform()) wrapWidth = std::max(rt->size().x, 1e-3f);
    return MeasureText(text, fontSize, wrapWidth, lineSpacing).y;
}

float Text::FittedFontSize(glm::vec2 rectSize) const
{
    if (!bestFit || text.empty()) return fontSize;
    if (fit_.text == text && fit_.rectSize == rectSize && fit_.fontSize == fontSize &&
        fit_.minFontSize == minFontSize && fit_.lineSpacing == lineSpacing && fit_.wrap == wrap)
        return fit_.result;
    auto fits = [&](float size) {
        glm::vec2 m = MeasureText(text, size, wrap ? std::max(rectSize.x, 1e-3f) : 0.0f, lineSpacing);
        return m.x <= rectSize.x + 1e-3f && m.y <= rectSize.y + 1e-3f;
    };
    float result = fontSize;
    float low = std::min(minFontSize, fontSize);
    if (!fits(fontSize)) {
        // Largest whole size that fits; the smallest allowed one when none does.
        int lo = static_cast<int>(low), hi = static_cast<int>(fontSize);
        result = low;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(static_cast<float>(mid))) {
                result = std::max(static_cast<float>(mid), low);
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    fit_ = {text, rectSize, fontSize, minFontSize, lineSpacing, wrap, result};
    return result;
}

void Text::Fill(DrawList2D& list, const GraphicPlacement& placement) const
{
    glm::vec4 c = DrawColor(placement);
    if (c.a <= 0.0f || text.empty()) return;
    Font* font = Font::Default();
    if (!font) return;
    const Rect& local = placement.localRect;
    float size = FittedFontSize(local.size());
    glm::vec2 scale = placement.pixelScale();
    if (size <= 0.0f || scale.y <= 0.0f) return;
    TextLayoutOptions options;
    options.wrap = wrap;
    options.lineSpacing = lineSpacing;
    const TexturePtr& atlas = font->atlas();

    auto emit = [&](glm::vec2 bl, glm::vec2 br, glm::vec2 tr, glm::vec2 tl, const GlyphQuad& g,
                    glm::vec4 tint) {
        Quad2D q;
        q.corners[0] = bl;
        q.corners[1] = br;
        q.corners[2] = tr;
        q.corners[3] = tl;
        q.uvs[0] = {g.uvMin.x, g.uvMax.y};
        q.uvs[1] = {g.uvMax.x, g.uvMax.y};
        q.uvs[2] = {g.uvMax.x, g.uvMin.y};
        q.uvs[3] = {g.uvMin.x, g.uvMin.y};
        q.color = tint;
        q.texture = atlas;
        q.alphaMask = true;
        list.items.emplace_back(std::move(q));
    };

    std::vector<GlyphQuad> glyphs;
    std::function<glm::vec2(glm::vec2)> map;
    if (placement.axisAligned()) {
        // Straight on screen: lay out directly in window pixels so glyphs land on whole pixels.
        Rect box{placement.ToPixels(local.min), placement.ToPixels(local.max)};
        glyphs = font->Layout(text, size * scale.y, alignment, box, options);
        map = [](glm::vec2 p) { return p; };
    } else {
        // Rotated or mirrored: lay out at the on-screen size in scaled local units, then map each corner.
        float s = scale.y;
        Rect box{local.min * s, local.max * s};
        glyphs = font->Layout(text, size * s, alignment, box, options);
        map = [&placement, s](glm::vec2 p) { return placement.ToPixels(p / s); };
    }

    if (outline > 0.0f && outlineColor.a > 0.0f) {
        // The rim is the glyphs dilated: four copies pushed out along the diagonals (each covers the
        // rim's full width along both axes next to it, and bold strokes are wider than the rim, so no
        // gap opens between a letter and its copies), plus one pushed further down as a drop shadow.
        // Five copies keep the cost of a rimmed caption low on software GL. All rims go first so no
        // letter's rim covers a neighbour.
        const float width = std::max(kMinOutlinePixels, outline * size * scale.y);
        glm::vec4 rim = outlineColor;
        rim.a *= c.a;
        const glm::vec2 offsets[] = {
            {width, width}, {-width, width}, {width, -width}, {-width, -width}, {0.0f, -width * 1.6f}};
        for (const GlyphQuad& g : glyphs)
            for (glm::vec2 o : offsets)
                emit(map(g.min) + o, map({g.max.x, g.min.y}) + o, map(g.max) + o, map({g.min.x, g.max.y}) + o,
                     g, rim);
    }
    for (const GlyphQuad& g : glyphs)
        emit(map(g.min), map({g.max.x, g.min.y}), map(g.max), map({g.min.x, g.max.y}), g, c);
}

} // namespace engine
