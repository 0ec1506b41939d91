/*
 * Collects the colliders that touch a sphere, then scans them once for the nearest unit position.
 */
#include "crowd/target_search.h"

#include "crowd/unit_positions.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

#include <vector>

engine::Transform* TargetSearch::Nearest(glm::vec3 centre, float radius, int layerMask, int& candidates)
{
    // The searches run one after another on the main thread.
    static std::vector<engine::Collider*> found;
    candidates = engine::Physics::OverlapSphereNonAlloc(centre, radius, found, layerMask);
    engine::Transform* best = nullptr;
    float bestDistance = kNoTarget;
    for (engine::Collider* c : found) {
        engine::Transform& t = c->transform();
        // Touching the sphere is enough to be a candidate, so the winner's own position can lie
        // farther away than the radius.
        float d = glm::distance(centre, UnitPositions::Of(t));
        if (d < bestDistance) {
            bestDistance = d;
            best = &t;
        }
    }
    return best;
}
