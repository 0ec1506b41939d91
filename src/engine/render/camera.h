#pragma once
// A perspective camera. It sits on a scene object whose transform gives its pose; +Z is forward.
#include "engine/core/component.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

struct Ray
{
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public ComponentOf<Camera>
{
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.53f, 0.75f, 0.93f, 1.0f};
    int depth = 0;                      // cameras draw in increasing depth
    uint32_t cullingMask = 0xFFFFFFFFu; // bit n set: objects on layer n are drawn

    // The camera drawing the scene (the first enabled one with the lowest depth).
    static Camera* main();

    float aspect() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    // A ray from the camera through a screen point (pixels, origin bottom left).
    Ray ScreenPointToRay(glm::vec2 pixel) const;
    // World point to screen pixels (origin bottom left) and depth along the view; z < 0 behind.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
};

} // namespace engine
