#pragma once
// A tile of a mesh grid: tileX counts along world +X, tileY along world +Z.
#include <cstdint>

struct Coord
{
    int32_t tileX = 0;
    int32_t tileY = 0;

    Coord() = default;
    Coord(int32_t x, int32_t y) : tileX(x), tileY(y) {}
    friend bool operator==(const Coord&, const Coord&) = default;
};
