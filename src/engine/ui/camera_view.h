#pragma once
// Shows what a camera sees inside the interface (a turning character model in the shop): the renderer
// draws that camera's view into the widget's rectangle, in draw order with the other widgets.
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"

namespace engine {

class CameraView : public ComponentOf<CameraView, Graphic>
{
public:
    Ref<Camera> camera;

    CameraView() { raycastTarget = false; }
    void VisitRefs(RefVisitor& v) override { v(camera); }
    void Fill(DrawList2D& list, const GraphicPlacement& placement) const override;
};

} // namespace engine
