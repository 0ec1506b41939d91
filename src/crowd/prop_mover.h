#pragma once
// Carries a prop (a gate, a saw, a grinder) back and forth between where it starts and a point
// `offset` away from there, easing in and out at both ends. `speed` is in trips per second: 0.5
// goes one way in two seconds. Lowering the speed on the way slows the prop where it is, without a
// jump, which is what a gate does when the crowd touches it.
#include "engine/core/component.h"

#include <glm/glm.hpp>

class PropMover : public engine::ComponentOf<PropMover>
{
public:
    glm::vec3 offset{4.0f, 0.0f, 0.0f}; // far end of the path, local units from the start
    float speed = 0.5f;                 // trips per second
    float phase = 0.0f;                 // trips made so far; 0..1 is the first way out

    void Start() override;
    void Update() override;

    // Position along the path, 0 at the start and 1 at the far end, for a given phase.
    static float PathFraction(float phase);

private:
    glm::vec3 start_{0.0f};
};
