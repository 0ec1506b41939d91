#include "engine/physics/internal/query_index.h"

#include "engine/physics/internal/physics_records.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {

btDbvtVolume Volume(const ColliderRecord& rec)
{
    glm::vec3 lo, hi;
    ShapeBounds(rec.query, rec.world, lo, hi);
    return btDbvtVolume::FromMM(btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z));
}

struct Collect : btDbvt::ICollide
{
    std::vector<ColliderRecord*>* out;
    void Process(const btDbvtNode* leaf) override
    {
        out->push_back(static_cast<ColliderRecord*>(leaf->data));
    }
};

// Loose fit: a leaf is re-inserted only when its collider leaves this margin. Colliders of bodies get
// a wide one: a unit walking 0.1 units a step would otherwise be re-inserted after every step, and
// with thousands of them that, not the searches, was the cost of looking for soldiers.
float Margin(const ColliderRecord& rec) { return rec.body ? 0.5f : 0.1f; }

// Whether a query may report this collider now.
bool Reportable(const ColliderRecord& rec, QueryTriggerInteraction triggers)
{
    if (triggers == QueryTriggerInteraction::Ignore && rec.isTrigger) return false;
    // Destroying an object marks every component below it, so the collider's own flag is enough.
    return rec.collider && !rec.collider->destroyPending();
}

} // namespace

void QueryIndex::Place(ColliderRecord& rec)
{
    Unmark(rec);
    btDbvtVolume volume = Volume(rec);
    if (rec.leaf && rec.leafLayer == rec.layer) {
        if (trees_[rec.leafLayer].update(rec.leaf, volume, Margin(rec))) changed_[rec.leafLayer] = true;
        return;
    }
    Remove(rec);
    volume.Expand(btVector3(Margin(rec), Margin(rec), Margin(rec)));
    rec.leafLayer = rec.layer;
    rec.leaf = trees_[rec.layer].insert(volume, &rec);
    ++insertsSinceRebuild_[rec.layer];
    changed_[rec.layer] = true;
}

void QueryIndex::MarkMoved(ColliderRecord& rec)
{
    if (rec.dirtySlot >= 0 || !rec.leaf) return;
    auto& list = moved_[rec.leafLayer];
    rec.dirtySlot = static_cast<int>(list.size());
    list.push_back(&rec);
}

void QueryIndex::Unmark(ColliderRecord& rec)
{
    if (rec.dirtySlot < 0) return;
    auto& list = moved_[rec.leafLayer];
    auto slot = static_cast<size_t>(rec.dirtySlot);
    list[slot] = list.back();
    list[slot]->dirtySlot = rec.dirtySlot;
    list.pop_back();
    rec.dirtySlot = -1;
}

void QueryIndex::Refresh(int layerMask)
{
    for (uint32_t bits = static_cast<uint32_t>(layerMask); bits; bits &= bits - 1) {
        int layer = std::countr_zero(bits);
        btDbvt& tree = trees_[layer];
        auto& list = moved_[layer];
        // A tree nothing touched since it was last tidied is left as it is: thousands of searches a
        // frame look at the same few enemies.
        if (!changed_[layer] && list.empty()) continue;
        changed_[layer] = false;
        if (insertsSinceRebuild_[layer] > std::max(32, tree.m_leaves / 4)) {
            tree.optimizeTopDown();
            insertsSinceRebuild_[layer] = 0;
        } else if (tree.m_root) {
            tree.optimizeIncremental(1);
        }
        for (ColliderRecord* rec : list) {
            rec->dirtySlot = -1;
            if (rec->body && rec->body->body) {
                btQuaternion q = rec->body->body->getWorldTransform().getRotation();
                const btVector3& o = rec->body->body->getWorldTransform().getOrigin();
                Pose bodyWorld{{o.x(), o.y(), o.z()}, glm::quat(q.w(), q.x(), q.y(), q.z())};
                rec->world = bodyWorld * rec->bodyToCollider;
            }
            btDbvtVolume volume = Volume(*rec);
            trees_[rec->leafLayer].update(rec->leaf, volume, Margin(*rec));
        }
        list.clear();
    }
}

void QueryIndex::Remove(ColliderRecord& rec)
{
    Unmark(rec);
    if (!rec.leaf) return;
    changed_[rec.leafLayer] = true;
    trees_[rec.leafLayer].remove(rec.leaf);
    rec.leaf = nullptr;
    rec.leafLayer = -1;
}

bool QueryIndex::Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers, RaycastHit& hit)
{
    float len = glm::length(dir);
    if (!(len > 1e-12f) || !(maxDistance >= 0.0f) || std::isnan(maxDistance)) return false;
    dir /= len;
    // Far enough for any course, near enough for single-precision tree tests.
    maxDistance = std::min(maxDistance, 1e5f);
    glm::vec3 end = origin + dir * maxDistance;

    btVector3 from(origin.x, origin.y, origin.z), to(end.x, end.y, end.z);
    btVector3 rayDir(dir.x, dir.y, dir.z);
    btVector3 inverse(rayDir[0] == 0.0f ? BT_LARGE_FLOAT : 1.0f / rayDir[0],
                      rayDir[1] == 0.0f ? BT_LARGE_FLOAT : 1.0f / rayDir[1],
                      rayDir[2] == 0.0f ? BT_LARGE_FLOAT : 1.0f / rayDir[2]);
    unsigned signs[3] = {inverse[0] < 0.0f, inverse[1] < 0.0f, inverse[2] < 0.0f};
    btVector3 zero(0, 0, 0);

    Refresh(layerMask);
    candidates_.clear();
    Collect collect;
    collect.out = &candidates_;
    for (uint32_t bits = static_cast<uint32_t>(layerMask); bits; bits &= bits - 1) {
        const btDbvt& tree = trees_[std::countr_zero(bits)];
        if (tree.m_root)
            tree.rayTestInternal(tree.m_root, from, to, inverse, signs, maxDistance, zero, zero, stack_,
                                 collect);
    }

    ColliderRecord* best = nullptr;
    float bestDistance = maxDistance;
    glm::vec3 bestNormal(0.0f);
    int bestTriangle = -1;
    for (ColliderRecord* rec : candidates_) {
        if (!Reportable(*rec, triggers)) continue;
        float d;
        glm::vec3 n;
        int triangle = -1;
        if (!RayShape(rec->query, rec->world, origin, dir, bestDistance, d, n, triangle)) continue;
        // Equal distances go to the older collider, so the answer does not depend on tree layout.
        if (best && (d > bestDistance || (d == bestDistance && rec->serial > best->serial))) continue;
        best = rec;
        bestDistance = d;
        bestNormal = n;
        bestTriangle = triangle;
    }
    if (!best) return false;
    hit.point = origin + dir * bestDistance;
    hit.normal = bestNormal;
    hit.distance = bestDistance;
    hit.collider = best->collider;
    hit.transform = &best->collider->transform();
    hit.rigidbody = best->body ? best->body->rigidbody : nullptr;
    hit.triangleIndex = bestTriangle;
    return true;
}

int QueryIndex::OverlapSphere(glm::vec3 centre, float radius, int layerMask, QueryTriggerInteraction triggers,
                              std::vector<Collider*>& results)
{
    results.clear();
    if (!(radius >= 0.0f)) return 0;
    Refresh(layerMask);
    candidates_.clear();
    Collect collect;
    collect.out = &candidates_;
    btDbvtVolume volume = btDbvtVolume::FromCR(btVector3(centre.x, centre.y, centre.z), radius);
    for (uint32_t bits = static_cast<uint32_t>(layerMask); bits; bits &= bits - 1) {
        const btDbvt& tree = trees_[std::countr_zero(bits)];
        if (tree.m_root) tree.collideTV(tree.m_root, volume, collect);
    }
    // The leaf boxes hold their colliders: a box wholly inside the sphere needs no exact test, one
    // wholly outside none either. Large searches (50 units for enemies) mostly take the first way.
    btVector3 c(centre.x, centre.y, centre.z);
    float r2 = radius * radius;
    size_t kept = 0;
    for (ColliderRecord* rec : candidates_) {
        if (!Reportable(*rec, triggers)) continue;
        const btDbvtVolume& box = rec->leaf->volume;
        btVector3 near = c;
        near.setMax(box.Mins());
        near.setMin(box.Maxs());
        if ((near - c).length2() > r2) continue;
        btVector3 far((c.x() < box.Center().x() ? box.Maxs() : box.Mins()).x(),
                      (c.y() < box.Center().y() ? box.Maxs() : box.Mins()).y(),
                      (c.z() < box.Center().z() ? box.Maxs() : box.Mins()).z());
        if ((far - c).length2() > r2 && !SphereTouchesShape(rec->query, rec->world, centre, radius)) continue;
        candidates_[kept++] = rec;
    }
    candidates_.resize(kept);
    std::sort(candidates_.begin(), candidates_.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
    for (ColliderRecord* rec : candidates_) results.push_back(rec->collider);
    return static_cast<int>(results.size());
}

} // namespace engine
