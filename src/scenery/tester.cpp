/*
 * Polls input each frame; if both arrive in the same frame, the click wins.
 */
#include "scenery/tester.h"

#include "engine/input/input.h"

using namespace engine;

void Tester::Update()
{
    if (Input::GetMouseButtonDown(0)) {
        if (clickEvent) clickEvent->RaiseEvent();
    } else if (Input::GetKeyDown(Key::Space)) {
        if (levelCompleteEvent) levelCompleteEvent->RaiseEvent();
    }
}
