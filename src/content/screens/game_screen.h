#pragma once
// The screen over play: the level caption, the progress bar towards the castle and the coins.
#include "content/screens/screen_kit.h"

class GameScreen
{
public:
    static engine::CanvasGroup& Build(ScreenContext& context);
};
