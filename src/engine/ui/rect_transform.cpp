/*
 * Places a widget relative to its parent's size and pivot, which FrameOf supplies. The Transform's
 * local position is the only stored position; the offset from the anchors is read by subtracting a
 * remembered reference point. SyncToParent must therefore run after a parent resize, to move the
 * position and that reference together. Setters that alter anchors or pivot go through
 * SetAnchoredPosition, which syncs before it writes.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

#include <algorithm>

namespace engine {

namespace {
Handle ParentHandle(const Transform& t) { return t.parent() ? t.parent()->handle() : Handle{}; }
} // namespace

bool RectTransform::FrameOf(const Transform& t, glm::vec2& size, glm::vec2& pivot)
{
    GameObject& go = t.gameObject();
    if (auto* rt = go.GetComponent<RectTransform>()) {
        size = rt->size();
        pivot = rt->pivot();
        return true;
    }
    if (auto* canvas = go.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        size = canvas->size();
        pivot = glm::vec2(0.5f);
        return true;
    }
    size = glm::vec2(0.0f);
    pivot = glm::vec2(0.0f);
    return false;
}

glm::vec2 RectTransform::SizeIn(glm::vec2 parentSize) const
{
    // With anchors 0 and 1, a parent 800 wide and a sizeDelta of -20 give 780; equal anchors give
    // sizeDelta alone.
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta;
}

glm::vec2 RectTransform::size() const
{
    // A root canvas's own rect is the canvas area, whatever its fields say.
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) return canvas->size();
    glm::vec2 parentSize(0.0f), parentPivot(0.0f);
    // FrameOf asks the parent widget for its size, so this climbs until a root canvas or an object
    // that is neither. Without a parent the size is sizeDelta.
    if (Transform* p = transform().parent()) FrameOf(*p, parentSize, parentPivot);
    return SizeIn(parentSize);
}

Rect RectTransform::rect() const
{
    glm::vec2 s = size();
    Rect r;
    // The pivot sits at local zero: size (100, 40) with pivot (0.5, 0) spans (-50, 0) to (50, 40).
    r.min = -pivot_ * s;
    r.max = r.min + s;
    return r;
}

glm::vec2 RectTransform::ReferencePoint(glm::vec2 parentSize, glm::vec2 parentPivot) const
{
    // In the parent's local space, whose origin is the parent's pivot.
    glm::vec2 parentMin = -parentPivot * parentSize;
    // For a parent 200 wide with pivot 0.5, anchors 0 and 1 and an own pivot of 0.25 give -100 +
    // 200 × 0.25 = -50.
    return parentMin + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

glm::vec2 RectTransform::CurrentReferencePoint() const
{
    glm::vec2 parentSize(0.0f), parentPivot(0.0f);
    if (Transform* p = transform().parent()) FrameOf(*p, parentSize, parentPivot);
    return ReferencePoint(parentSize, parentPivot);
}

void RectTransform::SyncToParent(glm::vec2 parentSize, glm::vec2 parentPivot)
{
    glm::vec2 ref = ReferencePoint(parentSize, parentPivot);
    Handle parent = ParentHandle(transform());
    if (!placed_ || !(parent == placedParent_)) {
        // First placement, or a new parent: the local position as it stands is the truth.
        placed_ = true;
        placedParent_ = parent;
        placedReference_ = ref;
        return;
    }
    if (ref == placedReference_) return;
    glm::vec3 p = transform().localPosition();
    // Adding the difference keeps moves made directly on the Transform: when the reference goes
    // from 100 to 150, x goes from 110 to 160 and the offset stays 10.
    p.x += ref.x - placedReference_.x;
    p.y += ref.y - placedReference_.y;
    transform().SetLocalPosition(p);
    placedReference_ = ref;
}

void RectTransform::SyncToParent()
{
    glm::vec2 parentSize(0.0f), parentPivot(0.0f);
    if (Transform* p = transform().parent()) FrameOf(*p, parentSize, parentPivot);
    SyncToParent(parentSize, parentPivot);
}

glm::vec2 RectTransform::anchoredPosition() const
{
    glm::vec3 p = transform().localPosition();
    bool current = placed_ && ParentHandle(transform()) == placedParent_;
    // Until the next sync the local position still belongs to the old reference; measuring it
    // against a resized parent would report a false offset.
    glm::vec2 ref = current ? placedReference_ : CurrentReferencePoint();
    return glm::vec2(p.x, p.y) - ref;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position)
{
    // Records the present parent and reference point, which the lines below build on; any shift it
    // makes to x and y is overwritten.
    SyncToParent();
    glm::vec3 p = transform().localPosition();
    p.x = placedReference_.x + position.x;
    p.y = placedReference_.y + position.y;
    transform().SetLocalPosition(p);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max)
{
    // Must be read before the anchors change, because an unplaced widget computes its reference
    // from them.
    glm::vec2 kept = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(kept);
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) { SetAnchors(anchor, anchorMax_); }
void RectTransform::SetAnchorMax(glm::vec2 anchor) { SetAnchors(anchorMin_, anchor); }

void RectTransform::SetPivot(glm::vec2 pivot)
{
    glm::vec2 kept = anchoredPosition();
    pivot_ = pivot;
    SetAnchoredPosition(kept);
}

void RectTransform::Stretch()
{
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    pivot_ = glm::vec2(0.5f);
    sizeDelta = glm::vec2(0.0f);
    SetAnchoredPosition(glm::vec2(0.0f));
}

void RectTransform::GetWorldCorners(glm::vec2 (&corners)[4]) const
{
    Rect r = rect();
    glm::mat4 m = transform().localToWorldMatrix();
    const glm::vec2 local[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    for (int i = 0; i < 4; ++i) corners[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
}

Rect RectTransform::worldRect() const
{
    glm::vec2 c[4];
    GetWorldCorners(c);
    // Starts from a real corner, since a zero rect would pull the window's origin into the bounds.
    Rect r{c[0], c[0]};
    for (const glm::vec2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 pixel) const
{
    // Testing in local space stays exact for a rotated widget, whose worldRect is larger than the
    // widget itself.
    glm::mat4 inverse = glm::inverse(transform().localToWorldMatrix());
    glm::vec2 local(inverse * glm::vec4(pixel, 0.0f, 1.0f));
    return rect().Contains(local);
}

} // namespace engine
