#pragma once
// World positions of units for the per-frame target searches. Thousands of soldiers each look at
// every enemy in range, and enemies at the soldiers near them, every frame; working out each
// position through its chain of parents every time would cost more than the searches themselves.
// Units hang below a few containers ("Soldiers Parent", the enemy groups) that never move during
// play, so the containers' matrices are worked out once per frame and physics step, and a unit's
// position is that matrix times its local position: exactly what Transform::position() gives.
#include "engine/core/transform.h"

#include <glm/glm.hpp>

class UnitPositions
{
public:
    static glm::vec3 Of(const engine::Transform& transform);
    // Drops the cached container matrices (a container was moved by code within a frame).
    static void Forget();
};
