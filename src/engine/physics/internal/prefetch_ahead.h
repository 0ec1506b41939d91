#pragma once
// The walks over every body and collider of a step touch a few heap objects for each: the record,
// the Bullet body, the component, its transform and object. In a crowd of thousands each of them is
// a cache miss, taken one after the other. Asking for them a few entries ahead lets those misses
// overlap the work on the entries before. What is asked for, and when, changes no result.
// Internal to src/engine/physics.
#include "engine/core/game_object.h"
#include "engine/physics/internal/physics_records.h"

#include <memory>
#include <vector>

namespace engine {

inline void Prefetch(const void* p, int lines = 1)
{
    for (int k = 0; k < lines; ++k) __builtin_prefetch(static_cast<const char*>(p) + 64 * k);
}

// Entries are fetched in three stages, each a few iterations after the one before, because each
// stage reads pointers out of what the one before fetched: the record, then what it points at,
// then the transform the component points at. Call at the top of iteration i.
constexpr size_t kPrefetchStage = 4;

inline void PrefetchAhead(const std::vector<std::unique_ptr<BodyRecord>>& bodies, size_t i)
{
    const size_t n = bodies.size();
    if (i + 3 * kPrefetchStage < n) Prefetch(bodies[i + 3 * kPrefetchStage].get(), 3);
    if (i + 2 * kPrefetchStage < n) {
        const BodyRecord& b = *bodies[i + 2 * kPrefetchStage];
        if (b.body) {
            Prefetch(b.body.get(), 2);
            Prefetch(&b.body->getLinearVelocity());
        }
        Prefetch(b.rigidbody, 2);
        if (!b.solids.empty()) Prefetch(b.solids.data());
    }
    if (i + kPrefetchStage < n) {
        const BodyRecord& b = *bodies[i + kPrefetchStage];
        Prefetch(&b.rigidbody->transform(), 3);
        if (!b.solids.empty()) Prefetch(&b.solids[0]->leaf); // the query index's fields
    }
}

inline void PrefetchAhead(const std::vector<std::unique_ptr<ColliderRecord>>& colliders, size_t i)
{
    const size_t n = colliders.size();
    if (i + 3 * kPrefetchStage < n) Prefetch(colliders[i + 3 * kPrefetchStage].get(), 4);
    if (i + 2 * kPrefetchStage < n) Prefetch(colliders[i + 2 * kPrefetchStage]->collider, 2);
    if (i + kPrefetchStage < n) {
        const Collider& c = *colliders[i + kPrefetchStage]->collider;
        Prefetch(&c.transform(), 3);
        Prefetch(&c.gameObject(), 2);
    }
}

} // namespace engine
