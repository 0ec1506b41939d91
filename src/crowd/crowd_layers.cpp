/*
 * Enters the terrain, soldier and enemy layer names in the engine's table, under the same indices
 * the masks shift by.
 */
#include "crowd/crowd_layers.h"

#include "engine/physics/layer_mask.h"

void CrowdLayers::NameLayers()
{
    engine::LayerMask::SetLayerName(kTerrain, MeshGridPrefab::kTerrainLayerName);
    engine::LayerMask::SetLayerName(kSoldier, kSoldierName);
    engine::LayerMask::SetLayerName(kEnemy, kEnemyName);
}
