#pragma once
// The physics layers the crowd code tests against. The sand terrain names its own layer; the units
// take the two after it. Masks built from these are the defaults of the unit templates' masks.
#include "engine/physics/layer_mask.h"
#include "terrain/mesh_grid_prefab.h"

class CrowdLayers
{
public:
    static constexpr int kTerrain = MeshGridPrefab::kTerrainLayer;
    static constexpr int kSoldier = 9;
    static constexpr int kEnemy = 10;
    static constexpr const char* kSoldierName = "Soldier";
    static constexpr const char* kEnemyName = "Enemy";

    static constexpr int kTerrainMask = 1 << kTerrain;
    static constexpr int kSoldierMask = 1 << kSoldier;
    static constexpr int kEnemyMask = 1 << kEnemy;

    // Names the unit layers (and the terrain's) in the engine's layer table.
    static void NameLayers();
};
