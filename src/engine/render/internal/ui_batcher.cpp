/*
 * Appends four vertices per quad and extends only the newest batch, so a quad that returns to an
 * earlier texture starts another batch.
 */
#include "engine/render/internal/ui_batcher.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiBatcher::Add(const Quad2D& quad, UiPass& pass)
{
    // A negative size means unclipped, which is also how a clip whose maximum lies below its
    // minimum is treated.
    glm::ivec4 scissor(0, 0, -1, -1);
    if (quad.clip.z >= quad.clip.x && quad.clip.w >= quad.clip.y) {
        // Rounds outwards so partly covered pixels stay: 10.2 to 20.5 gives x 10 and width 11.
        int x0 = static_cast<int>(std::floor(quad.clip.x)), y0 = static_cast<int>(std::floor(quad.clip.y));
        int x1 = static_cast<int>(std::ceil(quad.clip.z)), y1 = static_cast<int>(std::ceil(quad.clip.w));
        scissor = {x0, y0, x1 - x0, y1 - y0};
        if (scissor.z <= 0 || scissor.w <= 0) return; // clipped away entirely
    }
    // Taken before this quad's vertices are pushed: 8 vertices present make it quad 2.
    const uint32_t quadIndex = static_cast<uint32_t>(pass.vertices.size() / 4);
    UiBatch* batch = pass.batches.empty() ? nullptr : &pass.batches.back();
    if (!batch || batch->texture != quad.texture || batch->alphaMask != quad.alphaMask ||
        batch->scissor != scissor) {
        pass.batches.push_back({quad.texture, quad.alphaMask, scissor, quadIndex, 0});
        batch = &pass.batches.back();
    }
    ++batch->quadCount;

    glm::vec2 lo = quad.corners[0], hi = quad.corners[0];
    for (const glm::vec2& c : quad.corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    glm::vec2 half = (hi - lo) * 0.5f;
    glm::vec4 rect(lo + half, half);
    // A radius of 15 on a 100 by 20 quad becomes 10, half the shorter side.
    float radius = std::clamp(quad.cornerRadius, 0.0f, std::min(half.x, half.y));
    for (int i = 0; i < 4; ++i)
        pass.vertices.push_back({quad.corners[i], quad.uvs[i], quad.color, rect, radius});
}

void UiBatcher::Count(const UiPass& pass, RenderStats& stats)
{
    for (const UiBatch& b : pass.batches) {
        ++stats.drawCalls;
        ++stats.uiDrawCalls;
        stats.triangles += 2 * static_cast<int64_t>(b.quadCount);
    }
}

} // namespace engine
