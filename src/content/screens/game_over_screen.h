#pragma once
// The failed level: its title, skipping the level for a video, and a retry.
#include "content/screens/screen_kit.h"

class GameOverScreen
{
public:
    static engine::CanvasGroup& Build(ScreenContext& context);
};
