#pragma once
// A directional light: it shines along its transform's forward axis (+Z). The renderer uses the first
// active, enabled one; lit materials receive its colour × intensity by the cosine of the angle, plus
// the ambient colour of RenderSettings.
#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace engine {

class Light : public ComponentOf<Light>
{
public:
    glm::vec3 color{1.0f, 0.97f, 0.92f};
    float intensity = 1.0f;

    // The light the scene is drawn with: the first enabled one on an active object; null when none.
    static Light* main();
    // World direction the light travels in (unit length).
    glm::vec3 direction() const;
};

} // namespace engine
