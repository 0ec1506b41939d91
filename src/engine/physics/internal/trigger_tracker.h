#pragma once
// Trigger contacts of one world. After each step it reads Bullet's contact manifolds, keeps the set
// of overlapping collider pairs in which one side is a trigger, and turns the differences from the
// step before into OnTriggerEnter/OnTriggerExit calls on the components of both objects. Pairs are
// keyed by the colliders' creation serials and handles, never by addresses that could be reused.
// Internal to src/engine/physics.
#include "engine/core/object.h"

#include <cstdint>
#include <vector>

class btDispatcher;

namespace engine {

class Collider;
struct ColliderRecord;

class TriggerTracker
{
public:
    // Reads the manifolds left by the step just taken and queues the enters and exits it implies.
    void Collect(btDispatcher& dispatcher);
    // Calls the queued callbacks: exits of colliders that left the world, then exits of pairs that
    // stopped overlapping, then enters; pairs in order of their colliders' creation serials.
    void Deliver();
    // The collider leaves the world: its pairs end now, and those already reported get an exit at
    // the next delivery if both colliders still exist then.
    void Forget(const ColliderRecord& rec);
    void Clear();

    size_t activePairCount() const { return active_.size(); }

private:
    struct Pair
    {
        uint64_t lo = 0, hi = 0; // creation serials, lo < hi
        Handle a, b;             // colliders with serial lo and hi
        bool reported = false;   // the enter has been delivered
    };
    struct Event
    {
        uint64_t lo = 0, hi = 0;
        Handle a, b;
        bool enter = false;
    };
    static bool Less(const Pair& x, const Pair& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; }
    // Calls every component of the collider's object (and of its body's object when that differs).
    // False when either collider stops being reportable part-way.
    bool Notify(Handle self, Handle other, bool enter, bool requireSimulated);
    void MarkReported(uint64_t lo, uint64_t hi);

    std::vector<Pair> active_;  // sorted
    std::vector<Pair> current_; // scratch for Collect
    std::vector<Event> events_;
    std::vector<Event> pendingExits_; // from colliders that left the world since the last delivery
    std::vector<Event> delivering_;
    std::vector<Event> enters_; // scratch for Collect
};

} // namespace engine
