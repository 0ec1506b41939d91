/*
 * Tests how bodies meet boxes and mesh walls: capsules settling on a box in various poses, units
 * walking into walls, and fast bodies against a thin wall. These tests build a fresh
 * PhysicsFixture per table entry, run a fixed number of steps and compare the final position with
 * one worked out from the shapes' sizes. The segment and box test needs no world and calls the
 * geometry function directly.
 */
#include "physics_fixture.h"

#include "engine/physics/shape_geometry.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::PhysicsFixture;

TEST(PhysicsContacts, CapsulesComeToRestOnBoxesInEveryPose)
{
    struct Case
    {
        const char* name;
        int axis;           // capsule direction
        glm::vec3 tilt;     // capsule Euler angles, degrees
        glm::vec3 boxSize;  // box centred at (0, -0.5, 0)
        glm::vec3 boxTurn;  // box Euler angles
        // The box's top is at y = 0, so this is how far the capsule reaches below its centre: 0.5
        // standing, its radius of 0.25 lying, and 1.0 standing at scale 2.
        float restY;        // expected height of the capsule's centre
        float scale = 1.0f; // of the capsule's transform
    };
    const Case cases[] = {
        {"upright on a floor", CapsuleCollider::kAxisY, {0, 0, 0}, {10, 1, 10}, {0, 0, 0}, 0.5f},
        {"lying along X", CapsuleCollider::kAxisX, {0, 0, 0}, {10, 1, 10}, {0, 0, 0}, 0.25f},
        {"lying along Z", CapsuleCollider::kAxisZ, {0, 0, 0}, {10, 1, 10}, {0, 0, 0}, 0.25f},
        {"upright one turned over", CapsuleCollider::kAxisY, {0, 0, 90}, {10, 1, 10}, {0, 0, 0}, 0.25f},
        {"on a turned floor", CapsuleCollider::kAxisY, {0, 0, 0}, {10, 1, 10}, {0, 37, 0}, 0.5f},
        // Across a narrow beam: neither end is above it, the middle of the capsule rests on it.
        {"across a beam", CapsuleCollider::kAxisX, {0, 0, 0}, {0.2f, 1, 10}, {0, 0, 0}, 0.25f},
        {"on a beam turned 45 degrees", CapsuleCollider::kAxisX, {0, 0, 0}, {0.2f, 1, 10}, {0, 45, 0}, 0.25f},
        // A big soldier: the collider grows with the transform's scale.
        {"scaled twice", CapsuleCollider::kAxisY, {0, 0, 0}, {10, 1, 10}, {0, 0, 0}, 1.0f, 2.0f},
    };
    for (const Case& c : cases) {
        PhysicsFixture f;
        BoxCollider& box = f.Box("box", {0, -0.5f, 0}, c.boxSize);
        box.transform().SetLocalEulerAngles(c.boxTurn);
        // The centre starts at y = 1, so an ordinary upright capsule drops by 0.5, while the one
        // scaled twice starts just touching the box.
        Rigidbody& unit = f.Unit("unit", {0, 1.0f, 0});
        unit.transform().SetLocalEulerAngles(c.tilt);
        unit.transform().SetLocalScale(glm::vec3(c.scale));
        unit.GetComponent<CapsuleCollider>()->direction = c.axis;
        f.Steps(150);
        EXPECT_NEAR(unit.position().y, c.restY, 0.02f) << c.name;
        // The height alone would not show a capsule that crept sideways along X while settling.
        EXPECT_NEAR(unit.position().x, 0.0f, 0.02f) << c.name;
        EXPECT_NEAR(glm::length(unit.velocity()), 0.0f, 0.05f) << c.name;
    }
}

TEST(PhysicsContacts, UnitsStopAtBoxAndMeshWalls)
{
    struct Case
    {
        bool mesh;
        float speed;
    };
    for (Case c : {Case{false, 2}, Case{false, 6}, Case{true, 2}, Case{true, 6}}) {
        PhysicsFixture f;
        f.Box("floor", {0, -1.5f, 0}, {40, 1, 40});
        if (c.mesh)
            f.Object("walls", {0, 0, 0})
                .AddComponent<MeshCollider>()
                .SetMesh(enginetest::WallMesh(3, -5, 5, 10));
        else
            f.Box("wall", {0, -0.5f, 3.5f}, {10, 1, 1}); // face at z = 3
        // The floor's top is at y = -1 and the unit reaches 0.5 below its centre, so it starts out
        // standing on the floor.
        Rigidbody& unit = f.Unit("unit", {0.3f, -0.5f, 0});
        for (int i = 0; i < 150; ++i) {
            // Set again before each step, because the wall takes the forward speed away and the
            // unit has to keep pressing. The vertical speed is passed through so that gravity and
            // the floor still act on it.
            unit.SetVelocity({0, unit.velocity().y, c.speed});
            f.Steps(1);
        }
        // The centre stops one radius short of the face, at z = 2.75. The height check below shows
        // that pressing on the wall neither lifts the unit nor sinks it.
        EXPECT_NEAR(unit.position().z, 3.0f - 0.25f, 0.06f) << (c.mesh ? "mesh " : "box ") << c.speed;
        EXPECT_NEAR(unit.position().y, -0.5f, 0.05f) << (c.mesh ? "mesh " : "box ") << c.speed;
    }
}

TEST(PhysicsContacts, ClosestPointOfASegmentToABox)
{
    struct Case
    {
        const char* name;
        glm::vec3 a, b;
        float t;
    };
    // Half extents of a box centred on the origin, so its faces lie at -1 and 1 on each axis.
    const glm::vec3 h(1, 1, 1);
    const Case cases[] = {
        {"end nearest", {3, 0, 0}, {5, 0, 0}, 0.0f},
        {"other end nearest", {5, 0, 0}, {3, 0, 0}, 1.0f},
        {"passes an edge", {-1, 3, 2}, {3, -1, 2}, 0.5f},      // nearest to the edge through (1, 1, z)
        {"cuts a corner off", {3, -2, 0}, {-1, 2, 0}, 0.625f}, // deepest at (0.5, 0.5, 0)
        {"through the middle", {-3, 0, 0}, {3, 0, 0}, 0.5f},
    };
    // The function takes the start and the vector to the end, not two points, and gives the place
    // along the segment from 0 to 1. Where the segment runs inside the box, the deepest point
    // counts: the corner case is inside from t = 0.5 to 0.75, and the answer is 0.625.
    for (const Case& c : cases) EXPECT_NEAR(SegmentBoxClosest(c.a, c.b - c.a, h), c.t, 1e-3f) << c.name;
}

TEST(PhysicsContacts, ContinuousDetectionStopsFastBodiesAtThinWalls)
{
    struct Case
    {
        CollisionDetectionMode mode;
        bool ignoredLayer;
        bool stopped;
    };
    const Case cases[] = {
        {CollisionDetectionMode::Discrete, false, false},
        {CollisionDetectionMode::Continuous, false, true},
        {CollisionDetectionMode::Continuous, true, false}, // the layer matrix still applies
    };
    for (const Case& c : cases) {
        PhysicsFixture f;
        // Written for each case, also with false, so that no case depends on what an earlier one
        // left in the layer matrix.
        Physics::IgnoreLayerCollision(8, 9, c.ignoredLayer);
        f.Box("wall", {0, 0, 3}, {10, 10, 0.05f}, 8);
        Rigidbody& unit = f.Unit("unit", {0, 0, 0}, 9);
        unit.useGravity = false;
        unit.collisionDetectionMode = c.mode;
        // In discrete mode the steps end at z = 1.2, 2.4 and 3.6. At 2.4 the unit's front is at
        // 2.65, short of the wall, and at 3.6 its back is already past it, so no step ends with
        // the two touching.
        unit.SetVelocity({0, 0, 60}); // 1.2 units per step against a wall 0.05 thick
        f.Steps(10);
        EXPECT_EQ(unit.position().z < 3.0f, c.stopped)
            << static_cast<int>(c.mode) << " ignored " << c.ignoredLayer << " z " << unit.position().z;
    }
}
