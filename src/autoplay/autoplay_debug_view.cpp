/*
 * Draws the planned lane as a chain of line segments, coloured by how far the digger has got, with
 * a key for both colours. It only reads the digger and draws nothing until a lane exists.
 */
#include "autoplay/autoplay_debug_view.h"

#include "autoplay/autoplay_digger.h"
#include "engine/render/debug_draw.h"

#include <algorithm>

namespace {

constexpr glm::vec4 kPlanned{0.85f, 0.9f, 1.0f, 0.8f};
constexpr glm::vec4 kDug{0.3f, 0.6f, 1.0f, 1.0f};
constexpr float kAboveSand = 0.05f; // the lane is drawn just over the sand surface (y = 0)

} // namespace

void AutoplayDebugView::Paint(const AutoplayDigger& digger, engine::DebugDraw& draw)
{
    const AutoplayPlanner::Lane& lane = digger.lane();
    if (lane.empty()) return;
    const float zEnd = lane.zEnd();
    const float dug = std::clamp(digger.dugZ(), lane.zStart, zEnd);
    for (size_t i = 0; i + 1 < lane.x.size(); ++i) {
        const float z0 = lane.zStart + static_cast<float>(i) * lane.zStep;
        const float z1 = z0 + lane.zStep;
        // A segment changes colour once its far end is reached, so a half-dug one still shows as
        // planned.
        draw.AddLine({lane.x[i], kAboveSand, z0}, {lane.x[i + 1], kAboveSand, z1},
                     z1 <= dug ? kDug : kPlanned);
    }
    draw.AddKey(kPlanned, "autoplay lane (planned)");
    draw.AddKey(kDug, "autoplay lane (dug)");
}
