#pragma once
// Per-layer bounding-volume trees of every collider in a world, for rays and sphere overlaps. Keeping
// one tree per layer lets a query with a narrow mask (a soldier looking for enemies, a ray against
// the sand walls) skip the crowd entirely. Internal to src/engine/physics.
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <vector>

namespace engine {

struct ColliderRecord;

class QueryIndex
{
public:
    QueryIndex() = default;
    QueryIndex(const QueryIndex&) = delete;
    QueryIndex& operator=(const QueryIndex&) = delete;

    // Puts the record in the tree of its layer at its current world pose, or moves it there.
    void Place(ColliderRecord& rec);
    // The collider's body moved: its box is brought up to date when a query next looks at its layer,
    // so layers nobody queries (the soldiers' trigger spheres) cost nothing per step.
    void MarkMoved(ColliderRecord& rec);
    void Remove(ColliderRecord& rec);

    bool Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, RaycastHit& hit);
    int OverlapSphere(glm::vec3 centre, float radius, int layerMask, QueryTriggerInteraction triggers,
                      std::vector<Collider*>& results);

private:
    void Refresh(int layerMask);
    void Unmark(ColliderRecord& rec);

    btDbvt trees_[LayerMask::kLayerCount];
    btAlignedObjectArray<const btDbvtNode*> stack_;
    std::vector<ColliderRecord*> candidates_;
    std::vector<ColliderRecord*> moved_[LayerMask::kLayerCount];
    // Leaves inserted since a tree was last rebuilt: trees filled in spatial order (a crowd made row
    // by row) come out lopsided until rebuilt.
    int insertsSinceRebuild_[LayerMask::kLayerCount] = {};
    // Leaves inserted, removed or moved since the tree was last tidied by a query.
    bool changed_[LayerMask::kLayerCount] = {};
};

} // namespace engine
