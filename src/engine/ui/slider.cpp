#include "engine/ui/slider.h"

#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clamp(float v) const
{
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo; // a NaN from a bad division must not reach the bar
    v = std::clamp(v, lo, hi);
    // With whole numbers the value rounds to an integer inside the range (when the range holds one).
    if (wholeNumbers && std::ceil(lo) <= std::floor(hi))
        v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

void Slider::Set(float v, bool notify)
{
    float next = Clamp(v);
    float previous = value();
    value_ = next;
    UpdateVisuals();
    if (notify && next != previous) onValueChanged.Invoke(next);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const
{
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n)
{
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals()
{
    float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
        if (lo.x != 0.0f || hi.x != n) fill->SetAnchors({0.0f, lo.y}, {n, hi.y});
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
        if (lo.x != n || hi.x != n) handle->SetAnchors({n, lo.y}, {n, hi.y});
    }
}

void Slider::SetFromPointer(glm::vec2 pixel)
{
    // The track is the area the handle (or else the fill) moves in; without either, the slider itself.
    RectTransform* track = nullptr;
    for (RectTransform* part : {handleRect.get(), fillRect.get()})
        if (part && part->transform().parent())
            if ((track = part->transform().parent()->gameObject().GetComponent<RectTransform>())) break;
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    Rect r = track->rect();
    if (r.width() <= 0.0f) return;
    glm::mat4 inverse = glm::inverse(track->transform().localToWorldMatrix());
    glm::vec2 local(inverse * glm::vec4(pixel, 0.0f, 1.0f));
    SetNormalizedValue((local.x - r.min.x) / r.width());
}

void Slider::OnPointerDown(glm::vec2 pixel)
{
    if (IsClickable()) SetFromPointer(pixel);
}

void Slider::OnDrag(glm::vec2 pixel)
{
    if (IsClickable()) SetFromPointer(pixel);
}

} // namespace engine
