/*
 * Lays out a level's mesh grids as clones of a template, passes dig strokes on to those near the
 * finger, and hands the state back as records or as a sand lookup. Each GenerateTerrain overload
 * with valid input ends in Build, which takes the layout from this object's fields. The list
 * meshGrids runs column by column, with column i and row j at i * ySubdivisions + j, and records
 * and lookup follow the same order. An entry can be null, so its readers test it first.
 */
#include "terrain/terrain_generator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "flow/transform_extension.h"
#include "terrain/mesh_generator.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr engine::LogChannel kLog = engine::LogChannel::Terrain;

bool IsFinite(glm::vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

void TerrainGenerator::GenerateTerrain(const TerrainGeneratorData& levelData)
{
    const TerrainSettings& settings = levelData.terrainSettings;
    // The fields must be set before the call below, since Build reads the layout from them and not
    // from the records. Calling the overload that takes only records keeps whatever layout the
    // fields already hold.
    xSubdivisions = settings.xSubdivisions;
    ySubdivisions = settings.ySubdivisions;
    gridSize = settings.gridSize;
    gridScale = settings.gridScale;
    GenerateTerrain(levelData.meshGridsDatas);
}

void TerrainGenerator::GenerateTerrain(const TerrainGeneratorDataPtr& levelData)
{
    if (!levelData) {
        engine::Log::Error(kLog, "GenerateTerrain was given no terrain data; the level has no sand");
        // The old terrain is removed here too, so a level without data does not show the previous
        // level's sand.
        Brackwater::TransformExtension::Clear(transform());
        meshGrids.clear();
        return;
    }
    GenerateTerrain(*levelData);
}

void TerrainGenerator::GenerateTerrain(const std::vector<MeshGridData>& meshGridDatas)
{
    Build(&meshGridDatas);
}

void TerrainGenerator::GenerateTerrain() { Build(nullptr); }

// `records` may be null, which builds every mesh grid as untouched sand; surplus records are
// ignored. Clearing comes before the checks, so unusable settings or a missing template leave an
// empty terrain, not the old one.
void TerrainGenerator::Build(const std::vector<MeshGridData>* records)
{
    // The previous level's mesh grids leave the hierarchy at once, even though their objects are
    // destroyed only at the end of the frame.
    Brackwater::TransformExtension::Clear(transform());
    meshGrids.clear();

    TerrainSettings settings = GetTerrainSettings();
    if (std::string problem = settings.Validate(); !problem.empty()) {
        engine::Log::Error(kLog, "cannot build the terrain: " + problem);
        return;
    }
    if (!meshGridTemplate) {
        engine::Log::Error(kLog, "cannot build the terrain: the terrain generator has no mesh grid template");
        return;
    }
    auto count = static_cast<size_t>(settings.meshGridCount());
    if (records && records->size() < count)
        engine::Log::Error(kLog, "terrain data holds " + std::to_string(records->size()) +
                                     " mesh grid records for " + std::to_string(count) +
                                     " mesh grids; the others are built as untouched sand");

    // Distance from the first to the last tile centre of one mesh grid: the last tile column of one mesh
    // grid coincides with the first of the next.
    float w = gridScale * static_cast<float>(gridSize) - gridScale;
    // The list gets its full length of null entries first, so a clone without a MeshGrid leaves a
    // gap at its own index and does not shift the ones after it.
    meshGrids.assign(count, {});
    const engine::GameObject& source = meshGridTemplate->gameObject();
    for (int i = 0; i < xSubdivisions; ++i) {
        for (int j = 0; j < ySubdivisions; ++j) {
            // With 21 tiles of 0.5, w is 10, so three columns stand at x = -10, 0 and 10. Columns
            // are centred on zero, while rows start at z = 0 and run towards +Z.
            glm::vec3 position(w * (static_cast<float>(i) - 0.5f * static_cast<float>(xSubdivisions - 1)),
                               0.0f, w * static_cast<float>(j));
            engine::GameObject& clone =
                engine::Instantiate(source, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
            auto k = static_cast<size_t>(i) * static_cast<size_t>(ySubdivisions) + static_cast<size_t>(j);
            MeshGrid* grid = clone.GetComponent<MeshGrid>();
            meshGrids[k] = grid;
            if (!grid) continue;
            // Size and scale have to be in place before GenerateGrid, which measures the record's
            // arrays against gridSize; GenerateMesh then needs the filled map.
            grid->gridSize = gridSize;
            grid->gridScale = gridScale;
            if (records && k < records->size())
                grid->GenerateGrid((*records)[k]);
            else
                grid->GenerateGrid();
            grid->GenerateMesh();
        }
    }
}

void TerrainGenerator::EditMeshGrids(glm::vec3 previousPos, glm::vec3 hitPoint, int32_t radius)
{
    if (!IsFinite(previousPos) || !IsFinite(hitPoint)) {
        // Only the first bad stroke is logged, as this can be called every frame of a drag.
        if (!reportedBadStroke_)
            engine::Log::Error(kLog, "a dig stroke with a point that is not finite was ignored");
        reportedBadStroke_ = true;
        return;
    }
    // IsCandidate is also the null check for the dereference below. It looks at the end point
    // alone; previousPos plays no part in choosing the mesh grids.
    for (size_t k = 0; k < meshGrids.size(); ++k)
        if (IsCandidate(static_cast<int>(k), hitPoint, radius))
            meshGrids[k]->EditMesh(previousPos, hitPoint, radius);
}

bool TerrainGenerator::IsCandidate(int meshGridIndex, glm::vec3 hitPoint, int32_t radius) const
{
    if (meshGridIndex < 0 || static_cast<size_t>(meshGridIndex) >= meshGrids.size()) return false;
    MeshGrid* grid = meshGrids[static_cast<size_t>(meshGridIndex)].get();
    if (!grid) return false;
    glm::vec3 p = grid->transform().position();
    // The point of the dig circle nearest the mesh grid's centre, in the XZ plane.
    float toX = p.x - hitPoint.x, toZ = p.z - hitPoint.z;
    float length = std::sqrt(toX * toX + toZ * toZ);
    float dirX = 0.0f, dirZ = 0.0f;
    // When the hit is practically on the centre, dividing would give NaN, every comparison below
    // would fail and the mesh grid right under the finger would be skipped. A zero direction keeps
    // the hit point itself.
    if (length > 1e-5f) {
        dirX = toX / length;
        dirZ = toZ / length;
    }
    float qx = hitPoint.x + dirX * static_cast<float>(radius) * gridScale;
    float qz = hitPoint.z + dirZ * static_cast<float>(radius) * gridScale;
    // One and a half mesh-grid widths to each side of the centre. With 21 tiles of 0.5 and radius
    // 2, h is 15.75 and the point moves 1 unit inwards: a hit 16.5 away along X counts as 15.5 and
    // passes, one 17 away counts as 16 and does not.
    float h = gridScale * static_cast<float>(gridSize) * 1.5f;
    return p.x - h <= qx && qx <= p.x + h && p.z - h <= qz && qz <= p.z + h;
}

SandLookup TerrainGenerator::Sand() const
{
    // Without the first mesh grid there is nothing to lay the others out from.
    if (meshGrids.empty() || !meshGrids.front()) return {};
    std::vector<SandLookup::Grid> grids;
    grids.reserve(meshGrids.size());
    for (const engine::Ref<MeshGrid>& ref : meshGrids) {
        const MeshGrid* grid = ref.get();
        // A mesh grid that is gone still gets an entry, with a null builder, for which the lookup
        // answers no sand. Leaving it out would shift all later ones to wrong positions.
        grids.push_back(grid ? SandLookup::Grid{grid->transform().position(), grid->generator()}
                             : SandLookup::Grid{});
    }
    // The spacing must equal the distance Build places mesh grids apart, because SandLookup
    // divides by it to find the column and row.
    return {std::move(grids), xSubdivisions, ySubdivisions,
            gridScale * static_cast<float>(gridSize) - gridScale};
}

TerrainSettings TerrainGenerator::GetTerrainSettings() const
{
    TerrainSettings settings;
    settings.xSubdivisions = xSubdivisions;
    settings.ySubdivisions = ySubdivisions;
    settings.gridSize = gridSize;
    settings.gridScale = gridScale;
    return settings;
}

// Returns one record per entry in index order, so the result fits the GenerateTerrain overload
// that takes records. A lost mesh grid yields an empty record to keep the later ones in place.
std::vector<MeshGridData> TerrainGenerator::GetMeshGridDatas() const
{
    std::vector<MeshGridData> records;
    records.reserve(meshGrids.size());
    for (const engine::Ref<MeshGrid>& grid : meshGrids) {
        if (grid) {
            records.push_back(grid->GetData());
        } else {
            engine::Log::Warning(
                kLog, "a mesh grid of the terrain is gone; its record is exported as untouched sand");
            records.emplace_back();
        }
    }
    return records;
}
