#pragma once
// A scene for looking at the renderer: lit primitives with blob shadows, a crowd of instanced
// figures, particles, a sprite, a 3D label and a few interface widgets, one of which shows a turning
// model through a second camera. `sandmarch --scene demo` starts it; the render tests check its
// pixels, so the positions and colours they look at are named here.
#include "engine/core/scene.h"

#include <glm/glm.hpp>

class DemoScene
{
public:
    struct Settings
    {
        int figureCount = 240;
        bool particles = true;
        bool interface = true;
    };

    static constexpr glm::vec3 kCameraPosition{0.0f, 6.0f, -10.0f};
    static constexpr glm::vec3 kCameraTarget{0.0f, 1.0f, 6.0f};
    static constexpr glm::vec4 kSkyColor{0.53f, 0.75f, 0.93f, 1.0f};
    static constexpr glm::vec3 kLightDirection{0.35f, -0.8f, 0.5f}; // normalised when used
    static constexpr glm::vec3 kLightColor{1.0f, 0.97f, 0.92f};
    static constexpr glm::vec3 kAmbientColor{0.38f, 0.40f, 0.46f};

    static constexpr glm::vec3 kGroundCenter{0.0f, 0.0f, 10.0f};
    static constexpr glm::vec2 kGroundSize{30.0f, 60.0f};
    static constexpr glm::vec4 kGroundColor{0.86f, 0.74f, 0.52f, 1.0f};

    static constexpr glm::vec3 kCubeCenter{2.2f, 0.75f, 1.5f}; // on the right (+X)
    static constexpr float kCubeSize = 1.5f;
    static constexpr glm::vec4 kCubeColor{0.9f, 0.15f, 0.12f, 1.0f};

    static constexpr glm::vec3 kSphereCenter{-2.2f, 0.8f, 1.5f}; // on the left
    static constexpr float kSphereRadius = 0.8f;
    static constexpr glm::vec4 kSphereColor{0.15f, 0.3f, 0.9f, 1.0f};

    // Layer of the turning model that only the interface's camera sees.
    static constexpr int kShowcaseLayer = 8;

    static void Build(engine::Scene& scene, const Settings& settings);
    static void Build(engine::Scene& scene) { Build(scene, Settings{}); }
};
