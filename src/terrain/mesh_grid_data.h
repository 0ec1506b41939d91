#pragma once
// The stored form of one mesh grid: flat arrays of gridSize * gridSize values, the value of tile (x, y)
// at x * gridSize + y. The arrays are shared between copies of a record and never written through it;
// a missing (null) array stands for untouched sand.
#include <cstdint>
#include <memory>
#include <vector>

struct MeshGridData
{
    using IntArray = std::shared_ptr<const std::vector<int32_t>>;
    using FloatArray = std::shared_ptr<const std::vector<float>>;

    IntArray map;            // 1 sand, 0 dug
    FloatArray xPercents;    // crossing fractions towards the next tile along +X
    FloatArray yPercents;    // crossing fractions towards the next tile along +Z
    FloatArray metaPercents; // accumulated dig field

    // A record whose map is missing stands for an untouched mesh grid.
    bool HasMap() const { return map != nullptr; }
};
