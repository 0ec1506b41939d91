// Big crowds against the sand's walls: however hard hundreds of soldiers press, none ends up inside
// the uncarved sand.
#include "crowd_fixture.h"
#include "terrain/mesh_grid.h"
#include "terrain/mesh_grid_prefab.h"
#include "terrain/terrain_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using crowdtest::CrowdFixture;

// Mesh grids of 21 tiles of 0.5: tile centres 10 units apart, the first spanning z -5 .. 5.
constexpr int kGridSize = 21;
constexpr float kGridScale = 0.5f;
constexpr float kSandStartZ = -5.0f;
constexpr float kCourseHalfWidth = 15.0f; // three mesh grids across

// The crowd course with a terrain of 3 x 2 untouched mesh grids (x -15 .. 15, z -5 .. 15) and tall
// side walls, so the only way forward is through the sand.
struct SandFixture : CrowdFixture
{
    engine::Ref<TerrainGenerator> terrain;

    SandFixture()
    {
        MeshGrid& gridTemplate = MeshGridPrefab::Build(templates, {});
        TerrainGenerator& generator = scene.CreateGameObject("Terrain").AddComponent<TerrainGenerator>();
        generator.meshGridTemplate = &gridTemplate;
        generator.xSubdivisions = 3;
        generator.ySubdivisions = 2;
        generator.gridSize = kGridSize;
        generator.gridScale = kGridScale;
        generator.GenerateTerrain();
        terrain = &generator;
        levels->terrainGenerator = &generator;
        for (float side : {-1.0f, 1.0f})
            AddWall({side * (kCourseHalfWidth + 0.5f), 0.0f, 0.0f}, {1.0f, 8.0f, 80.0f});
    }

    // `count` soldiers in rows of `columns`, 0.6 apart, the front row at `frontZ`.
    void AddRows(int count, int columns, float frontZ)
    {
        for (int i = 0; i < count; ++i) {
            float x = (static_cast<float>(i % columns) - 0.5f * static_cast<float>(columns - 1)) * 0.6f;
            AddSoldier({x, -0.5f, frontZ - 0.6f * static_cast<float>(i / columns)});
        }
    }

    float FrontZ() const
    {
        float front = -1e9f;
        for (engine::Transform* s : crowd->children()) front = std::max(front, s->position().z);
        return front;
    }
};

TEST(SandWall, ACrowdOfHundredsPressingOnUncarvedSandStaysOnTheOpenSide)
{
    // A small crowd is held by the wall's contacts alone; hundreds squeeze their front row through
    // it unless soldiers are put back.
    struct Case
    {
        int soldiers;
        int columns;
    };
    for (auto [soldiers, columns] : {Case{10, 10}, Case{400, 40}}) {
        SandFixture f;
        f.AddRows(soldiers, columns, kSandStartZ - 1.0f);
        float worst = -1e9f;
        for (int second = 0; second < 8; ++second) {
            f.Seconds(1.0f);
            worst = std::max(worst, f.FrontZ());
        }
        EXPECT_EQ(f.SoldierCount(), soldiers);
        // A pinned soldier's centre may reach the wall's plane, never beyond it.
        EXPECT_LE(worst, kSandStartZ + 0.01f) << soldiers << " soldiers";
    }
}

TEST(SandWall, AMultiplierInADugPocketKeepsItsCloneCrowdInThePocket)
{
    SandFixture f;
    // A pocket carved in the middle of the first row of mesh grids, sealed by sand on every side.
    f.terrain->EditMeshGrids({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 6.0f}, 6);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (float x = -8.0f; x <= 8.0f; x += 0.1f)
        for (float z = -4.9f; z <= 12.0f; z += 0.1f)
            if (!f.terrain->IsSand({x, -0.5f, z})) {
                lo = glm::min(lo, glm::vec3(x, 0.0f, z));
                hi = glm::max(hi, glm::vec3(x, 0.0f, z));
            }
    ASSERT_LT(lo.x, -2.0f);
    ASSERT_GT(hi.x, 2.0f);
    ASSERT_GT(lo.z, kSandStartZ) << "the pocket must not open onto the course behind the sand";

    f.AddGate(2.5f, AmountEffector::Effect::Multiplier, 5);
    f.AddRows(48, 6, 1.7f);
    f.Seconds(6.0f);

    ASSERT_GT(f.SoldierCount(), 200);
    int outside = 0;
    for (engine::Transform* s : f.crowd->children()) {
        glm::vec3 p = s->position();
        // One step of tolerance around the carved tiles' extent.
        outside += p.x < lo.x - 0.15f || p.x > hi.x + 0.15f || p.z < lo.z - 0.15f || p.z > hi.z + 0.15f;
    }
    EXPECT_EQ(outside, 0) << "of " << f.SoldierCount() << " soldiers";
}

TEST(SandWall, SandIsWhereTheSurfaceIsAndNowhereElse)
{
    SandFixture f;
    f.terrain->EditMeshGrids({0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 3.0f}, 4);
    struct Case
    {
        glm::vec3 point;
        float reach;
        bool sand;
    };
    const Case cases[] = {
        {{-10.0f, -0.5f, 8.0f}, 0.0f, true},  // untouched, inside a mesh grid of the second column
        {{0.0f, -0.5f, 3.0f}, 0.0f, false},   // the dug hole
        {{0.0f, -0.5f, -5.5f}, 0.0f, false},  // in front of the sand
        {{16.0f, -0.5f, 8.0f}, 0.0f, false},  // beside the terrain
        {{0.0f, -0.5f, 15.5f}, 0.0f, false},  // past its far end
        {{-10.0f, 0.5f, 8.0f}, 0.0f, false},  // above the surface
        {{-10.0f, 0.5f, 8.0f}, 1.0f, true},   // ... within reach of it
        {{-10.0f, -1.5f, 8.0f}, 0.0f, false}, // below the walls' foot
        {{-10.0f, -0.5f, 5.0f}, 0.0f, true},  // on the border two mesh grids share
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.terrain->IsSand(c.point, c.reach), c.sand)
            << c.point.x << ", " << c.point.y << ", " << c.point.z << " reach " << c.reach;
}

} // namespace
