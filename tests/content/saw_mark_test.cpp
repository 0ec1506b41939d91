// The toothed mark painted on the sand over a slot or patrol saw: it shows over untouched sand and
// goes once the sand over the blade is dug, while the blade itself stays drawn.
#include "../crowd/crowd_fixture.h"
#include "content/prefabs.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "scenery/sand_mark.h"
#include "terrain/mesh_grid_prefab.h"
#include "terrain/terrain_generator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using crowdtest::CrowdFixture;

// One row of three mesh grids of 21 tiles of 0.5 (x -15 .. 15, z -5 .. 5), untouched.
struct SawMarkFixture : CrowdFixture
{
    engine::Ref<TerrainGenerator> terrain;

    SawMarkFixture()
    {
        MeshGrid& gridTemplate = MeshGridPrefab::Build(templates, {});
        TerrainGenerator& generator = scene.CreateGameObject("Terrain").AddComponent<TerrainGenerator>();
        generator.meshGridTemplate = &gridTemplate;
        generator.xSubdivisions = 3;
        generator.ySubdivisions = 1;
        generator.gridSize = 21;
        generator.gridScale = 0.5f;
        generator.GenerateTerrain();
        terrain = &generator;
        levels->terrainGenerator = &generator;
    }
};

int DrawnRenderers(const engine::GameObject& root)
{
    int drawn = 0;
    for (const engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->enabled()) ++drawn;
    return drawn;
}

TEST(SawMark, ShowsOverUntouchedSandAndGoesWhenTheSandOverTheBladeIsDug)
{
    for (const std::string kind : {"ObstacleSaw", "PatrolSaw"}) {
        SCOPED_TRACE(kind);
        SawMarkFixture f;
        engine::GameObject& saw = *Prefabs::Shared().Place(kind, f.scene, nullptr);
        // On the floor under the sand, as a level places it; the blade stands still for the test.
        saw.transform().SetPosition({4.0f, -1.0f, 0.0f});
        SandMark* mark = saw.GetComponentInChildren<SandMark>();
        ASSERT_NE(mark, nullptr);
        const int all = DrawnRenderers(saw);
        const int markDrawn = DrawnRenderers(mark->gameObject());
        ASSERT_GT(markDrawn, 0);
        ASSERT_GT(all, markDrawn);

        f.Frames(2);
        EXPECT_TRUE(mark->shown());
        EXPECT_EQ(DrawnRenderers(saw), all);

        // A dig elsewhere leaves it.
        f.terrain->EditMeshGrids({-10.0f, 0.0f, -2.0f}, {-10.0f, 0.0f, 2.0f}, 4);
        f.Frames(2);
        EXPECT_TRUE(mark->shown());

        // Dug wide over the whole slot or track: the mark goes, the rest of the trap stays.
        const glm::vec3 at = mark->transform().position();
        f.terrain->EditMeshGrids({at.x, 0.0f, at.z - 3.0f}, {at.x, 0.0f, at.z + 3.0f}, 6);
        f.Frames(2);
        EXPECT_FALSE(mark->shown());
        EXPECT_EQ(DrawnRenderers(mark->gameObject()), 0);
        EXPECT_EQ(DrawnRenderers(saw), all - markDrawn);
    }
}

} // namespace
