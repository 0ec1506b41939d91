#pragma once
// Spins a prop (a saw blade, a windmill, a coin) by a fixed Euler-angle increment every physics step,
// so its speed does not depend on the frame rate.
#include "engine/core/component.h"
#include "engine/core/transform.h"

#include <glm/glm.hpp>

class PropRotator : public engine::ComponentOf<PropRotator>
{
public:
    glm::vec3 rotation{0.0f};                  // degrees per physics step
    engine::Space space = engine::Space::Self; // axes the increment is measured in

    void FixedUpdate() override;
};
