#pragma once
// Four-way swipes of the primary pointer. The axis is chosen on fractions of the screen, the minimum
// length in pixels: on a portrait screen a diagonal of equal pixel length counts as horizontal.
// A release too short to count keeps the gesture open; the next press starts a new one.
#include "engine/core/component.h"
#include "engine/events/engine_event.h"

#include <glm/glm.hpp>

namespace Brackwater {

enum class SwipeDirection
{
    Right = 0,
    Left = 1,
    Up = 2,
    Down = 3,
};

class SwipeInput : public engine::ComponentOf<SwipeInput>
{
public:
    bool pressed = false;
    float moveThreshold = 0.0f;           // pixels along the chosen axis
    glm::vec2 pressedMousePosition{0.0f}; // pixels, origin bottom left
    glm::vec2 currentMousePosition{0.0f}; // pixels, origin bottom left
    engine::EngineEvent<> onSwipeRight;
    engine::EngineEvent<> onSwipeDown;
    engine::EngineEvent<> onSwipeLeft;
    engine::EngineEvent<> onSwipeUp;

    void Update() override;
    void VisitRefs(engine::RefVisitor& visitor) override
    {
        visitor(onSwipeRight);
        visitor(onSwipeDown);
        visitor(onSwipeLeft);
        visitor(onSwipeUp);
    }

    // Raises the event of that direction; any other value does nothing.
    void TriggerSwipe(SwipeDirection swipeDirection);
};

} // namespace Brackwater
