#pragma once
// Owns the sand field of a level: a rectangular array of mesh grids cloned from a template, laid edge
// to edge (centred on world x = 0, starting at world z = 0), filled from the level's stored terrain,
// and the one place dig strokes enter: each stroke goes to every mesh grid it can reach.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "terrain/mesh_grid.h"
#include "terrain/mesh_grid_data.h"
#include "terrain/sand_lookup.h"
#include "terrain/terrain_generator_data.h"
#include "terrain/terrain_settings.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

class TerrainGenerator : public engine::ComponentOf<TerrainGenerator>
{
public:
    // Shown by GetTerrainData; the game builds from the level layout's own asset, not from this one.
    TerrainGeneratorDataPtr data;
    // Cloned for every mesh grid: MeshGrid and MeshGenerator on one object with the surface renderer.
    engine::Ref<MeshGrid> meshGridTemplate;
    // The current layout, overwritten by GenerateTerrain(data).
    int32_t xSubdivisions = 1;
    int32_t ySubdivisions = 1;
    int32_t gridSize = 21;
    float gridScale = 0.5f;
    // The live mesh grids; column i, row j at i * ySubdivisions + j.
    std::vector<engine::Ref<MeshGrid>> meshGrids;

    // Takes the layout of the asset, then builds from its records.
    void GenerateTerrain(const TerrainGeneratorData& data);
    // The same; a missing asset is logged and leaves no terrain.
    void GenerateTerrain(const TerrainGeneratorDataPtr& data);
    // Replaces every mesh grid by one built from its record (index order). Missing records are logged
    // once and their mesh grids built as untouched sand.
    void GenerateTerrain(const std::vector<MeshGridData>& meshGridDatas);
    // Replaces every mesh grid by an untouched one of the current layout.
    void GenerateTerrain();
    // One dig step: the stroke from previousPos to hitPoint (world points), `radius` in tiles, carved
    // into every mesh grid near enough to the hit point.
    void EditMeshGrids(glm::vec3 previousPos, glm::vec3 hitPoint, int32_t radius);

    // Where the sand is now, for a batch of questions within one frame (SandLookup).
    SandLookup Sand() const;
    // One question: Sand().IsSand(worldPoint, reach).
    bool IsSand(glm::vec3 worldPoint, float reach = 0.0f) const { return Sand().IsSand(worldPoint, reach); }

    TerrainGeneratorDataPtr GetTerrainData() const { return data; }
    TerrainSettings GetTerrainSettings() const;
    // The current terrain in its stored form: one record per mesh grid, in index order.
    std::vector<MeshGridData> GetMeshGridDatas() const;

    void VisitRefs(engine::RefVisitor& v) override
    {
        v(meshGridTemplate);
        v(meshGrids);
    }

private:
    friend struct TerrainGeneratorProbe; // tests reach the candidate test

    void Build(const std::vector<MeshGridData>* records);
    bool IsCandidate(int meshGridIndex, glm::vec3 hitPoint, int32_t radius) const;

    bool reportedBadStroke_ = false;
};
