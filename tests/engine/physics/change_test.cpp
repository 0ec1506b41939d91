/*
 * Checks that a physics setting changed while a world is already running takes effect in the next
 * step. Each entry of the case table builds a small scene and returns a Trial: a change to make,
 * and a probe that steps the world and puts what it sees into a short string. The test runs each
 * entry twice in fresh worlds, with and without the change; the first string must equal the
 * expected one, and the two must differ. The lambdas hold references into the fixture, so a Trial
 * may only be used while its PhysicsFixture is alive.
 */
#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

using namespace engine;
using enginetest::PhysicsFixture;

namespace {

// What a case changes after the world's first step, and what the world shows one step later.
struct Trial
{
    // No change calls the physics world itself. It writes to a component, a transform or a game
    // object, and the step has to pick that up.
    std::function<void()> change;
    std::function<std::string()> probe; // runs the step itself
};

// Rounding to a fixed number of decimals lets readings be compared as text and hides small float
// noise.
std::string Fixed(float v, const char* format = "%.2f")
{
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<double>(v));
    return text;
}

// One step, then how far a ray straight down from y = 5 over the origin runs before it meets
// something solid off the "Ignore Raycast" layer, and the body that belongs to.
std::function<std::string()> RayDown(PhysicsFixture& f)
{
    return [&f] {
        f.Steps(1);
        RaycastHit hit;
        // The ray ends at y = -5. A reading d means a surface at y = 5 - d, so "3.50" is a top at
        // 1.5.
        if (!Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::kDefaultRaycastLayers, hit))
            return std::string("miss");
        std::string seen = Fixed(hit.distance);
        // A collider without a body leaves hit.rigidbody null, and then only the distance is
        // reported.
        if (hit.rigidbody) seen += " on " + hit.rigidbody->gameObject().name;
        return seen;
    };
}

// One step from rest: whether gravity moves the body.
std::function<std::string()> Falls(PhysicsFixture& f, Rigidbody& rb)
{
    return [&f, &rb] {
        // The body has already gained speed in the world's first step. Without this reset it would
        // keep sinking after gravity is switched off and read "falls".
        rb.SetVelocity({0, 0, 0});
        float y = rb.position().y;
        f.Steps(1);
        return std::string(rb.position().y < y ? "falls" : "held");
    };
}

// One step of a spin about Y: whether the body turns.
std::function<std::string()> Turns(PhysicsFixture& f, Rigidbody& rb)
{
    return [&f, &rb] {
        rb.SetAngularVelocity({0, 5, 0});
        glm::quat q = rb.rotation();
        f.Steps(1);
        // An exact comparison: a frozen body must keep the very same quaternion, and even a slight
        // turn counts as turning.
        return std::string(rb.rotation() == q ? "held" : "turns");
    };
}

// Two units 0.3 apart that overlap by 0.2, without gravity.
std::pair<Rigidbody*, Rigidbody*> Pair(PhysicsFixture& f, bool crowd)
{
    Rigidbody* a = &f.Unit("a", {0, 0, 0});
    Rigidbody* b = &f.Unit("b", {0.3f, 0, 0});
    for (Rigidbody* rb : {a, b}) {
        // The scene has no floor. With gravity off, the push between the two units is the only
        // motion left to measure.
        rb->useGravity = false;
        rb->crowdUnit = crowd;
    }
    return {a, b};
}

// One step of the pair pushing itself apart: how far each moved, or how many times as far b moved.
std::function<std::string()> PushApart(PhysicsFixture& f, Rigidbody& a, Rigidbody& b, bool ratio = false)
{
    return [&f, &a, &b, ratio] {
        float ax = a.position().x, bx = b.position().x;
        f.Steps(1);
        float da = std::abs(a.position().x - ax), db = std::abs(b.position().x - bx);
        // The ratio shows how the push is shared, whatever its strength. It needs a to move, since
        // da is the divisor.
        return ratio ? Fixed(db / da, "%.1f") : Fixed(da, "%.4f") + " " + Fixed(db, "%.4f");
    };
}

// Nothing else is in the scene, so the ball falls and turns freely until a case holds it.
Rigidbody& Ball(PhysicsFixture& f)
{
    auto& go = f.Object("ball", {0, 0, 0});
    auto& rb = go.AddComponent<Rigidbody>();
    go.AddComponent<SphereCollider>();
    return rb;
}

Rigidbody& Cart(PhysicsFixture& f)
{
    auto& rb = f.Object("cart", {0, 0, 0}).AddComponent<Rigidbody>();
    // Kinematic, so that gravity does not pull the cart down during the steps and shift the
    // distances RayDown reads.
    rb.isKinematic = true;
    return rb;
}

// A horizontal square of two triangles at height y over the origin.
MeshPtr Tile(float y)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, y, -1}, {1, y, -1}, {-1, y, 1}, {1, y, 1}};
    // Both triangles are wound so that their normals, by the right-hand rule, point up towards the
    // ray, which meets the tile on the diagonal they share.
    mesh->triangles = {0, 2, 1, 1, 2, 3};
    return mesh;
}

struct Case
{
    const char* name;
    // A function rather than a finished Trial, because each case is built twice, each time in a
    // new fixture.
    std::function<Trial(PhysicsFixture&)> build;
    const char* expected; // the probe after the change; without it the probe must read otherwise
};

const std::vector<Case>& Cases()
{
    // Built on the first call and kept until the program ends. That works because the entries hold
    // no fixture; each build lambda is handed one.
    static const std::vector<Case> cases = {
        {"box size",
         [](PhysicsFixture& f) {
             auto& box = f.Box("box", {0, 0, 0}, {1, 1, 1});
             // The top rises from 0.5 to 1.5, so the reading goes from 4.50 to 3.50.
             return Trial{[&box] { box.size = {1, 3, 1}; }, RayDown(f)};
         },
         "3.50"},
        {"box centre",
         [](PhysicsFixture& f) {
             auto& box = f.Box("box", {0, 0, 0}, {1, 1, 1});
             return Trial{[&box] { box.center = {0, 1, 0}; }, RayDown(f)};
         },
         "3.50"},
        {"sphere radius",
         [](PhysicsFixture& f) {
             auto& s = f.Sphere("sphere", {0, 0, 0}, 0.5f);
             return Trial{[&s] { s.radius = 1.0f; }, RayDown(f)};
         },
         "4.00"},
        {"sphere centre",
         [](PhysicsFixture& f) {
             auto& s = f.Sphere("sphere", {0, 0, 0}, 0.5f);
             return Trial{[&s] { s.center += glm::vec3(0, 1, 0); }, RayDown(f)};
         },
         "3.50"},
        {"capsule radius",
         [](PhysicsFixture& f) {
             auto& c = f.Object("capsule", {0, 0, 0}).AddComponent<CapsuleCollider>();
             // Lying down, the capsule's top is one radius above its centre, so 0.75 reads 4.25.
             // Upright, the height would set the top and the new radius would not show.
             c.direction = CapsuleCollider::kAxisX;
             c.height = 4.0f;
             return Trial{[&c] { c.radius = 0.75f; }, RayDown(f)};
         },
         "4.25"},
        {"capsule height",
         [](PhysicsFixture& f) {
             auto& c = f.Object("capsule", {0, 0, 0}).AddComponent<CapsuleCollider>();
             // Half the new height is 2, so the top stands at y = 2 and the reading is 3.00.
             return Trial{[&c] { c.height = 4.0f; }, RayDown(f)};
         },
         "3.00"},
        {"capsule direction",
         [](PhysicsFixture& f) {
             auto& c = f.Object("capsule", {0, 0, 0}).AddComponent<CapsuleCollider>();
             // Laid on its side, the capsule reaches only its default radius of 0.5 above the
             // centre instead of half its height.
             return Trial{[&c] { c.direction = CapsuleCollider::kAxisX; }, RayDown(f)};
         },
         "4.50"},
        {"capsule centre",
         [](PhysicsFixture& f) {
             auto& c = f.Object("capsule", {0, 0, 0}).AddComponent<CapsuleCollider>();
             return Trial{[&c] { c.center = {0, 1, 0}; }, RayDown(f)};
         },
         "3.00"},
        {"trigger turned solid",
         [](PhysicsFixture& f) {
             auto& box = f.Box("box", {0, 0, 0}, {1, 1, 1}, 0, true);
             return Trial{[&box] { box.isTrigger = false; }, RayDown(f)};
         },
         "4.50"},
        {"replaced mesh",
         [](PhysicsFixture& f) {
             auto& m = f.Object("tile", {0, 0, 0}).AddComponent<MeshCollider>();
             m.SetMesh(Tile(0.0f));
             return Trial{[&m] { m.SetMesh(Tile(1.0f)); }, RayDown(f)};
         },
         "4.00"},
        {"layer",
         [](PhysicsFixture& f) {
             auto& box = f.Box("box", {0, 0, 0}, {1, 1, 1});
             return Trial{[&box] { box.gameObject().layer = 2; }, RayDown(f)};
         },
         "miss"},
        {"scale of the object",
         [](PhysicsFixture& f) {
             auto& box = f.Box("box", {0, 0, 0}, {1, 1, 1});
             return Trial{[&box] { box.transform().SetLocalScale({1, 3, 1}); }, RayDown(f)};
         },
         "3.50"},
        {"scale of a parent",
         [](PhysicsFixture& f) {
             auto& holder = f.Object("holder", {0, 0, 0});
             f.Box("box", {0, 0, 0}, {1, 1, 1}).transform().SetParent(&holder.transform());
             // The box's own transform is not written to. Its top reaches 1.5 only through the
             // scale it inherits from the holder.
             return Trial{[&holder] { holder.transform().SetLocalScale({1, 3, 1}); }, RayDown(f)};
         },
         "3.50"},
        {"static collider moved under a body",
         [](PhysicsFixture& f) {
             Rigidbody& cart = Cart(f);
             auto& box = f.Box("box", {0, 0, 0}, {1, 1, 1});
             // The box stays in place, so the distance is 4.50 in both runs and only the " on
             // cart" part tells them apart.
             return Trial{[&box, &cart] { box.transform().SetParent(&cart.transform()); }, RayDown(f)};
         },
         "4.50 on cart"},
        {"child collider moved on its body",
         [](PhysicsFixture& f) {
             Rigidbody& cart = Cart(f);
             auto& wheel = f.Sphere("wheel", {0, 0, 0}, 0.5f);
             wheel.transform().SetParent(&cart.transform());
             // Both runs hit the wheel on the cart; its top goes from 0.5 to 1.5, so 4.50 becomes
             // 3.50.
             return Trial{[&wheel] { wheel.transform().SetLocalPosition({0, 1, 0}); }, RayDown(f)};
         },
         "3.50 on cart"},
        {"kinematic",
         [](PhysicsFixture& f) {
             Rigidbody& rb = Ball(f);
             return Trial{[&rb] { rb.isKinematic = true; }, Falls(f, rb)};
         },
         "held"},
        {"gravity",
         [](PhysicsFixture& f) {
             Rigidbody& rb = Ball(f);
             return Trial{[&rb] { rb.useGravity = false; }, Falls(f, rb)};
         },
         "held"},
        {"constraints",
         [](PhysicsFixture& f) {
             Rigidbody& rb = Ball(f);
             return Trial{[&rb] { rb.constraints = RigidbodyConstraints::FreezePositionY; }, Falls(f, rb)};
         },
         "held"},
        {"frozen rotation",
         [](PhysicsFixture& f) {
             Rigidbody& rb = Ball(f);
             return Trial{[&rb] { rb.freezeRotation = true; }, Turns(f, rb)};
         },
         "held"},
        {"mass",
         [](PhysicsFixture& f) {
             auto [a, b] = Pair(f, true);
             // With nine times the mass, a moves a ninth as far as b, which reads "9.0". The form
             // a = a is there because C++17 does not let a lambda capture a structured binding by
             // its plain name.
             return Trial{[a = a] { a->mass *= 9.0f; }, PushApart(f, *a, *b, true)};
         },
         "9.0"},
        {"crowd unit",
         [](PhysicsFixture& f) {
             auto [a, b] = Pair(f, false);
             // The expected text has four decimals, so it pins how far the crowd solver parts the
             // pair in one step. A change to that solver's pushing can alter it.
             return Trial{[a = a, b = b] { a->crowdUnit = b->crowdUnit = true; }, PushApart(f, *a, *b)};
         },
         "0.0395 0.0395"},
        {"continuous detection",
         [](PhysicsFixture& f) {
             f.Box("wall", {0, 0, 3}, {10, 10, 0.05f});
             Rigidbody& unit = f.Unit("unit", {0, 0, 2.5f});
             unit.useGravity = false;
             auto probe = [&f, &unit] {
                 // The step would end at z = 2.5 + 1.2 = 3.7, beyond the wall's far face at 3.025.
                 // The speed is set here and not in the build, or the world's first step would
                 // carry the unit across before the mode is changed.
                 unit.SetVelocity({0, 0, 60}); // 1.2 units in the step, through a wall 0.05 thick
                 f.Steps(1);
                 return std::string(unit.position().z < 3.0f ? "stopped" : "through");
             };
             return Trial{[&unit] { unit.collisionDetectionMode = CollisionDetectionMode::Continuous; },
                          probe};
         },
         "stopped"},
    };
    return cases;
}

} // namespace

TEST(PhysicsChanges, EachKindOfChangeTakesEffectAtTheNextStep)
{
    for (const Case& c : Cases()) {
        auto run = [&c](bool changed) {
            // Declared before the trial, so it is destroyed after the lambdas that refer into it.
            PhysicsFixture f;
            Trial trial = c.build(f);
            // This step runs the world with the objects as they were built. Without it the change
            // would be part of the setup, and no update would be tested.
            f.Steps(1);
            if (changed) trial.change();
            return trial.probe();
        };
        std::string with = run(true), without = run(false);
        EXPECT_EQ(with, c.expected) << c.name;
        // Guards against a case whose expected text the scene would give even if the change were
        // ignored.
        EXPECT_NE(with, without) << c.name << ": the probe does not tell the change apart";
    }
}
