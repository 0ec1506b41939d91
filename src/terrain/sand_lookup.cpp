#include "terrain/sand_lookup.h"

#include "terrain/mesh_generator.h"

#include <cmath>
#include <utility>

SandLookup::SandLookup(std::vector<Grid> grids, int columns, int rows, float spacing)
    : grids_(std::move(grids)), columns_(columns), rows_(rows), spacing_(spacing)
{
    if (columns_ < 1 || rows_ < 1 || !(spacing_ > 0.0f) ||
        grids_.size() < static_cast<size_t>(columns_) * static_cast<size_t>(rows_))
        grids_.clear();
}

bool SandLookup::IsSand(glm::vec3 worldPoint, float reach) const
{
    if (grids_.empty()) return false;
    // The nearest mesh grid's centre decides; on a border two mesh grids share, both hold the tiles.
    const glm::vec3 first = grids_.front().origin;
    float fi = std::round((worldPoint.x - first.x) / spacing_);
    float fj = std::round((worldPoint.z - first.z) / spacing_);
    // Also refuses NaN.
    if (!(fi >= 0.0f && fj >= 0.0f && fi < static_cast<float>(columns_) && fj < static_cast<float>(rows_)))
        return false;
    const Grid& grid = grids_[static_cast<size_t>(fi) * static_cast<size_t>(rows_) + static_cast<size_t>(fj)];
    if (!grid.builder) return false;
    // Mesh grids stand unrotated and unscaled, so their local space is the world shifted.
    glm::vec3 local = worldPoint - grid.origin;
    if (local.y - reach > 0.0f || local.y + reach < -MeshGenerator::kWallHeight) return false;
    return grid.builder->IsSandAt(local);
}
