/*
 * Steps a small physics world and checks where bodies end up, what rays hit and how many bodies
 * and colliders exist. Most tests put capsules on a shared floor and drive them with a component
 * that sets their velocity, then compare positions with values worked out from speed and time. A
 * step lasts 0.02 s, so 50 steps are one second. Changes made to colliders or parents between
 * steps are checked after further steps, since the world may only take them up then.
 */
#include "physics_fixture.h"

#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using enginetest::PhysicsFixture;
using enginetest::WallMesh;

namespace {

// Sets the velocity every frame, as the soldiers do, keeping the vertical speed for gravity.
struct Walk : ComponentOf<Walk>
{
    glm::vec3 velocity{0.0f};
    void Update() override
    {
        auto* rb = GetComponent<Rigidbody>();
        // Reading y back keeps the fall speed built up so far; writing 0 here would cancel
        // gravity's effect in each frame.
        rb->SetVelocity({velocity.x, rb->velocity().y, velocity.z});
    }
};

// The box is centred at y = -1.5 and is 1 high, so its top lies at y = -1. A capsule of height 1
// therefore stands with its centre at y = -0.5, the height used for most units here.
void Floor(PhysicsFixture& f) { f.Box("floor", {0, -1.5f, 0}, {40, 1, 40}); }

MeshCollider& Walls(PhysicsFixture& f, MeshPtr mesh)
{
    auto& c = f.Object("walls", {0, 0, 0}).AddComponent<MeshCollider>();
    c.SetMesh(std::move(mesh));
    return c;
}

} // namespace

TEST(PhysicsBodies, CapsuleWalkingIntoAMeshWallStops)
{
    for (float speed : {2.0f, 4.0f, 6.0f}) {
        PhysicsFixture f;
        Floor(f);
        Walls(f, WallMesh(3.0f, -5.0f, 5.0f, 10));
        Rigidbody& unit = f.Unit("unit", {0.3f, -0.5f, 0});
        unit.gameObject().AddComponent<Walk>().velocity = {0, 0, speed};
        // Three seconds, enough for the slowest unit to cover 6 units of distance when the wall is
        // only 3 away.
        f.Steps(150);
        float z = unit.position().z;
        // Together with the next check this keeps the centre between 2.65 and 2.8, on the near
        // side of the wall at z = 3.
        EXPECT_LT(z, 3.0f - 0.2f) << speed;
        EXPECT_GT(z, 3.0f - 0.35f) << speed; // pressed against the wall, not stopped short
        EXPECT_NEAR(unit.position().y, -0.5f, 0.05f) << speed;
    }
}

TEST(PhysicsBodies, ReplacedWallMeshTakesEffectAtTheNextStep)
{
    PhysicsFixture f;
    Floor(f);
    MeshCollider& walls = Walls(f, WallMesh(3.0f, -5.0f, 5.0f));
    f.Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, -0.5f, 0}, {0, 0, 1}, 20, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.z, 3.0f, 1e-4f);

    walls.SetMesh(WallMesh(6.0f, -5.0f, 5.0f, 6));
    ASSERT_TRUE(Physics::Raycast({0, -0.5f, 0}, {0, 0, 1}, 20, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.z, 3.0f, 1e-4f) << "still the old walls before the step";
    f.Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, -0.5f, 0}, {0, 0, 1}, 20, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.z, 6.0f, 1e-4f);

    // A unit that stood at the old wall walks on to the new one.
    Rigidbody& unit = f.Unit("unit", {0, -0.5f, 2.5f}, 9);
    unit.gameObject().AddComponent<Walk>().velocity = {0, 0, 4};
    // Two seconds at speed 4 would cover 8 units, so the new wall is what stops it and not the
    // time.
    f.Steps(100);
    EXPECT_GT(unit.position().z, 5.5f);
    EXPECT_LT(unit.position().z, 6.0f);

    // Emptying the collider removes the wall.
    walls.SetMesh(nullptr);
    f.Steps(1);
    // The mask lets only layer 0 count. The unit still stands in the ray's path, just before z =
    // 6, and must not pass for a wall.
    EXPECT_FALSE(Physics::Raycast({0, -0.5f, 0}, {0, 0, 1}, 20, 1 << 0, hit));
}

TEST(PhysicsBodies, FrozenRotationStaysUprightWhenPushed)
{
    // A heavy kinematic ram sweeps low into two standing capsules; only the free one tips over.
    auto tilt = [](bool frozen) {
        PhysicsFixture f;
        Floor(f);
        Rigidbody& unit = f.Unit("unit", {0, -0.5f, 0});
        unit.freezeRotation = frozen;
        // The ram is 0.3 high around y = -0.85, so it reaches from the floor at -1 to -0.7. It
        // hits the capsule below its centre at -0.5, which is what makes a free one tip.
        auto& ramObject = f.Object("ram", {0, -0.85f, -2});
        auto& ram = ramObject.AddComponent<Rigidbody>();
        ram.isKinematic = true;
        ramObject.AddComponent<BoxCollider>().size = {2, 0.3f, 0.5f};
        for (int i = 0; i < 60; ++i) {
            // Each target is set from where the last step left the ram, so one step must follow
            // each move. Sixty moves of 0.08 carry it from z = -2 to 2.8, right through the unit's
            // place.
            ram.MovePosition(ramObject.transform().position() + glm::vec3(0, 0, 0.08f));
            f.Steps(1);
        }
        glm::vec3 up = unit.transform().up();
        // Rounding can leave up.y slightly above 1, where acos would return NaN. The result is the
        // angle from upright in radians.
        return std::acos(std::clamp(up.y, -1.0f, 1.0f));
    };
    EXPECT_LT(tilt(true), 1e-4f);
    EXPECT_GT(tilt(false), 0.3f); // the push would have turned it
}

TEST(PhysicsBodies, TweenOfLocalYLiftsTheBody)
{
    PhysicsFixture f;
    Floor(f);
    auto& parent = f.Object("Soldiers Parent", {0, 0, 10});
    Rigidbody& unit = f.Unit("soldier", {0, -0.5f, 10});
    // The parent sits at y = 0 and x = 0, so the local x and y of the soldier equal its world
    // values, and the numbers below can be read as either.
    unit.transform().SetParent(&parent.transform());
    f.Box("step", {0, 2.0f, 10}, {4, 1, 4}); // a stair top at y = 2.5
    f.Steps(10);
    ASSERT_NEAR(unit.transform().localPosition().y, -0.5f, 0.02f);

    // The target is the resting height on the step, 2.5 + 0.5 = 3, plus 0.01 so that the capsule
    // starts just clear of the surface. The duration is shorter than a frame, so the body jumps
    // there instead of being pushed up through the step.
    TweenLocalY(unit.transform(), 3.01f, 0.001f).SetEase(Ease::Linear);
    f.Steps(30);
    // Standing on the step now: the body was moved, not only the transform.
    EXPECT_NEAR(unit.transform().localPosition().y, 3.0f, 0.05f);
    RaycastHit hit;
    // Looks from above for the body itself: its top should be at 3 + 0.5 = 3.5. Had only the
    // transform moved, the ray would meet the step at 2.5.
    ASSERT_TRUE(Physics::Raycast({0, 10, 10}, {0, -1, 0}, 20, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.rigidbody, &unit);
    EXPECT_NEAR(hit.point.y, 3.5f, 0.05f);

    // A local X tween slides it sideways on the step.
    TweenLocalX(unit.transform(), 1.0f, 0.5f);
    f.Steps(40);
    EXPECT_NEAR(unit.transform().localPosition().x, 1.0f, 0.02f);
    EXPECT_NEAR(unit.transform().localPosition().y, 3.0f, 0.05f);
}

TEST(PhysicsBodies, DragScalesVelocityEachStep)
{
    struct Case
    {
        float drag;
        float expected; // speed after one step from 10
    };
    // One step multiplies the speed by 1 - drag * 0.02, but never by less than 0. Drag 10 gives
    // 0.8 and so 8, drag 49 gives 0.02 and so 0.2, and drag 100 would give -1, which becomes a
    // full stop and not a reversal.
    for (Case c : {Case{0, 10}, Case{10, 8}, Case{49, 0.2f}, Case{100, 0}}) {
        PhysicsFixture f;
        Rigidbody& rb = f.Unit("unit", {0, 0, 0});
        rb.useGravity = false;
        rb.drag = c.drag;
        rb.SetVelocity({0, 0, 10});
        f.Steps(1);
        EXPECT_NEAR(rb.velocity().z, c.expected, 1e-4f) << c.drag;
        // The position moves by the speed after drag: for drag 10 that is 8 * 0.02 = 0.16, not
        // 0.2.
        EXPECT_NEAR(rb.position().z, c.expected * Time::kFixedDeltaTime, 1e-4f) << c.drag;
    }
}

TEST(PhysicsBodies, HeavySettledBodyIsHardToPush)
{
    // A walker presses into a standing unit every frame: a settled one (drag 100, mass 100) barely
    // gives way, an ordinary one is shoved along.
    auto pushed = [](float drag, float mass) {
        PhysicsFixture f;
        Floor(f);
        Rigidbody& standing = f.Unit("standing", {0, -0.5f, 0});
        standing.drag = drag;
        standing.mass = mass;
        Rigidbody& walker = f.Unit("walker", {0, -0.5f, -0.6f});
        walker.gameObject().AddComponent<Walk>().velocity = {0, 0, 6};
        f.Steps(100);
        // The centres start 0.6 apart. Without this check, a walker that passed through would look
        // the same as a unit that holds its ground.
        EXPECT_LT(walker.position().z, standing.position().z - 0.45f) << "walked through";
        return standing.position().z;
    };
    EXPECT_LT(pushed(100, 100), 0.2f);
    EXPECT_GT(pushed(0, 1), 3.0f);
}

TEST(PhysicsBodies, ClonesOfAPrefabGetBodiesOfTheirOwn)
{
    PhysicsFixture f;
    Floor(f);
    // Components in a scene of this kind get no body in the world, so a prefab can carry a
    // Rigidbody without being simulated.
    Scene templates(Scene::Kind::Templates);
    GameObject& prefab = templates.CreateGameObject("soldier");
    auto& rb = prefab.AddComponent<Rigidbody>();
    rb.freezeRotation = true;
    rb.mass = 2.0f;
    auto& capsule = prefab.AddComponent<CapsuleCollider>();
    capsule.radius = 0.25f;
    capsule.height = 1.0f;
    auto& sensor = prefab.AddComponent<SphereCollider>();
    sensor.isTrigger = true;
    prefab.AddComponent<Walk>();
    EXPECT_FALSE(rb.isSimulated());

    GameObject& a = f.scene.Instantiate(prefab, {-2, -0.5f, 0}, glm::quat(1, 0, 0, 0));
    GameObject& b = f.scene.Instantiate(prefab, {2, -0.5f, 0}, glm::quat(1, 0, 0, 0));
    // Checked before any step: the clones have their bodies as soon as Instantiate returns.
    EXPECT_EQ(f.world.bodyCount(), 2u);
    // A capsule and a trigger sphere for each clone, and the floor: 2 * 2 + 1 = 5. Triggers are
    // counted like other colliders.
    EXPECT_EQ(f.world.colliderCount(), 5u); // with the floor
    EXPECT_FALSE(rb.isSimulated());
    EXPECT_EQ(a.GetComponent<Rigidbody>()->mass, 2.0f);
    a.GetComponent<Walk>()->velocity = {0, 0, 3};
    b.GetComponent<Walk>()->velocity = {0, 0, -3};
    f.Steps(50); // a second, less floor friction
    EXPECT_NEAR(a.transform().position().z, 2.9f, 0.1f);
    EXPECT_NEAR(b.transform().position().z, -2.9f, 0.1f);
    EXPECT_EQ(a.GetComponent<CapsuleCollider>()->attachedRigidbody(), a.GetComponent<Rigidbody>());

    Destroy(&a);
    // Destroying the object takes its body out at once, with no step in between.
    EXPECT_EQ(f.world.bodyCount(), 1u);
    f.Steps(10);
    // Ten more steps at speed 3 add 0.6 to the 2.9 already covered, so the other clone was not
    // disturbed.
    EXPECT_NEAR(b.transform().position().z, -3.5f, 0.1f);
}

TEST(PhysicsBodies, ChildCollidersMoveWithTheNearestBody)
{
    PhysicsFixture f;
    auto& cart = f.Object("cart", {0, 5, 0});
    auto& rb = cart.AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.freezeRotation = true;
    cart.AddComponent<BoxCollider>();
    auto& wheel = f.Object("wheel", {3, 5, 0});
    // The wheel has no body of its own, so its collider belongs to the nearest one up the parent
    // chain, the cart's.
    wheel.transform().SetParent(&cart.transform());
    auto& wheelCollider = wheel.AddComponent<SphereCollider>();
    auto& post = f.Object("post", {-3, 0, 0});
    auto& postCollider = post.AddComponent<BoxCollider>();
    EXPECT_EQ(wheelCollider.attachedRigidbody(), &rb);
    EXPECT_EQ(postCollider.attachedRigidbody(), nullptr);

    rb.SetVelocity({0, 0, 5});
    f.Steps(50);
    EXPECT_NEAR(wheel.transform().position().z, 5.0f, 1e-3f);
    RaycastHit hit;
    // Aimed at the place the wheel should have reached, 5 units along z after one second, to show
    // that the collider moved and not just the transform.
    ASSERT_TRUE(Physics::Raycast({3, 10, 5}, {0, -1, 0}, 20, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider, &wheelCollider);
    EXPECT_EQ(hit.rigidbody, &rb);

    // Moved under the cart, the post rides along; without a body it stays put.
    post.transform().SetParent(&cart.transform());
    f.Steps(10);
    EXPECT_EQ(postCollider.attachedRigidbody(), &rb);
    float z = post.transform().position().z;
    f.Steps(10);
    // Ten steps at speed 5 are 10 * 0.02 * 5 = 1. Taking the difference makes the check
    // independent of where the post was when it was attached.
    EXPECT_NEAR(post.transform().position().z - z, 1.0f, 1e-3f);
    // Removes only the body component; the cart and its colliders stay, now with nothing to attach
    // to.
    Destroy(&rb);
    f.Steps(10);
    EXPECT_EQ(postCollider.attachedRigidbody(), nullptr);
    EXPECT_EQ(f.world.bodyCount(), 0u);
}

TEST(PhysicsBodies, SameSetupGivesTheSameRun)
{
    auto run = [] {
        PhysicsFixture f;
        Floor(f);
        Walls(f, WallMesh(3.0f, -5.0f, 5.0f, 10));
        std::vector<Rigidbody*> units;
        // Neighbours start only 0.35 apart, at three different heights and with four sideways
        // speeds, so they are crowded into each other and the wall. Such contacts would expose any
        // result that depends on the order in which they are handled.
        for (int i = 0; i < 12; ++i) {
            units.push_back(&f.Unit("u", {-2.0f + 0.35f * static_cast<float>(i), -0.5f + 0.1f * (i % 3), 0}));
            units.back()->gameObject().AddComponent<Walk>().velocity = {
                0.3f * static_cast<float>(i % 4) - 0.5f, 0, 4};
        }
        f.Steps(120);
        std::vector<glm::vec3> positions;
        // Positions are copied out because the units go away with the fixture when the lambda
        // returns.
        for (Rigidbody* u : units) positions.push_back(u->position());
        return positions;
    };
    std::vector<glm::vec3> first = run(), second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i; // bit for bit
}

TEST(PhysicsBodies, SceneReloadRebuildsTheWorld)
{
    PhysicsFixture f;
    int built = 0;
    // Runs on each load and captures the counter by reference, so built tells how many times the
    // scene was made.
    f.scene.SetBuilder([&](Scene& s, int) {
        ++built;
        auto& floor = s.CreateGameObject("floor");
        floor.transform().SetPosition({0, -1.5f, 0});
        floor.AddComponent<BoxCollider>().size = {20, 1, 20};
        auto& gate = s.CreateGameObject("gate");
        auto& trigger = gate.AddComponent<BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {4, 4, 4};
        for (int i = 0; i < 10; ++i) {
            auto& unit = s.CreateGameObject("unit");
            unit.transform().SetPosition({-6.0f + 1.2f * static_cast<float>(i), 0.2f, 0});
            unit.AddComponent<Rigidbody>().freezeRotation = true;
            unit.AddComponent<CapsuleCollider>();
        }
    });
    f.scene.LoadSceneNow(0);
    f.Steps(5);
    EXPECT_EQ(f.world.bodyCount(), 10u);
    // Ten capsules, the floor and the gate's trigger.
    EXPECT_EQ(f.world.colliderCount(), 12u);
    SceneManager::LoadScene(0); // at the end of the next frame
    f.Steps(1);
    EXPECT_EQ(built, 2);
    // The same counts as before the reload; bodies left over from the old scene would make it 20.
    EXPECT_EQ(f.world.bodyCount(), 10u);
    EXPECT_EQ(f.world.colliderCount(), 12u);
    f.Steps(50);
    RaycastHit hit;
    // Aimed at the first unit, at x = -6. The gate's trigger box reaches only from -2 to 2, so it
    // is not in the way.
    ASSERT_TRUE(Physics::Raycast({-6, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider->name(), "unit");
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f); // a default capsule (height 2) standing on the floor
}
