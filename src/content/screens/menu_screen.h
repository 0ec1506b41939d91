#pragma once
// The menu: the level's invitation to play with a drag hint, the coin counter, the shop, the two
// boosts paid with a video, and settings. Its buttons sit where a touch's ray meets the playfield
// outside the area that starts play (or meets nothing), so pressing them never starts the level.
#include "content/screens/screen_kit.h"

class MenuScreen
{
public:
    static engine::CanvasGroup& Build(ScreenContext& context);
};
