#pragma once
// What the interface draws this frame, in order, on top of the 3D scene: coloured or textured quads
// (glyphs too) and rectangles that show a camera's view (a 3D model inside the interface).
// Coordinates are window pixels with the origin at the bottom left.
#include "engine/core/ref.h"
#include "engine/render/texture.h"

#include <glm/glm.hpp>
#include <variant>
#include <vector>

namespace engine {

class Camera;

struct Quad2D
{
    glm::vec2 corners[4];                             // bottom left, bottom right, top right, top left
    glm::vec2 uvs[4]{{0, 1}, {1, 1}, {1, 0}, {0, 0}}; // texture rows run from the top
    glm::vec4 color{1.0f};
    TexturePtr texture;        // null: plain colour
    bool alphaMask = false;    // texture is an R8 coverage mask (glyphs): colour × coverage
    float cornerRadius = 0.0f; // pixels; rounds the corners of an axis-aligned quad
    // Clip rectangle (min, max) in pixels; max < min means no clipping.
    glm::vec4 clip{0.0f, 0.0f, -1.0f, -1.0f};
};

struct CameraViewport2D
{
    Ref<Camera> camera;
    glm::vec2 min{0.0f}, max{0.0f}; // pixels
};

struct DrawList2D
{
    std::vector<std::variant<Quad2D, CameraViewport2D>> items;
    void Clear() { items.clear(); }
    // The interface's list of the current frame (filled by the UI system, drawn by the renderer).
    static DrawList2D& Frame()
    {
        static DrawList2D list;
        return list;
    }
};

} // namespace engine
