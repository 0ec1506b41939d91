#include "scenery/joystick_input.h"

#include "engine/input/input.h"

using namespace engine;

namespace Brackwater {

void JoystickInput::OnMousePressed()
{
    onMousePressed.Invoke();
    pressedPosition = Input::mousePosition();
    // A new gesture starts from rest: the first held frame must not report the last gesture's pull.
    mouseDragVector = glm::vec3(0.0f);
}

void JoystickInput::OnMouseDragged()
{
    BrackCharacterInput::OnMouseDragged();
    currentPosition = Input::mousePosition();
    glm::vec2 delta = currentPosition - pressedPosition;
    mouseDragVector = glm::vec3(delta.x, delta.y, delta.y);
}

void JoystickInput::OnMouseReleased() { onMouseReleased.Invoke(); }

} // namespace Brackwater
