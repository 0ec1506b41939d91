/*
 * Turns an image's placement into a single quad for the draw list. Fill settles the colour first,
 * lets DrawnRect trim the local rect and its texture coordinates together, then maps the corners
 * to window pixels. Nothing is queued when the colour is fully transparent or the rect is empty.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace engine {

Rect Image::DrawnRect(const Rect& localRect, glm::vec2& uvMin, glm::vec2& uvMax) const
{
    Rect r = localRect;
    uvMin = sprite ? sprite->uvMin() : glm::vec2(0.0f);
    uvMax = sprite ? sprite->uvMax() : glm::vec2(1.0f);
    if (preserveAspect && sprite && r.width() > 0.0f && r.height() > 0.0f) {
        float aspect = sprite->aspect();
        glm::vec2 c = r.center();
        glm::vec2 half = r.size() * 0.5f;
        // A 200 × 100 rect with a sprite of aspect 1 is too wide, so half goes from (100, 50) to
        // (50, 50).
        if (r.width() / r.height() > aspect)
            half.x = half.y * aspect;
        else
            half.y = half.x / aspect;
        r = {c - half, c + half};
    }
    // Runs after the aspect fit, so the fraction is of the fitted rect. Cutting the coordinates
    // equally crops the picture instead of squeezing it.
    if (type == ImageType::Filled) {
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        float w = r.width() * f;
        float du = (uvMax.x - uvMin.x) * f;
        if (fillOrigin == FillOrigin::Left) {
            r.max.x = r.min.x + w;
            uvMax.x = uvMin.x + du;
        } else {
            r.min.x = r.max.x - w;
            uvMin.x = uvMax.x - du;
        }
    }
    return r;
}

void Image::Fill(DrawList2D& list, const GraphicPlacement& placement) const
{
    glm::vec4 c = DrawColor(placement);
    if (c.a <= 0.0f) return;
    glm::vec2 uvMin, uvMax;
    Rect r = DrawnRect(placement.localRect, uvMin, uvMax);
    if (r.width() <= 0.0f || r.height() <= 0.0f) return;
    Quad2D q;
    q.corners[0] = placement.ToPixels(r.min);
    q.corners[1] = placement.ToPixels({r.max.x, r.min.y});
    q.corners[2] = placement.ToPixels(r.max);
    q.corners[3] = placement.ToPixels({r.min.x, r.max.y});
    // Corners start at the bottom left but uvMin is the top left, so v is swapped.
    q.uvs[0] = {uvMin.x, uvMax.y};
    q.uvs[1] = {uvMax.x, uvMax.y};
    q.uvs[2] = {uvMax.x, uvMin.y};
    q.uvs[3] = {uvMin.x, uvMin.y};
    q.color = c;
    q.texture = sprite ? sprite->texture : nullptr;
    if (cornerRadius > 0.0f) {
        glm::vec2 scale = placement.pixelScale();
        float radius = cornerRadius * std::min(scale.x, scale.y);
        float limit = 0.5f * std::min(r.width() * scale.x, r.height() * scale.y);
        q.cornerRadius = std::min(radius, limit);
    }
    list.items.emplace_back(std::move(q));
}

} // namespace engine
