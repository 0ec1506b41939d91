#pragma once
// A textured quad in the world: it lies in its transform's XY plane, centred on the object, seen from
// both sides, unlit and alpha blended.
#include "engine/core/component.h"
#include "engine/render/texture.h"

#include <glm/glm.hpp>

namespace engine {

class SpriteRenderer : public ComponentOf<SpriteRenderer>
{
public:
    TexturePtr sprite;          // null: a plain coloured quad
    glm::vec4 color{1.0f};      // multiplies the texture
    glm::vec2 size{1.0f, 1.0f}; // world units, before the transform's scale
    bool flipX = false;
    bool flipY = false;
};

} // namespace engine
