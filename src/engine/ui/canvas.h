#pragma once
// The root of an interface tree. Layouts are authored for a portrait reference screen of 1080×1920
// units; the canvas scales them to the window. The default scale, Expand, is the smaller of
// width/1080 and height/1920: the whole reference screen is always visible, and a window of another
// shape gains room on one axis (wider windows at the sides, taller phones at top and bottom), which
// anchored widgets use. Canvases draw in increasing sortOrder; ties keep creation order.
//
// A canvas sits on a root scene object. Its transform is placed by the layout pass: its origin at the window
// centre, its scale the scale factor. So the world position of every widget below it is in window pixels
// (origin bottom left), and world-space tweens of widgets move them in pixels.
#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace engine {

enum class CanvasScaleMode
{
    Expand,           // min(width / refWidth, height / refHeight)
    MatchWidth,       // width / refWidth
    MatchHeight,      // height / refHeight
    ConstantPixelSize // one unit is one pixel
};

class Canvas : public ComponentOf<Canvas>
{
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    int sortOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    glm::vec2 referenceResolution{kReferenceWidth, kReferenceHeight};

    // Pixels per reference unit for a screen of `screen` pixels.
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, CanvasScaleMode mode);
    // For the current window (engine::Screen).
    float scaleFactor() const;
    // The canvas area in reference units: the window divided by the scale factor.
    glm::vec2 size() const;
    // Canvases on root scene objects draw; a Canvas anywhere else is laid out as an ordinary widget of
    // the tree it is in.
    bool isRootCanvas() const;
    // Puts the canvas transform at the window centre with the scale factor (the layout pass does this
    // every frame).
    void Place();
    // Placed at once, so widget world positions are pixels already while the scene is being set up.
    void OnEnable() override
    {
        if (isRootCanvas()) Place();
    }
};

} // namespace engine
