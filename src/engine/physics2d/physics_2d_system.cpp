/*
 * Turns collider positions into enter events by comparing each check with the one before. Step
 * refreshes the layout, takes a shape and a move per collider, filters pairs by swept bounds, and
 * times the rest with FirstOverlapTime. The remembered centres and contacts are replaced before
 * any handler runs, so events work only from a finished list of references.
 */
#include "engine/physics2d/physics_2d_system.h"

#include "engine/core/scene.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// The size is read again on each pass, so a component added by a handler is reached in the same
// loop.
void Notify(GameObject& go, Collider2D& other)
{
    // By index: a handler may add components to its object.
    for (size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        if (!c->destroyPending() && c->isActiveAndEnabled()) c->OnTriggerEnter2D(other);
    }
}

bool Live(const Ref<Collider2D>& c) { return c && !c->destroyPending() && c->isActiveAndEnabled(); }

} // namespace

void Physics2DSystem::OnSceneCleared(Scene&)
{
    layout_.Clear();
    lastCenter_.clear();
    touching_.clear();
}

void Physics2DSystem::Step(Scene& scene)
{
    std::vector<Collider2D*> colliders;
    for (Collider2D* c : scene.FindObjectsOfType<Collider2D>())
        if (c->enabled()) colliders.push_back(c);
    if (colliders.empty()) {
        lastCenter_.clear();
        touching_.clear();
        return;
    }
    // Widget positions follow the canvas and their anchors; bring them up to date first.
    layout_.Place(scene);

    struct Body
    {
        Collider2D* collider;
        uint64_t key;
        Shape2D shape;
        glm::vec2 move{0.0f};
    };
    std::vector<Body> bodies;
    bodies.reserve(colliders.size());
    std::map<uint64_t, glm::vec2> centers;
    for (Collider2D* c : colliders) {
        Body b{c, Key(c->handle()), c->WorldShape()};
        // A collider with no remembered centre keeps a zero move and is tested only where it
        // stands.
        if (auto it = lastCenter_.find(b.key); it != lastCenter_.end()) b.move = b.shape.center - it->second;
        centers[b.key] = b.shape.center;
        bodies.push_back(b);
    }

    struct Enter
    {
        float t;
        size_t a, b; // indices into bodies, a created before b
    };
    std::vector<Enter> enters;
    std::set<std::pair<uint64_t, uint64_t>> touching;
    for (size_t i = 0; i < bodies.size(); ++i) {
        const Body& a = bodies[i];
        // Bounds cover the start and end of the move: a box spanning 95 to 105 on x after moving
        // 30 gives 65 to 105.
        glm::vec2 aMin = glm::min(a.shape.boundsMin(), a.shape.boundsMin() - a.move);
        glm::vec2 aMax = glm::max(a.shape.boundsMax(), a.shape.boundsMax() - a.move);
        for (size_t j = i + 1; j < bodies.size(); ++j) {
            const Body& b = bodies[j];
            if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
            if (&a.collider->gameObject() == &b.collider->gameObject()) continue;
            glm::vec2 bMin = glm::min(b.shape.boundsMin(), b.shape.boundsMin() - b.move);
            glm::vec2 bMax = glm::max(b.shape.boundsMax(), b.shape.boundsMax() - b.move);
            if (aMax.x <= bMin.x || bMax.x <= aMin.x || aMax.y <= bMin.y || bMax.y <= aMin.y) continue;
            auto pair = std::minmax(a.key, b.key);
            bool overlapNow = Overlaps(a.shape, b.shape);
            // A known contact sends no event and is carried over only while the shapes still
            // overlap.
            if (touching_.contains(pair)) {
                if (overlapNow) touching.insert(pair);
                continue;
            }
            if (auto t = FirstOverlapTime(a.shape, a.move, b.shape, b.move)) {
                enters.push_back({*t, i, j});
                // A pair that crossed completely gets its event but is not stored, so its next
                // crossing counts as a new entry.
                if (overlapNow) touching.insert(pair);
            }
        }
    }
    touching_ = std::move(touching);
    lastCenter_ = std::move(centers);

    // Stable, so equal times keep the order in which the pair loops found them.
    std::stable_sort(enters.begin(), enters.end(), [](const Enter& x, const Enter& y) { return x.t < y.t; });
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> pairs;
    pairs.reserve(enters.size());
    for (const Enter& e : enters) pairs.emplace_back(bodies[e.a].collider, bodies[e.b].collider);
    bodies.clear(); // handlers may deactivate or destroy colliders: go by reference from here
    for (auto& [a, b] : pairs) {
        if (!Live(a) || !Live(b)) continue;
        Notify(a->gameObject(), *b);
        // Checked again because the first object's handlers may have disabled or destroyed either
        // collider.
        if (!Live(a) || !Live(b)) continue;
        Notify(b->gameObject(), *a);
    }
}

} // namespace engine
