#pragma once
// A developer hook: a click (or first touch) raises clickEvent, the space key raises
// levelCompleteEvent, so the responses wired to those events can be tried without playing.
#include "enemies/game_event.h"
#include "engine/core/component.h"

class Tester : public engine::ComponentOf<Tester>
{
public:
    GameEventPtr levelCompleteEvent;
    GameEventPtr clickEvent;

    void Update() override;
};
