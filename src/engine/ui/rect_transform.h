#pragma once
// The rectangle of an interface widget, next to the object's Transform. Its parent is the widget
// rectangle of the parent object (or the canvas).
//
// Size: parent size × (anchorMax − anchorMin) + sizeDelta, in the parent's local units (reference
// units under a scaled canvas). The rect's origin is its pivot.
// Position: anchoredPosition is the pivot's offset from the anchor reference point (the anchors'
// point in the parent, blended by the pivot). It is not stored apart: it is the Transform's local
// x/y minus that reference point, so a tween or any code that moves transform().localPosition moves
// the widget, and anchoredPosition reads the moved value. When the parent's size changes (window
// resize, a parent's sizeDelta), the layout pass shifts the local position by the change of the
// reference point, so anchored widgets stay anchored. Sibling order is the Transform child order:
// later siblings draw on top.
#include "engine/core/component.h"
#include "engine/ui/rect.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform : public ComponentOf<RectTransform>
{
public:
    glm::vec2 sizeDelta{100.0f, 100.0f};

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    // These keep anchoredPosition, as editing the fields in an editor would: the widget moves to the
    // same offset from its new anchors.
    void SetAnchorMin(glm::vec2 anchor);
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 pivot);

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    // Anchors spanning the whole parent, no margins, centred: the widget fills its parent.
    void Stretch();

    // Size in local units, and the local rect around the pivot.
    glm::vec2 size() const;
    Rect rect() const;
    // Window pixels, origin bottom left: bottom left, bottom right, top right, top left.
    void GetWorldCorners(glm::vec2 (&corners)[4]) const;
    // Bounds of the world corners.
    Rect worldRect() const;
    // True when the pixel lies inside the rect (rotation and scale included).
    bool ContainsScreenPoint(glm::vec2 pixel) const;

    // Size for a parent of `parentSize` (the layout pass calls this top-down).
    glm::vec2 SizeIn(glm::vec2 parentSize) const;
    // Applies a parent size or pivot change since the widget was last placed.
    void SyncToParent(glm::vec2 parentSize, glm::vec2 parentPivot);
    void SyncToParent();

    // The size and pivot that children are laid out in: a widget's own rect, a root canvas's area.
    // False for objects that are neither (children then anchor to the object's origin).
    static bool FrameOf(const Transform& t, glm::vec2& size, glm::vec2& pivot);

private:
    glm::vec2 ReferencePoint(glm::vec2 parentSize, glm::vec2 parentPivot) const;
    glm::vec2 CurrentReferencePoint() const;

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    // The reference point that the local position was last placed against, and under which parent.
    glm::vec2 placedReference_{0.0f};
    Handle placedParent_;
    bool placed_ = false;
};

} // namespace engine
