#pragma once
// The stored terrain of a level: the layout it was made for and one record per mesh grid, in
// mesh-grid index order (column i, row j at i * ySubdivisions + j). Levels share it as an asset; the
// game only reads it, so carving never changes it.
#include "terrain/mesh_grid_data.h"
#include "terrain/terrain_settings.h"

#include <memory>
#include <vector>

class TerrainGeneratorData
{
public:
    TerrainSettings terrainSettings;
    std::vector<MeshGridData> meshGridsDatas;

    TerrainSettings GetTerrainSettingsCopy() const { return terrainSettings; }
    // A new list of copied records; the records' arrays are shared with this asset, not copied.
    std::vector<MeshGridData> GetMeshGridDatasCopy() const { return meshGridsDatas; }
};

using TerrainGeneratorDataPtr = std::shared_ptr<const TerrainGeneratorData>;
