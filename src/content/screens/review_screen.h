#pragma once
// The review prompt: five stars, rate and close.
#include "content/screens/screen_kit.h"

class ReviewScreen
{
public:
    static engine::CanvasGroup& Build(ScreenContext& context);
};
