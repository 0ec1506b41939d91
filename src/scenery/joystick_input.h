#pragma once
// A virtual joystick anchored where the finger went down: every held frame reports how far the finger
// has moved from there, in pixels. The vertical distance feeds both y and z, so a layout can drive a
// character on the ground plane (z) or on a wall (y) with the same vector.
#include "scenery/brack_character_input.h"

#include <glm/glm.hpp>

namespace Brackwater {

class JoystickInput : public engine::ComponentOf<JoystickInput, BrackCharacterInput>
{
public:
    glm::vec2 pressedPosition{0.0f}; // pixels, origin bottom left
    glm::vec2 currentPosition{0.0f}; // pixels, origin bottom left

    void OnMousePressed() override;
    // Reports the vector of the previous held frame (zero on the first one), then measures anew, so
    // the report trails the finger by one frame.
    void OnMouseDragged() override;
    void OnMouseReleased() override;
};

} // namespace Brackwater
