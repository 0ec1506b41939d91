/*
 * Polls the primary pointer each frame and raises at most one notification, through virtual
 * methods a subclass can replace.
 */
#include "scenery/brack_character_input.h"

#include "engine/input/input.h"

using namespace engine;

namespace Brackwater {

void BrackCharacterInput::Update()
{
    // Press is tested before hold, so a press frame does not also report a drag.
    if (Input::GetMouseButtonDown(0))
        OnMousePressed();
    else if (Input::GetMouseButton(0))
        OnMouseDragged();
    else if (Input::GetMouseButtonUp(0))
        OnMouseReleased();
}

void BrackCharacterInput::OnMousePressed() { onMousePressed.Invoke(); }

void BrackCharacterInput::OnMouseDragged() { onMouseDragged.Invoke(mouseDragVector); }

void BrackCharacterInput::OnMouseReleased() { onMouseReleased.Invoke(); }

} // namespace Brackwater
