/*
 * Turns a press and release of button 0 into one direction event: the press stores its position,
 * the release measures the offset from it, picks an axis and raises the event through
 * TriggerSwipe.
 */
#include "scenery/swipe_input.h"

#include "engine/core/screen.h"
#include "engine/input/input.h"

#include <cmath>

using namespace engine;

namespace Brackwater {

void SwipeInput::Update()
{
    if (Input::GetMouseButtonDown(0)) {
        pressedMousePosition = Input::mousePosition();
        pressed = true;
        return;
    }
    if (!Input::GetMouseButtonUp(0) || !pressed) return;

    currentMousePosition = Input::mousePosition();
    glm::vec2 diff = currentMousePosition - pressedMousePosition;
    float dx = diff.x / static_cast<float>(Screen::width());
    float dy = diff.y / static_cast<float>(Screen::height());
    // On a 1080 x 1920 screen an offset of (100, 150) pixels gives 0.093 against 0.078, so it
    // counts as horizontal although it is longer vertically. A tie goes to vertical.
    if (std::abs(dx) > std::abs(dy)) {
        if (std::abs(diff.x) < moveThreshold) return;
        TriggerSwipe(dx < 0.0f ? SwipeDirection::Left : SwipeDirection::Right);
    } else {
        if (std::abs(diff.y) < moveThreshold) return;
        TriggerSwipe(dy < 0.0f ? SwipeDirection::Down : SwipeDirection::Up);
    }
    pressed = false;
}

void SwipeInput::TriggerSwipe(SwipeDirection swipeDirection)
{
    switch (swipeDirection) {
    case SwipeDirection::Right:
        onSwipeRight.Invoke();
        break;
    case SwipeDirection::Left:
        onSwipeLeft.Invoke();
        break;
    case SwipeDirection::Up:
        onSwipeUp.Invoke();
        break;
    case SwipeDirection::Down:
        onSwipeDown.Invoke();
        break;
    }
}

} // namespace Brackwater
