// A pool's surface ripples on its own grid, inside the pool and close to its rest height, while its
// trigger stays where it was.
#include "content/prefabs.h"
#include "content/water_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Returns the live mesh by reference, so later reads through it see the ripples; a test that needs
// an earlier shape must copy the vertices.
engine::Mesh& SurfaceMesh(engine::GameObject& pool)
{
    return *pool.transform().Find("Surface")->gameObject().GetComponent<engine::MeshFilter>()->mesh;
}

} // namespace

TEST(WaterSurface, RipplesWithinThePoolAndEachPoolOnItsOwnMesh)
{
    enginetest::SceneFixture f;
    PrefabParams params(Prefabs::Shared().Find("Water")->params);
    params.Set("width", 4.0f);
    params.Set("length", 3.0f);
    engine::GameObject& pool = *Prefabs::Shared().Place("Water", f.scene, nullptr, params);
    // Built from the same parameters as the first pool, the case in which a shared mesh would be
    // most likely.
    engine::GameObject& other = *Prefabs::Shared().Place("Water", f.scene, nullptr, params);
    // A copy of the component, not a reference, so it keeps the centre and size from before any
    // frame ran.
    const engine::BoxCollider trigger = *pool.GetComponent<engine::BoxCollider>();
    f.Frames(1);

    engine::Mesh& mesh = SurfaceMesh(pool);
    EXPECT_NE(&mesh, &SurfaceMesh(other)) << "a pool's ripples must not move another's surface";
    const auto* water = pool.transform().Find("Surface")->gameObject().GetComponent<WaterSurface>();
    ASSERT_NE(water, nullptr);
    glm::vec3 lo, hi;
    mesh.Bounds(lo, hi);
    // The surface is centred on the pool: a width of 4 spans x from -2 to 2, and a length of 3
    // spans z from -1.5 to 1.5.
    EXPECT_NEAR(lo.x, -2.0f, 1e-4f);
    EXPECT_NEAR(hi.x, 2.0f, 1e-4f);
    EXPECT_NEAR(lo.z, -1.5f, 1e-4f);
    EXPECT_NEAR(hi.z, 1.5f, 1e-4f);
    EXPECT_GT(mesh.vertices.size(), 4u) << "a grid, not the flat quad";

    const std::vector<glm::vec3> before = mesh.vertices;
    const uint64_t version = mesh.version;
    f.Frames(20);
    EXPECT_GT(mesh.version, version) << "the surface is redrawn as it moves";
    int moved = 0;
    // Ripples may change height only; x and z must match exactly, which keeps the surface within
    // the pool's outline.
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        if (std::abs(mesh.vertices[i].y - before[i].y) > 1e-3f) ++moved;
        EXPECT_EQ(mesh.vertices[i].x, before[i].x);
        EXPECT_EQ(mesh.vertices[i].z, before[i].z);
    }
    // Asks for a majority rather than all, as a vertex can be back near its old height at the
    // moment of sampling.
    EXPECT_GT(moved, static_cast<int>(mesh.vertices.size()) / 2);
    mesh.Bounds(lo, hi);
    // Crest to trough can span at most twice the amplitude; the small extra allows for rounding.
    EXPECT_LT(hi.y - lo.y, 2.0f * water->amplitude + 1e-4f);

    const engine::BoxCollider& now = *pool.GetComponent<engine::BoxCollider>();
    EXPECT_EQ(now.center.get(), trigger.center.get());
    EXPECT_EQ(now.size.get(), trigger.size.get());
}
