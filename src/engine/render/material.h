#pragma once
// How a surface looks: a colour, an optional texture, lit or unlit, opaque or transparent.
#include "engine/render/texture.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>

namespace engine {

struct Material
{
    std::string name;
    glm::vec4 color{1.0f}; // multiplies the texture and vertex colours
    TexturePtr texture;    // null: plain colour
    glm::vec2 textureScale{1.0f};
    bool lit = true;
    bool transparent = false;
    bool doubleSided = false;
    bool useVertexColors = false;
    // Alpha falls off smoothly from the centre of the mesh's uv square to nothing at its edge (a
    // soft blob), computed per pixel instead of read from a texture.
    bool radialFalloff = false;
    glm::vec4 emission{0.0f};
};

using MaterialPtr = std::shared_ptr<Material>;

// Unlit, blended and seen from both sides: particles, glows, sprites, labels and blob shadows.
inline MaterialPtr UnlitBlended(std::string name, TexturePtr texture = nullptr)
{
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->texture = std::move(texture);
    m->lit = false;
    m->transparent = true;
    m->doubleSided = true;
    return m;
}

} // namespace engine
