/*
 * Checks ray casts, sphere overlaps, layer names, the ignore matrix and collider bounds against
 * geometry worked out by hand. Every test builds its own PhysicsFixture, which resets the physics
 * settings on entry and exit, so layer names and ignored pairs set in one test do not reach the
 * next. The larger checks are tables walked by a loop that streams the row's name or radius into
 * each failure message. Overlap results are compared as ordered name lists, so the order of the
 * answer is tested along with its content.
 */
#include "physics_fixture.h"

#include "engine/core/game_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using enginetest::PhysicsFixture;

namespace {

// Layer numbers, not masks: a query needs 1 << layer, while the fixture's builders take the number
// itself.
constexpr int kWallLayer = 8;
constexpr int kUnitLayer = 9;
constexpr int kEnemyLayer = 10;

// Keeps order and duplicates, so a comparison also catches a collider reported twice or out of
// turn. The names are copied, which lets the result outlive the colliders.
std::vector<std::string> Names(const std::vector<Collider*>& colliders)
{
    std::vector<std::string> names;
    for (Collider* c : colliders) names.push_back(c->name());
    return names;
}

} // namespace

// All targets share one scene, and each ray picks its own through position and mask. No frame runs
// before the casts, so colliders must be found as soon as they are built, and gravity has not yet
// moved the unit.
TEST(PhysicsRaycast, MasksRangeAndHitPoints)
{
    PhysicsFixture f;
    f.Box("box", {0, 0, 5}, {2, 2, 2}, kWallLayer);          // near face at z = 4
    f.Sphere("ball", {4, 0, 5}, 1.0f, kEnemyLayer);          // near point (4, 0, 4)
    f.Unit("unit", {-4, 0, 5}, kUnitLayer);                  // capsule, front at z = 4.75
    f.Box("zone", {0, 0, 2}, {10, 10, 1}, kWallLayer, true); // a trigger in front of all
    // The object sits at x = 8, so the mesh spans x from 7 to 9 and y from -1 to 1 in the world. A
    // ray at y = -1.5 therefore passes half a unit under it.
    auto& wall = f.Object("wall", {8, 0, 0}, kWallLayer).AddComponent<MeshCollider>();
    wall.SetMesh(enginetest::WallMesh(3.0f, -1.0f, 1.0f, 4, -1.0f, 1.0f)); // local z = 3

    struct Ray
    {
        const char* name;
        glm::vec3 origin, dir;
        float maxDistance;
        int mask;
        QueryTriggerInteraction triggers;
        const char* expected; // nullptr: no hit
        glm::vec3 point, normal;
    };
    const int all = Physics::kAllLayers;
    const auto ignore = QueryTriggerInteraction::Ignore, collide = QueryTriggerInteraction::Collide;
    // In "box out of range" the limit of 3.9 ends just short of the face at z = 4. "nearest of
    // two" runs along X at z = 5 and meets the capsule at -4 - 0.25 = -4.25, well before the box
    // at x = -1. The two mesh rays hit the same wall from opposite sides and expect opposite
    // normals, each facing its ray; the mesh has triangles wound both ways.
    const Ray rays[] = {
        {"box face", {0, 0, 0}, {0, 0, 1}, 100, all, ignore, "box", {0, 0, 4}, {0, 0, -1}},
        {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, 100, all, ignore, "box", {0, 0, 4}, {0, 0, -1}},
        {"box out of range", {0, 0, 0}, {0, 0, 1}, 3.9f, all, ignore, nullptr, {}, {}},
        {"box masked out", {0, 0, 0}, {0, 0, 1}, 100, 1 << kEnemyLayer, ignore, nullptr, {}, {}},
        {"trigger only when asked",
         {0, 0, 0},
         {0, 0, 1},
         100,
         all,
         collide,
         "zone",
         {0, 0, 1.5f},
         {0, 0, -1}},
        {"sphere", {4, 0, 0}, {0, 0, 1}, 100, 1 << kEnemyLayer, ignore, "ball", {4, 0, 4}, {0, 0, -1}},
        {"capsule side",
         {-4, 0, 0},
         {0, 0, 1},
         100,
         1 << kUnitLayer,
         ignore,
         "unit",
         {-4, 0, 4.75f},
         {0, 0, -1}},
        {"capsule cap from above",
         {-4, 5, 5},
         {0, -1, 0},
         100,
         1 << kUnitLayer,
         ignore,
         "unit",
         {-4, 0.5f, 5},
         {0, 1, 0}},
        {"starts inside the box", {0, 0, 5}, {0, 0, 1}, 100, 1 << kWallLayer, ignore, nullptr, {}, {}},
        {"mesh front", {8, 0, 0}, {0, 0, 1}, 100, 1 << kWallLayer, ignore, "wall", {8, 0, 3}, {0, 0, -1}},
        {"mesh back",
         {8.5f, 0.5f, 6},
         {0, 0, -1},
         100,
         1 << kWallLayer,
         ignore,
         "wall",
         {8.5f, 0.5f, 3},
         {0, 0, 1}},
        {"mesh passes below", {8, -1.5f, 0}, {0, 0, 1}, 100, 1 << kWallLayer, ignore, nullptr, {}, {}},
        {"nearest of two", {-10, 0, 5}, {1, 0, 0}, 100, all, ignore, "unit", {-4.25f, 0, 5}, {-1, 0, 0}},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, all, ignore, nullptr, {}, {}},
    };
    for (const Ray& r : rays) {
        RaycastHit hit;
        bool found = Physics::Raycast(r.origin, r.dir, r.maxDistance, r.mask, hit, r.triggers);
        // Fatal on purpose: after a mismatch the hit may hold nothing, and the lines below
        // dereference its collider.
        ASSERT_EQ(found, r.expected != nullptr) << r.name;
        if (!found) continue;
        EXPECT_EQ(hit.collider->name(), r.expected) << r.name;
        EXPECT_NEAR(glm::length(hit.point - r.point), 0.0f, 1e-4f) << r.name;
        EXPECT_NEAR(glm::length(hit.normal - r.normal), 0.0f, 1e-4f) << r.name;
        // Distance is in world units even when the direction is not of unit length: the {0, 0, 7}
        // ray must report 4, not 4/7.
        EXPECT_NEAR(hit.distance, glm::length(r.point - r.origin), 1e-4f) << r.name;
        EXPECT_EQ(hit.transform, &hit.collider->transform()) << r.name;
    }
}

// The unit's front at z = 2.75 hides the box, whose near face is at z = 5.5, until the unit is
// destroyed.
TEST(PhysicsRaycast, ReportsTheBodyAndSkipsObjectsBeingDestroyed)
{
    PhysicsFixture f;
    Rigidbody& unit = f.Unit("unit", {0, 0, 3});
    f.Box("behind", {0, 0, 6}, {2, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.rigidbody, &unit);
    Destroy(&unit.gameObject()); // outside a frame: gone at once
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider->name(), "behind");
    // The same hit is reused, so this also proves that a cast onto a collider without a body
    // clears the rigidbody left by the previous one.
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST(PhysicsOverlapSphere, CreationOrderFilteredByMask)
{
    // The same layout built in a scrambled order twice: the answer follows creation, not space.
    auto run = [](const std::vector<int>& order) {
        // The fixture dies when the lambda returns. Names runs before that, so only strings leave
        // and no collider pointer dangles.
        PhysicsFixture f;
        const glm::vec3 spots[] = {{3, 0, 1}, {-2, 0, 4}, {0, 1, -3}, {40, 0, 0}, {1, 0, 0}, {0, 0, 60}};
        for (int i : order) {
            // Even indices become enemies and odd ones units: the enemy mask can match only u0, u2
            // and u4, while u1, u3 and u5 show up under the full mask if they are in range.
            int layer = i % 2 == 0 ? kEnemyLayer : kUnitLayer;
            f.Unit("u" + std::to_string(i), spots[i], layer);
        }
        f.Steps(1);
        return std::make_pair(Names(Physics::OverlapSphere({0, 0, 0}, 50.0f, 1 << kEnemyLayer)),
                              Names(Physics::OverlapSphere({0, 0, 0}, 50.0f, Physics::kAllLayers)));
    };
    auto [enemies, all] = run({4, 1, 5, 0, 3, 2});
    EXPECT_EQ(enemies, (std::vector<std::string>{"u4", "u0", "u2"})); // u5 is beyond the radius
    EXPECT_EQ(all, (std::vector<std::string>{"u4", "u1", "u0", "u3", "u2"}));
    // A second world built in the same order must give the same lists, so the answer may not
    // depend on anything that varies between runs, such as addresses.
    auto again = run({4, 1, 5, 0, 3, 2});
    EXPECT_EQ(again.first, enemies);
    EXPECT_EQ(again.second, all);
}

TEST(PhysicsOverlapSphere, ExactShapesTriggersAndDestroyedObjects)
{
    PhysicsFixture f;
    f.Box("box", {2, 0, 0}, {1, 1, 1});              // nearest point at x = 1.5
    f.Sphere("ball", {0, 0, 2.2f}, 0.5f);            // nearest point at z = 1.7
    f.Box("zone", {-3, 0, 0}, {1, 1, 1}, 0, true);   // nearest point at x = -2.5
    Rigidbody& unit = f.Unit("unit", {0, 0, -1.6f}); // capsule side at z = -1.35
    auto& wall = f.Object("wall", {0, 0, 0}).AddComponent<MeshCollider>();
    wall.SetMesh(enginetest::WallMesh(-2.0f, -1.0f, 1.0f, 2));

    struct Query
    {
        float radius;
        QueryTriggerInteraction triggers;
        std::vector<std::string> expected;
    };
    const auto ignore = QueryTriggerInteraction::Ignore, collide = QueryTriggerInteraction::Collide;
    // Each radius passes one more nearest point than the last: 1.35 for the unit, then 1.5, 1.7, 2
    // for the wall and 2.5 for the zone. Lists follow creation, so at 1.6 the box comes before the
    // unit although the unit is closer. The last two rows share a radius and differ only in
    // whether the trigger zone counts.
    const Query queries[] = {
        {1.3f, collide, {}},
        {1.4f, collide, {"unit"}},
        {1.6f, collide, {"box", "unit"}},
        {1.8f, collide, {"box", "ball", "unit"}},
        {2.1f, collide, {"box", "ball", "unit", "wall"}},
        {2.6f, collide, {"box", "ball", "zone", "unit", "wall"}},
        {2.6f, ignore, {"box", "ball", "unit", "wall"}},
    };
    for (const Query& q : queries)
        EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, q.radius, Physics::kAllLayers, q.triggers)),
                  q.expected)
            << q.radius;

    // Destroyed in this frame, still in the world until the frame ends: queries no longer see it.
    struct DestroyUnit : ComponentOf<DestroyUnit>
    {
        Rigidbody* unit = nullptr;
        std::vector<std::string> seen;
        void Update() override
        {
            Destroy(&unit->gameObject());
            std::vector<Collider*> found;
            // The same radius returned the box and the unit in the table above, so a result of the
            // box alone can only come from the pending destruction.
            Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.6f, found);
            seen = Names(found);
        }
    };
    auto& probe = f.scene.CreateGameObject("probe").AddComponent<DestroyUnit>();
    // Has to be set before the frame runs, since Update dereferences it without a check.
    probe.unit = &unit;
    f.Steps(1);
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"box"}));
}

TEST(PhysicsLayers, NamesAndMatrix)
{
    PhysicsFixture f;
    Physics::SetLayerName(8, "Terrain");
    Physics::SetLayerName(10, "Enemy");
    EXPECT_EQ(LayerMask::NameToLayer("Terrain"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(LayerMask::LayerToName(0), "Default");
    // A mask is the union of one bit per layer: 256 | 1024 = 1280.
    EXPECT_EQ(LayerMask::GetMask({"Terrain", "Enemy"}), (1 << 8) | (1 << 10));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 10));
    // Set as (10, 8) and read back as (8, 10): the matrix is symmetric. The (8, 8) check shows
    // that the layer's pairing with itself is left alone.
    Physics::IgnoreLayerCollision(10, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 10));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));

    // A body on an ignored layer falls through the floor; on another layer it lands.
    f.Box("floor", {0, -0.5f, 0}, {20, 1, 20}, 8);
    // Both capsules start with their centre at y = 1, half a unit above the floor's top at y = 0.
    // They are 3 apart, so they cannot touch each other.
    Rigidbody& ghost = f.Unit("ghost", {0, 1, 0}, 10);
    Rigidbody& solid = f.Unit("solid", {3, 1, 0}, 0);
    f.Steps(100);
    // The floor's underside is at y = -1, so anything below -5 has gone right through. The solid
    // unit rests with its centre half a capsule height, 0.5, above the floor.
    EXPECT_LT(ghost.position().y, -5.0f);
    EXPECT_NEAR(solid.position().y, 0.5f, 0.05f);
}

// No frames run here, so the dynamic unit stays where it was placed and its box can be stated
// exactly.
TEST(PhysicsColliders, BoundsFollowPoseAndScale)
{
    PhysicsFixture f;
    struct Case
    {
        const char* name;
        Collider* collider;
        glm::vec3 min, max;
    };
    BoxCollider& box = f.Box("box", {1, 2, 3}, {2, 4, 6});
    // The offset moves the box's centre to (1, 3, 3). After the quarter turn the half extents are
    // (3, 2, 1), which gives (-2, 1, 2) to (4, 5, 4).
    box.center = {0, 1, 0};
    box.transform().SetLocalEulerAngles({0, 90, 0}); // x and z swap
    SphereCollider& ball = f.Sphere("ball", {0, 0, 0}, 0.5f);
    // A sphere stays round under uneven scale and takes the largest axis: 0.5 * 3 = 1.5 in every
    // direction.
    ball.transform().SetLocalScale({1, 3, 2});
    Rigidbody& unit = f.Unit("unit", {0, 0, 10});
    unit.transform().SetLocalEulerAngles({0, 0, 90}); // lying along X
    auto& wall = f.Object("wall", {5, 0, 0}).AddComponent<MeshCollider>();
    wall.SetMesh(enginetest::WallMesh(3, -1, 1, 2));
    const Case cases[] = {
        {"box", &box, {-2, 1, 2}, {4, 5, 4}},
        {"ball", &ball, {-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}},
        {"capsule", unit.GetComponent<CapsuleCollider>(), {-0.5f, -0.25f, 9.75f}, {0.5f, 0.25f, 10.25f}},
        {"mesh", &wall, {4, -1, 3}, {6, 0, 3}},
    };
    for (const Case& c : cases) {
        // The very first read comes before any SyncTransforms call in this test, and later reads
        // follow at least one. Bounds must agree either way, so callers need not sync before
        // asking.
        for (bool simulated : {false, true}) {
            Bounds b = c.collider->bounds();
            EXPECT_NEAR(glm::length(b.min() - c.min), 0.0f, 1e-4f) << c.name << " " << simulated;
            EXPECT_NEAR(glm::length(b.max() - c.max), 0.0f, 1e-4f) << c.name << " " << simulated;
            Physics::SyncTransforms();
        }
    }
}
