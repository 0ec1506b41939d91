#pragma once
// A value between minValue and maxValue shown by a fill rect (and optionally a handle); a finger
// pressed or dragged on it sets the value from its position along the slider, left to right.
#include "engine/events/engine_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

class Slider : public ComponentOf<Slider, Selectable>
{
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;   // its anchors span 0..normalizedValue of its parent
    Ref<RectTransform> handleRect; // its anchors sit at normalizedValue of its parent
    EngineEvent<float> onValueChanged;

    float value() const { return Clamp(value_); }
    // Clamped to the range (rounded with wholeNumbers); onValueChanged runs when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue; 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    // Moves the fill and handle rects to the current value (the layout pass calls it every frame).
    void UpdateVisuals();

    void VisitRefs(RefVisitor& v) override
    {
        Selectable::VisitRefs(v);
        v(fillRect);
        v(handleRect);
        v(onValueChanged);
    }
    void OnPointerDown(glm::vec2 pixel) override;
    void OnDrag(glm::vec2 pixel) override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(glm::vec2 pixel);
    float value_ = 0.0f;
};

} // namespace engine
