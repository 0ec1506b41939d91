#pragma once
// The won level: the title, the reward box, the multiplier bar with its swinging needle, the
// double-reward button showing the multiplied amount, and the next button whose caption fades in
// after a pause. It also carries the coin burst that flies the reward into the counter.
#include "content/screens/screen_kit.h"
#include "enemies/game_event.h"

class LevelCompleteScreen
{
public:
    static constexpr float kBarWidth = 560.0f; // the needle swings over ±kSwing in it
    static constexpr float kBarHeight = 90.0f;
    static constexpr float kNeedleStartX = -250.0f;
    static constexpr float kSweepSeconds = 1.0f;

    struct Parts
    {
        engine::CanvasGroup* panel = nullptr;
        GameEventPtr moneyEvent; // raised when the burst's coins arrive
    };
    static Parts Build(ScreenContext& context);
};
