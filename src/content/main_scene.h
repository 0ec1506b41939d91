#pragma once
// Scene 0, the game itself: the camera that digs and follows the crowd, the light, the level
// manager with the level layouts and character looks, the sand terrain, the advert manager, the
// sound effects with their listeners, and the interface canvas with its eight screens. Every
// button's scene object is named after the handler it calls, so scripted runs can press it by name.
#include "engine/core/log.h"
#include "engine/core/scene.h"

#include <glm/glm.hpp>

class MainScene
{
public:
    // Where the camera starts: behind and above the crowd, looking down the course. The camera
    // controller only moves it; the rotation stays this one.
    static constexpr glm::vec3 kCameraPosition{0.0f, 19.5f, -17.0f};
    static constexpr glm::vec3 kCameraEuler{50.0f, 0.0f, 0.0f}; // degrees: pitched down
    static constexpr float kCameraFieldOfView = 60.0f;
    static constexpr glm::vec4 kSkyColor{0.55f, 0.78f, 0.95f, 1.0f};
    static constexpr glm::vec3 kLightEuler{50.0f, -30.0f, 0.0f};

    // The playfield the dig ray meets: a thin slab on the terrain layer whose top is the sand
    // surface, wide enough for every course and long enough for the stairs.
    static constexpr glm::vec3 kPlayfieldCenter{0.0f, 0.05f, 90.0f};
    static constexpr glm::vec3 kPlayfieldSize{12.0f, 0.1f, 220.0f};
    static constexpr int kDigRadius = 2; // tiles

    static constexpr engine::LogChannel kLogChannel = engine::LogChannel::Scene;

    // Starts what Build needs and can be made apart from any scene (the font's atlas, the sound
    // effects, the level files read and parsed) on worker threads, so a start makes it while it
    // opens its window.
    static void PrepareInBackground();
    static void Build(engine::Scene& scene);
};
