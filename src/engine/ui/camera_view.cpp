/*
 * Queues a camera's view as a pixel rectangle in the draw list, or nothing without a camera or at
 * zero alpha.
 */
#include "engine/ui/camera_view.h"

namespace engine {

void CameraView::Fill(DrawList2D& list, const GraphicPlacement& placement) const
{
    if (!camera || DrawColor(placement).a <= 0.0f) return;
    const Rect& r = placement.localRect;
    glm::vec2 a = placement.ToPixels(r.min), b = placement.ToPixels(r.max);
    CameraViewport2D view;
    view.camera = camera;
    // A mirrored placement can swap the corners, so they are sorted before the size check.
    view.min = glm::min(a, b);
    view.max = glm::max(a, b);
    if (view.max.x > view.min.x && view.max.y > view.min.y) list.items.emplace_back(view);
}

} // namespace engine
