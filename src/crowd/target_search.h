#pragma once
// The units' search for the nearest opponent: every collider on the mask's layers that touches the
// sphere, then the one whose transform is nearest to the centre. "Nearest" means the smallest
// distance below 50000, compared strictly, so a tie keeps the collider the physics reports first
// (the older one). The physics keeps one tree per layer, so a soldier's search for enemies never
// walks the crowd, and the search reuses one list, so thousands of searches per frame allocate
// nothing.
#include <glm/glm.hpp>

namespace engine {
class Transform;
}

class TargetSearch
{
public:
    static constexpr float kNoTarget = 50000.0f;

    // Null when nothing is found; `candidates` receives how many colliders touched the sphere.
    static engine::Transform* Nearest(glm::vec3 centre, float radius, int layerMask, int& candidates);
};
