#pragma once
// The key room: nine closed chests, three keys, the best prize on show, the room's coin counter,
// and the end-of-round popup offering more keys for a video or "no thanks".
#include "content/screens/screen_kit.h"
#include "enemies/game_event.h"

class KeyRoomScreen
{
public:
    static constexpr int kChests = 9;
    static constexpr int kKeys = 3;

    struct Parts
    {
        engine::CanvasGroup* panel = nullptr;
        GameEventPtr checkPickEvent;
    };
    static Parts Build(ScreenContext& context);
};
