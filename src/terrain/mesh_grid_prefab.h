#pragma once
// The mesh-grid template the terrain generator clones: MeshGrid, MeshGenerator, the surface mesh
// holder and renderer on one object (on the terrain layer), a "Walls" child holding the wall mesh, its
// renderer and the wall collider, and a "Floor" child, the carved floor one unit below the sand.
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "terrain/mesh_grid.h"

#include <vector>

struct MeshGridPrefabSettings
{
    // The layout the floor is sized for: it spans one mesh grid's tiles plus half a tile around, so
    // neighbouring floors overlap and leave no crack. Levels built with other sizes get a floor of this
    // size under each mesh grid.
    int gridSize = 21;
    float gridScale = 0.5f;
    // Off wherever something else already lies at floor height under the sand (the game's ground):
    // two coplanar floors flicker against each other.
    bool withFloor = true;
};

class MeshGridPrefab
{
public:
    // Layer of the terrain's colliders and renderers; soldiers' terrain rays test it.
    static constexpr int kTerrainLayer = 8;
    static constexpr const char* kTerrainLayerName = "Terrain";
    static constexpr float kFloorHeight = -1.0f;
    // World units one unit of floor uv spans: a default mesh grid's floor, whose grain repeats four
    // times across it. Other floors scale their uvs by it to wear the same grain.
    static constexpr float kFloorGrainTile = 21 * 0.5f;
    static constexpr int kSandBands = 10;

    // Builds the template into `templates` (normally a Templates scene) and returns its MeshGrid, the
    // value for TerrainGenerator::meshGridTemplate.
    static MeshGrid& Build(engine::Scene& templates, const MeshGridPrefabSettings& settings = {});

    // Ten sand colours, one per band of five levels, sharing one grain texture.
    static std::vector<engine::MaterialPtr> SandMaterials();
    static engine::MaterialPtr WallMaterial();
    static engine::MaterialPtr FloorMaterial();
    // A flat quad of the given size centred on the origin at height y, facing up.
    static engine::MeshPtr FloorMesh(float width, float length, float y);
};
