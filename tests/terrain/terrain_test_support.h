#pragma once
// A live scene with the real mesh-grid template and a terrain generator, plus small helpers shared by
// the terrain tests.
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/test_support.h"
#include "terrain/coord.h"
#include "terrain/mesh_generator.h"
#include "terrain/mesh_grid.h"
#include "terrain/mesh_grid_prefab.h"
#include "terrain/terrain_generator.h"

#include <memory>
#include <vector>

// Reaches the private tile helpers of a mesh grid.
struct MeshGridProbe
{
    static std::vector<Coord> GetLine(MeshGrid& grid, Coord from, Coord to) { return grid.GetLine(from, to); }
    static Coord WorldPointToTile(const MeshGrid& grid, glm::vec3 p) { return grid.WorldPointToTile(p); }
};

struct TerrainGeneratorProbe
{
    static bool IsCandidate(const TerrainGenerator& g, int k, glm::vec3 hit, int radius)
    {
        return g.IsCandidate(k, hit, radius);
    }
};

namespace terraintest {

struct TerrainFixture : enginetest::SceneFixture
{
    engine::Scene templates{engine::Scene::Kind::Templates};
    MeshGrid* templateGrid = nullptr;
    TerrainGenerator* generator = nullptr;

    explicit TerrainFixture(MeshGridPrefabSettings prefab = {})
    {
        engine::Log::SetQuiet(true);
        engine::Log::ResetCounts();
        engine::Prefs::Use(nullptr);
        templateGrid = &MeshGridPrefab::Build(templates, prefab);
        generator = &scene.CreateGameObject("Terrain").AddComponent<TerrainGenerator>();
        generator->meshGridTemplate = templateGrid;
    }

    void Layout(int x, int y, int size, float scale)
    {
        generator->xSubdivisions = x;
        generator->ySubdivisions = y;
        generator->gridSize = size;
        generator->gridScale = scale;
    }

    MeshGrid& Grid(int k) { return *generator->meshGrids.at(static_cast<size_t>(k)); }
    MeshGenerator& Builder(int k) { return *Grid(k).GetComponent<MeshGenerator>(); }
    const engine::Mesh& Surface(int k) { return *Builder(k).cave->mesh; }
    const engine::Mesh& Walls(int k) { return *Builder(k).walls->mesh; }
};

// A single mesh grid object built from the real template, outside any terrain generator.
inline MeshGrid& MakeGrid(TerrainFixture& f, int size, float scale, glm::vec3 position = glm::vec3(0.0f))
{
    engine::GameObject& go =
        f.scene.Instantiate(f.templateGrid->gameObject(), position, glm::quat(1, 0, 0, 0));
    MeshGrid& grid = *go.GetComponent<MeshGrid>();
    grid.gridSize = size;
    grid.gridScale = scale;
    return grid;
}

// The world centre of tile (x, y) of a mesh grid at `origin` (tileY runs along world Z).
inline glm::vec3 TileCentre(glm::vec3 origin, int size, float scale, int x, int y)
{
    float h = (scale * static_cast<float>(size) - scale) * 0.5f;
    return {origin.x - h + scale * static_cast<float>(x), 0.0f, origin.z - h + scale * static_cast<float>(y)};
}

inline Array2D<int32_t> MapFrom(std::vector<std::vector<int32_t>> rows)
{
    Array2D<int32_t> map(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()));
    for (int x = 0; x < map.GetLength0(); ++x)
        for (int y = 0; y < map.GetLength1(); ++y)
            map(x, y) = rows[static_cast<size_t>(x)][static_cast<size_t>(y)];
    return map;
}

} // namespace terraintest
