#pragma once
// Layout of a sand terrain: how many mesh grids across and along the course, and the size of each.
#include <cstdint>
#include <string>

struct TerrainSettings
{
    int32_t xSubdivisions = 1; // mesh grids across (along +X)
    int32_t ySubdivisions = 1; // mesh grids along the course (along +Z)
    int32_t gridSize = 21;     // tiles per side of one mesh grid
    float gridScale = 0.5f;    // distance between neighbouring tile centres, world units

    // Limits that keep a layout from exhausting memory: a mesh grid's arrays and meshes grow with
    // gridSize squared and the terrain with the number of mesh grids. Real levels use about 21 tiles
    // per side and a few dozen mesh grids.
    static constexpr int32_t kMaxGridSize = 256;
    static constexpr int32_t kMaxSubdivisions = 1024;
    static constexpr int64_t kMaxTotalTiles = int64_t{1} << 21;
    static constexpr float kMaxGridScale = 1000.0f;

    int64_t meshGridCount() const { return int64_t{xSubdivisions} * int64_t{ySubdivisions}; }

    // Empty when the layout can be built; otherwise what is wrong with it, naming the field.
    std::string Validate() const;
};
