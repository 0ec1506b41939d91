#pragma once
// The screen over play: the level caption, the progress bar towards the castle, the coins, and the
// boss's health bar floating over the boss, the crowd's size over the crowd, and
// the drag hint when the player seems stuck.
#include "content/screens/screen_kit.h"

class WorldAnchoredBar;

class GameScreen
{
public:
    static engine::CanvasGroup& Build(ScreenContext& context);

private:
    static WorldAnchoredBar& BossBar(ScreenContext& context, engine::Transform& panel);
    static void CrowdCount(ScreenContext& context, engine::Transform& panel);
    static void DigAgainHint(ScreenContext& context, engine::Transform& panel);
};
