#pragma once
// The pause over play, opened by Esc: a dimmed screen saying the game is paused and how to go on.
// Built last so it covers every other panel; the BackKey that opens it sits on its object.
#include "content/screens/screen_kit.h"

class PauseScreen
{
public:
    static engine::CanvasGroup& Build(ScreenContext& context);
};
