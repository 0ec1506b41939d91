// Speed of digging: one dig step in the middle of a level-sized sand field, the game's code against the
// plain reference implementation, and the refresh of one mesh grid's wall collider.
#include "terrain_reference/literal_terrain.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "terrain/mesh_generator.h"
#include "terrain/mesh_grid.h"
#include "terrain/mesh_grid_prefab.h"
#include "terrain/terrain_generator.h"

#include <benchmark/benchmark.h>

#include <iterator>

namespace {

// 3 x 12 mesh grids of 21 tiles at 0.5: the sand of a long level.
const TerrainSettings kLayout{3, 12, 21, 0.5f};
constexpr int kRadius = 2;
// An 8-tile stroke (4 world units) across the centre of column 1, row 6; every other step one tile
// further along the course, so no step repeats the one before.
const glm::vec3 kStrokeFrom{-2.0f, 0.0f, 60.0f};
const glm::vec3 kStrokeTo{2.0f, 0.0f, 60.0f};
const glm::vec3 kStrokeShift{0.0f, 0.0f, 0.5f};

TerrainGeneratorData BlankData()
{
    TerrainGeneratorData data;
    data.terrainSettings = kLayout;
    data.meshGridsDatas.resize(static_cast<size_t>(kLayout.meshGridCount()));
    return data;
}

struct GameTerrain
{
    engine::Scene scene;
    engine::Scene templates{engine::Scene::Kind::Templates};
    TerrainGenerator* generator = nullptr;

    GameTerrain()
    {
        engine::Log::SetQuiet(true);
        engine::Time::Reset();
        engine::Scene::SetCurrent(&scene);
        generator = &scene.CreateGameObject("Terrain").AddComponent<TerrainGenerator>();
        generator->meshGridTemplate =
            &MeshGridPrefab::Build(templates, {kLayout.gridSize, kLayout.gridScale, true});
        generator->GenerateTerrain(BlankData());
    }
    ~GameTerrain() { engine::Scene::SetCurrent(nullptr); }
};

// The layout after a minute of play: a zigzag channel runs through every mesh grid around the finger,
// so each of them has walls whose crossings a new stroke shifts, and none can reuse its last meshes.
TerrainGeneratorData CarvedData()
{
    GameTerrain terrain;
    glm::vec3 corners[] = {{-12, 0, 44}, {12, 0, 50}, {-12, 0, 57}, {12, 0, 64}, {-12, 0, 71}, {12, 0, 77}};
    glm::vec3 previous = corners[0];
    for (size_t c = 1; c < std::size(corners); ++c) {
        for (int step = 1; step <= 24; ++step) {
            glm::vec3 hit =
                corners[c - 1] + (corners[c] - corners[c - 1]) * (static_cast<float>(step) / 24.0f);
            terrain.generator->EditMeshGrids(previous, hit, kRadius);
            previous = hit;
        }
    }
    TerrainGeneratorData data;
    data.terrainSettings = kLayout;
    data.meshGridsDatas = terrain.generator->GetMeshGridDatas();
    return data;
}

} // namespace

// One EditMeshGrids on the carved layout: field, crossings and the mesh rebuild of every candidate mesh
// grid. No physics world runs, so handing the walls to their colliders is only a pointer store.
static void BM_DigStep(benchmark::State& state, bool literal, bool carved)
{
    TerrainGeneratorData data = carved ? CarvedData() : BlankData();
    int i = 0;
    if (literal) {
        terrain_reference::LiteralTerrain terrain;
        terrain.GenerateTerrain(data);
        for (auto _ : state) {
            state.PauseTiming();
            for (size_t k = 0; k < terrain.meshGrids.size(); ++k)
                terrain.meshGrids[k].GenerateGrid(&data.meshGridsDatas[k]);
            glm::vec3 shift = kStrokeShift * static_cast<float>(i++ & 1);
            state.ResumeTiming();
            terrain.EditMeshGrids(kStrokeFrom + shift, kStrokeTo + shift, kRadius);
        }
        return;
    }
    GameTerrain terrain;
    terrain.generator->GenerateTerrain(data);
    auto count = [&](bool full) {
        int64_t n = 0;
        for (auto& grid : terrain.generator->meshGrids) {
            auto* g = grid->GetComponent<MeshGenerator>();
            n += full ? g->rebuildCount() : g->buildCount();
        }
        return n;
    };
    int64_t builds = count(false), rebuilds = count(true);
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t k = 0; k < data.meshGridsDatas.size(); ++k)
            terrain.generator->meshGrids[k]->GenerateGrid(data.meshGridsDatas[k]);
        glm::vec3 shift = kStrokeShift * static_cast<float>(i++ & 1);
        state.ResumeTiming();
        terrain.generator->EditMeshGrids(kStrokeFrom + shift, kStrokeTo + shift, kRadius);
    }
    // Per dig step: mesh grids edited, and how many of them needed a full rebuild.
    auto steps = static_cast<double>(state.iterations());
    state.counters["candidates"] = static_cast<double>(count(false) - builds) / steps;
    state.counters["rebuilt"] = static_cast<double>(count(true) - rebuilds) / steps;
}
BENCHMARK_CAPTURE(BM_DigStep, literal, true, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DigStep, fast, false, true)->Unit(benchmark::kMicrosecond);
// The first stroke into untouched sand: only the mesh grid under the finger changes.
BENCHMARK_CAPTURE(BM_DigStep, literal_untouched_sand, true, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DigStep, fast_untouched_sand, false, false)->Unit(benchmark::kMicrosecond);

// How a dig step grows with its size, on the carved layout with the game's code: the stroke's length
// in tiles (0 is a finger held still: one stamp) and the dig radius in tiles. Every stroke ends at the
// centre of column 1, row 6 and comes from the left: the mesh grids edited depend on the end point
// alone, so the length changes only the stamps (one per tile of the line plus one for the end point,
// in every mesh grid edited). Per step it reports how many mesh grids were edited.
static void BM_DigStepSized(benchmark::State& state)
{
    const auto strokeTiles = static_cast<float>(state.range(0));
    const auto radius = static_cast<int32_t>(state.range(1));
    const glm::vec3 centre = (kStrokeFrom + kStrokeTo) * 0.5f;
    const glm::vec3 length{strokeTiles * kLayout.gridScale, 0.0f, 0.0f};
    TerrainGeneratorData data = CarvedData();
    GameTerrain terrain;
    terrain.generator->GenerateTerrain(data);
    int64_t builds = 0;
    for (auto& grid : terrain.generator->meshGrids)
        builds += grid->GetComponent<MeshGenerator>()->buildCount();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t k = 0; k < data.meshGridsDatas.size(); ++k)
            terrain.generator->meshGrids[k]->GenerateGrid(data.meshGridsDatas[k]);
        glm::vec3 shift = kStrokeShift * static_cast<float>(i++ & 1);
        state.ResumeTiming();
        terrain.generator->EditMeshGrids(centre - length + shift, centre + shift, radius);
    }
    int64_t edited = -builds;
    for (auto& grid : terrain.generator->meshGrids)
        edited += grid->GetComponent<MeshGenerator>()->buildCount();
    state.counters["candidates"] = static_cast<double>(edited) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DigStepSized)
    ->ArgNames({"tiles", "radius"})
    ->Args({0, 2})
    ->Args({2, 2})
    ->Args({4, 2})
    ->Args({8, 2})
    ->Args({16, 2})
    ->Args({32, 2})
    ->Args({8, 1})
    ->Args({8, 4})
    ->Args({8, 8})
    ->Args({8, 16})
    ->Unit(benchmark::kMicrosecond);

// One full marching-squares build of a carved 21-tile mesh grid whose crossings changed since the last
// build (so nothing of the last build can be reused).
static void BM_MeshRebuild(benchmark::State& state, bool literal)
{
    GameTerrain terrain;
    MeshGrid& grid = *terrain.generator->meshGrids[6];
    grid.EditMesh(grid.transform().position() - glm::vec3(3, 0, 2),
                  grid.transform().position() + glm::vec3(2, 0, 3), 2);
    Array2D<float> xPercents[2] = {grid.xPercents, grid.xPercents};
    for (float& v : xPercents[1].values()) v = 1.0f - v;
    if (literal) {
        terrain_reference::LiteralMeshGenerator generator;
        terrain_reference::Grid<int> map(21, std::vector<int>(21));
        terrain_reference::Grid<float> xs[2], ys(21, std::vector<float>(21));
        for (auto& x : xs) x = ys;
        for (int x = 0; x < 21; ++x) {
            for (int y = 0; y < 21; ++y) {
                map[x][y] = grid.map(x, y);
                ys[x][y] = grid.yPercents(x, y);
                xs[0][x][y] = xPercents[0](x, y);
                xs[1][x][y] = xPercents[1](x, y);
            }
        }
        int i = 0;
        for (auto _ : state) generator.GenerateMesh(map, xs[i++ & 1], ys, 0.5f);
    } else {
        MeshGenerator& generator = *grid.GetComponent<MeshGenerator>();
        int i = 0;
        for (auto _ : state) generator.GenerateMesh(grid.map, xPercents[i++ & 1], grid.yPercents, 0.5f);
        size_t outline = 0;
        for (auto& o : generator.outlines) outline += o.size();
        state.counters["vertices"] = static_cast<double>(generator.vertices.size());
        state.counters["triangles"] = static_cast<double>(generator.triangles.size() / 3);
        state.counters["outline"] = static_cast<double>(outline);
    }
}
BENCHMARK_CAPTURE(BM_MeshRebuild, literal, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MeshRebuild, fast, false)->Unit(benchmark::kMicrosecond);

// Handing one carved mesh grid's new wall mesh to its collider and bringing the physics world up to
// date with it, as the next physics step would.
static void BM_WallCollider(benchmark::State& state)
{
    GameTerrain terrain;
    engine::PhysicsWorld physics(terrain.scene);
    MeshGrid& grid = *terrain.generator->meshGrids[6];
    grid.EditMesh(grid.transform().position() - glm::vec3(3, 0, 2),
                  grid.transform().position() + glm::vec3(2, 0, 3), 2);
    MeshGenerator& generator = *grid.GetComponent<MeshGenerator>();
    auto* collider = generator.walls->GetComponent<engine::MeshCollider>();
    physics.SyncTransforms();
    engine::MeshPtr walls = generator.walls->mesh;
    engine::MeshPtr meshes[2] = {walls, std::make_shared<engine::Mesh>(*walls)};
    int i = 0;
    for (auto _ : state) {
        collider->SetMesh(meshes[i++ & 1]);
        physics.SyncTransforms();
    }
    state.counters["triangles"] = static_cast<double>(walls->triangleCount());
}
BENCHMARK(BM_WallCollider)->Unit(benchmark::kMicrosecond);
