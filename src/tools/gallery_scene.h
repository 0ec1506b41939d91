#pragma once
// A scene for looking at the game's authored content (`sandmarch --scene gallery`): pages shown in
// turn every few seconds (or on a click or the space key): the nine soldiers on podiums, the enemy
// looks, a crowd, enemies and a boss at the distance the game's camera sees them, the interface art
// on a canvas, and the effects.
#include "engine/core/scene.h"

class GalleryScene
{
public:
    static constexpr float kPageSeconds = 4.0f;
    static void Build(engine::Scene& scene);
};
