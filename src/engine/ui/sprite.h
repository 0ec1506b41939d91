#pragma once
// A picture for interface images: a texture, or a region of one (an atlas cell). Shared and immutable
// once made, so images and their clones can point at the same sprite.
#include "engine/render/texture.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

struct Sprite
{
    std::string name;
    TexturePtr texture;
    // Region in texels, rows counted from the top as the texture stores them; a zero size means the
    // whole texture.
    glm::ivec2 offset{0};
    glm::ivec2 size{0};

    // Texture coordinates of the region's top left and bottom right.
    glm::vec2 uvMin() const;
    glm::vec2 uvMax() const;
    // Width / height of the region; 1 when unknown.
    float aspect() const;
};

using SpritePtr = std::shared_ptr<const Sprite>;

inline glm::vec2 Sprite::uvMin() const
{
    if (!texture || texture->width <= 0 || texture->height <= 0 || size.x <= 0 || size.y <= 0)
        return {0.0f, 0.0f};
    return {static_cast<float>(offset.x) / static_cast<float>(texture->width),
            static_cast<float>(offset.y) / static_cast<float>(texture->height)};
}

inline glm::vec2 Sprite::uvMax() const
{
    if (!texture || texture->width <= 0 || texture->height <= 0 || size.x <= 0 || size.y <= 0)
        return {1.0f, 1.0f};
    return {static_cast<float>(offset.x + size.x) / static_cast<float>(texture->width),
            static_cast<float>(offset.y + size.y) / static_cast<float>(texture->height)};
}

inline float Sprite::aspect() const
{
    glm::ivec2 s = size;
    if ((s.x <= 0 || s.y <= 0) && texture) s = {texture->width, texture->height};
    return s.x > 0 && s.y > 0 ? static_cast<float>(s.x) / static_cast<float>(s.y) : 1.0f;
}

} // namespace engine
