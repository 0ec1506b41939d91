#pragma once
// A 3D label: text in the interface font laid out in its transform's XY plane (reading along +X,
// seen from −Z like a sprite), unlit, alpha blended, readable from both sides.
#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/ui/font.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

class TextMesh : public ComponentOf<TextMesh>
{
public:
    std::string text; // UTF-8; newlines start new lines
    glm::vec4 color{1.0f};
    float size = 1.0f;                            // em height in world units, before the transform's scale
    TextAnchor anchor = TextAnchor::MiddleCenter; // which point of the text sits at the object

    // Glyph quads in local units, rebuilt when text, size or anchor changed; null while the text is
    // empty or the font is missing.
    const MeshPtr& mesh() const;

private:
    mutable MeshPtr mesh_;
    mutable std::string builtText_;
    mutable float builtSize_ = 0.0f;
    mutable TextAnchor builtAnchor_ = TextAnchor::MiddleCenter;
};

} // namespace engine
