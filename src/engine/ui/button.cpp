/*
 * Pointer clicks and presses from code share one path, which runs the onClick handlers only while
 * the button is clickable.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::OnPointerClick() { Press(); }

bool Button::Press()
{
    if (!IsClickable()) return false;
    onClick.Invoke();
    return true;
}

} // namespace engine
