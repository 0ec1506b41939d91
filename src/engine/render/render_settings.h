#pragma once
// Scene-wide lighting settings. They live outside the scene, so they survive scene loads; the scene
// builder sets them.
#include <glm/glm.hpp>

namespace engine {

struct RenderSettings
{
    glm::vec3 ambientColor{0.42f, 0.45f, 0.52f}; // added to every lit surface
    float shadowStrength = 0.45f;                // opacity at the centre of a blob shadow

    static RenderSettings& Current()
    {
        static RenderSettings settings;
        return settings;
    }
};

} // namespace engine
