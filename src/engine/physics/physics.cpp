/*
 * Passes static queries on to the physics world of the current scene and holds the settings that
 * all worlds share. With no world, a ray hits nothing and an overlap finds nothing. The layer
 * matrix is one 32-bit row per layer, kept symmetric by writing both rows of a pair, and a version
 * number tells worlds when it has changed.
 */
#include "engine/physics/physics.h"

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace engine {

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    // Without a world the call returns before `hit` is passed on, so the caller's struct keeps its
    // old contents.
    return world && world->Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers)
{
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers)
{
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 centre, float radius, int layerMask,
                                              QueryTriggerInteraction triggers)
{
    std::vector<Collider*> results;
    OverlapSphereNonAlloc(centre, radius, results, layerMask, triggers);
    return results;
}

int Physics::OverlapSphereNonAlloc(glm::vec3 centre, float radius, std::vector<Collider*>& results,
                                   int layerMask, QueryTriggerInteraction triggers)
{
    // Cleared before the world is looked up, so that a missing world leaves an empty list and not
    // the results of the previous query.
    results.clear();
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->OverlapSphere(centre, radius, layerMask, triggers, results) : 0;
}

void Physics::SyncTransforms()
{
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncTransforms();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (layer1 < 0 || layer1 >= LayerMask::kLayerCount || layer2 < 0 || layer2 >= LayerMask::kLayerCount) {
        Log::Error(LogChannel::Physics, "IgnoreLayerCollision: layers must be in 0..31, got " +
                                            std::to_string(layer1) + " and " + std::to_string(layer2));
        return;
    }
    // Each layer's bit goes into the other's row. Ignoring layers 2 and 5 clears bit 32 in row 2
    // and bit 4 in row 5. When both layers are the same, the two writes touch the same bit and the
    // second changes nothing.
    uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    uint32_t before1 = collisionMasks_[layer1], before2 = collisionMasks_[layer2];
    if (ignore) {
        collisionMasks_[layer1] &= ~bit2;
        collisionMasks_[layer2] &= ~bit1;
    } else {
        collisionMasks_[layer1] |= bit2;
        collisionMasks_[layer2] |= bit1;
    }
    // Repeating a setting that already holds leaves the version alone, so worlds are not made to
    // refilter their pairs for nothing.
    if (before1 != collisionMasks_[layer1] || before2 != collisionMasks_[layer2]) ++settingsVersion_;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2)
{
    if (layer1 < 0 || layer1 >= LayerMask::kLayerCount || layer2 < 0 || layer2 >= LayerMask::kLayerCount)
        return false;
    // One row is enough, since both rows of a pair are written together.
    return !(collisionMasks_[layer1] & (1u << layer2));
}

void Physics::SetGravity(glm::vec3 g) { gravity_ = g; }

void Physics::ResetSettings()
{
    gravity_ = glm::vec3(0.0f, -9.81f, 0.0f);
    bool changed = false;
    for (uint32_t& m : collisionMasks_) {
        // Compared before the row is overwritten. The version counts on from its present value and
        // is not set back, so a world that remembers an older number still notices the reset.
        changed = changed || m != ~0u;
        m = ~0u;
    }
    if (changed) ++settingsVersion_;
    LayerMask::ResetNames();
}

} // namespace engine
