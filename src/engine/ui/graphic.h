#pragma once
// Base of every visible widget (Image, Text, CameraView): a colour, whether it takes touches, and how
// it adds itself to the frame's 2D draw list.
#include "engine/core/component.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/rect.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;

// Where a widget is drawn this frame, worked out by the layout pass.
struct GraphicPlacement
{
    glm::mat4 world{1.0f}; // widget local units to window pixels
    Rect localRect;        // the widget's rect in its local units
    float alpha = 1.0f;    // product of the canvas groups above
    // Window pixels of a local point.
    glm::vec2 ToPixels(glm::vec2 local) const { return glm::vec2(world * glm::vec4(local, 0.0f, 1.0f)); }
    // Pixels per local unit along the widget's x and y axes.
    glm::vec2 pixelScale() const;
    // No rotation or mirroring: local axes run along the window axes.
    bool axisAligned() const;
};

class Graphic : public Component
{
public:
    glm::vec4 color{1.0f}; // linear 0..1, alpha included
    // Takes touches (and blocks them from what lies below) when true; see UiSystem.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;

    // The tint a button or slider applies for its state (pressed, disabled); set every frame by the
    // interface system, multiplied into the colour when drawn.
    glm::vec4 stateTint() const { return stateTint_; }
    void SetStateTint(glm::vec4 tint) { stateTint_ = tint; }
    // color × state tint × group alpha.
    glm::vec4 DrawColor(const GraphicPlacement& placement) const;

    virtual void Fill(DrawList2D& list, const GraphicPlacement& placement) const = 0;

private:
    glm::vec4 stateTint_{1.0f};
};

} // namespace engine
