#include "engine/physics/internal/trigger_tracker.h"

#include "engine/core/game_object.h"
#include "engine/physics/internal/physics_records.h"

#include <algorithm>

namespace engine {
namespace {

// The collider a manifold side stands for; `index` is the point's shape index on that side, which
// for a compound body names the child.
ColliderRecord* Resolve(const btCollisionObject* object, int index)
{
    auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    BodyRecord* body = tag->body;
    if (!body || body->solids.empty()) return nullptr;
    if (body->solids.size() == 1) return body->solids[0];
    if (index >= 0 && static_cast<size_t>(index) < body->solids.size())
        return body->solids[static_cast<size_t>(index)];
    return body->solids[0];
}

Collider* Live(Handle h)
{
    auto* c = static_cast<Collider*>(Object::Lookup(h));
    if (!c || c->destroyPending() || c->gameObject().destroyPending()) return nullptr;
    return c;
}

} // namespace

void TriggerTracker::Collect(btDispatcher& dispatcher)
{
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!((o0->getCollisionFlags() | o1->getCollisionFlags()) &
              btCollisionObject::CF_NO_CONTACT_RESPONSE))
            continue;
        // Points are kept up to the contact breaking distance; only real overlap counts as inside.
        int inside = -1;
        for (int p = 0; p < points; ++p)
            if (m->getContactPoint(p).getDistance() < 0.0f) {
                inside = p;
                break;
            }
        if (inside < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(inside);
        ColliderRecord* c0 = Resolve(o0, pt.m_index0);
        ColliderRecord* c1 = Resolve(o1, pt.m_index1);
        if (!c0 || !c1 || c0 == c1 || !(c0->isTrigger || c1->isTrigger)) continue;
        if (c0->serial > c1->serial) std::swap(c0, c1);
        current_.push_back({c0->serial, c1->serial, c0->handle, c1->handle, false});
    }
    std::sort(current_.begin(), current_.end(), Less);
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.lo == y.lo && x.hi == y.hi; }),
                   current_.end());

    // Merge against the previous set: gone pairs exit, new pairs enter.
    enters_.clear();
    size_t i = 0, j = 0;
    for (Event& e : pendingExits_) events_.push_back(e);
    pendingExits_.clear();
    while (i < active_.size() || j < current_.size()) {
        if (j == current_.size() || (i < active_.size() && Less(active_[i], current_[j]))) {
            const Pair& gone = active_[i++];
            if (gone.reported) events_.push_back({gone.lo, gone.hi, gone.a, gone.b, false});
        } else if (i == active_.size() || Less(current_[j], active_[i])) {
            const Pair& fresh = current_[j++];
            enters_.push_back({fresh.lo, fresh.hi, fresh.a, fresh.b, true});
        } else {
            current_[j++].reported = active_[i++].reported;
        }
    }
    events_.insert(events_.end(), enters_.begin(), enters_.end());
    active_.swap(current_);
}

void TriggerTracker::Deliver()
{
    // Callbacks may end pairs (Forget) or destroy objects; they only ever append to pendingExits_.
    delivering_.swap(events_);
    events_.clear();
    for (const Event& e : delivering_) {
        if (!Live(e.a) || !Live(e.b)) continue;
        if (e.enter) {
            auto* a = static_cast<Collider*>(Object::Lookup(e.a));
            auto* b = static_cast<Collider*>(Object::Lookup(e.b));
            // A collider switched off by an earlier callback of this delivery is no longer inside.
            if (!a->isSimulated() || !b->isSimulated()) continue;
            MarkReported(e.lo, e.hi);
        }
        if (Notify(e.a, e.b, e.enter, e.enter)) Notify(e.b, e.a, e.enter, e.enter);
    }
    delivering_.clear();
}

bool TriggerTracker::Notify(Handle self, Handle other, bool enter, bool requireSimulated)
{
    auto* selfCollider = static_cast<Collider*>(Object::Lookup(self));
    if (!selfCollider) return false;
    GameObject* objects[2] = {&selfCollider->gameObject(), nullptr};
    if (Rigidbody* body = selfCollider->attachedRigidbody())
        if (&body->gameObject() != objects[0]) objects[1] = &body->gameObject();
    for (GameObject* go : objects) {
        // Components of an inactive object hear nothing, as with every other hook.
        if (!go || !go->activeInHierarchy()) continue;
        // By index: a callback may add components to the object.
        for (size_t k = 0; k < go->components().size(); ++k) {
            Collider* me = Live(self);
            Collider* them = Live(other);
            if (!me || !them) return false;
            if (requireSimulated && (!me->isSimulated() || !them->isSimulated())) return false;
            Component* c = go->components()[k].get();
            if (c->destroyPending()) continue;
            if (enter)
                c->OnTriggerEnter(*them);
            else
                c->OnTriggerExit(*them);
        }
    }
    return true;
}

void TriggerTracker::MarkReported(uint64_t lo, uint64_t hi)
{
    Pair key{lo, hi, {}, {}, false};
    auto it = std::lower_bound(active_.begin(), active_.end(), key, Less);
    if (it != active_.end() && it->lo == lo && it->hi == hi) it->reported = true;
}

void TriggerTracker::Forget(const ColliderRecord& rec)
{
    const uint64_t s = rec.serial;
    std::erase_if(active_, [&](const Pair& p) {
        if (p.lo != s && p.hi != s) return false;
        if (p.reported) pendingExits_.push_back({p.lo, p.hi, p.a, p.b, false});
        return true;
    });
    // Enters of this step not delivered yet would name a collider that is no longer in the world.
    std::erase_if(events_, [&](const Event& e) { return e.enter && (e.lo == s || e.hi == s); });
}

void TriggerTracker::Clear()
{
    active_.clear();
    current_.clear();
    events_.clear();
    pendingExits_.clear();
}

} // namespace engine
