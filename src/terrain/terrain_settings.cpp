/*
 * Checks a terrain layout before anything is built from it: the three counts, then the tile
 * spacing, then the total number of tiles. It returns the text of the first check that fails, or
 * an empty string.
 */
#include "terrain/terrain_settings.h"

#include <cmath>
#include <sstream>

std::string TerrainSettings::Validate() const
{
    auto range = [](const char* field, int64_t value, int64_t max) -> std::string {
        if (value >= 1 && value <= max) return {};
        return std::string(field) + " is " + std::to_string(value) + ", expected 1 .. " + std::to_string(max);
    };
    if (std::string e = range("xSubdivisions", xSubdivisions, kMaxSubdivisions); !e.empty()) return e;
    if (std::string e = range("ySubdivisions", ySubdivisions, kMaxSubdivisions); !e.empty()) return e;
    if (std::string e = range("gridSize", gridSize, kMaxGridSize); !e.empty()) return e;
    if (!std::isfinite(gridScale) || gridScale <= 0.0f || gridScale > kMaxGridScale) {
        std::ostringstream s;
        s << "gridScale is " << gridScale << ", expected above 0 and at most " << kMaxGridScale;
        return s.str();
    }
    // With every field already in range this is at most 2^20 * 2^16 = 2^36, which fits 64 bits but
    // not 32.
    int64_t tiles = meshGridCount() * int64_t{gridSize} * int64_t{gridSize};
    if (tiles > kMaxTotalTiles)
        return "the layout has " + std::to_string(tiles) +
               " tiles (xSubdivisions * ySubdivisions * gridSize^2), " + "more than the limit of " +
               std::to_string(kMaxTotalTiles);
    return {};
}
