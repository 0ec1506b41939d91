#include "terrain/mesh_grid.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "terrain/array_utils.h"
#include "terrain/mesh_generator.h"
#include "terrain/terrain_settings.h"

#include <algorithm>
#include <cmath>
#include <math.h>
#include <string>

namespace {

constexpr engine::LogChannel kLog = engine::LogChannel::Terrain;

// Tile coordinates far beyond any map: the float-to-int conversion stays defined and differences of
// two coordinates cannot overflow.
constexpr float kTileLimit = 16777216.0f;

int32_t TruncateToTile(float value)
{
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::clamp(value, -kTileLimit, kTileLimit));
}

int Sign(int32_t v) { return (v > 0) - (v < 0); }

template <class T> bool FitsGrid(const std::shared_ptr<const std::vector<T>>& array, size_t tiles)
{
    return !array || array->size() == tiles;
}

} // namespace

bool MeshGrid::SizeIsUsable() const { return gridSize >= 1 && gridSize <= TerrainSettings::kMaxGridSize; }

void MeshGrid::GenerateGrid()
{
    int n = SizeIsUsable() ? gridSize : 0;
    if (!SizeIsUsable())
        engine::Log::Error(kLog, "mesh grid '" + name() + "' has gridSize " + std::to_string(gridSize) +
                                     ", expected 1 .. " + std::to_string(TerrainSettings::kMaxGridSize));
    map.Assign(n, n, 1);
    xPercents.Assign(n, n, 0.0f);
    yPercents.Assign(n, n, 0.0f);
    metaPercents.Assign(n, n, 0.0f);
}

void MeshGrid::GenerateGrid(const MeshGridData& data)
{
    if (!data.map || !SizeIsUsable()) {
        GenerateGrid();
        return;
    }
    auto tiles = static_cast<size_t>(gridSize) * static_cast<size_t>(gridSize);
    if (!FitsGrid(data.map, tiles) || !FitsGrid(data.xPercents, tiles) || !FitsGrid(data.yPercents, tiles) ||
        !FitsGrid(data.metaPercents, tiles)) {
        engine::Log::Error(kLog, "mesh grid '" + name() + "': stored arrays do not hold " +
                                     std::to_string(tiles) + " values (gridSize " + std::to_string(gridSize) +
                                     "); built as untouched sand");
        GenerateGrid();
        return;
    }
    map = ArrayUtils::OneDimensionalArrayToTwoDimensionalArray(*data.map);
    // A record may keep a map without crossings or field: those start at 0, as in a blank grid.
    auto floats = [&](const MeshGridData::FloatArray& array) {
        return array ? ArrayUtils::OneDimensionalArrayToTwoDimensionalArray(*array)
                     : Array2D<float>(gridSize, gridSize, 0.0f);
    };
    xPercents = floats(data.xPercents);
    yPercents = floats(data.yPercents);
    metaPercents = floats(data.metaPercents);
}

const MeshGenerator* MeshGrid::generator() const { return generator_.get(); }

void MeshGrid::GenerateMesh()
{
    if (!generator_) generator_ = GetComponent<MeshGenerator>();
    if (!generator_) {
        if (!reportedMissingGenerator_)
            engine::Log::Error(kLog, "mesh grid '" + name() + "' has no MeshGenerator on its object");
        reportedMissingGenerator_ = true;
        return;
    }
    generator_->GenerateMesh(map, xPercents, yPercents, gridScale);
}

void MeshGrid::Generate()
{
    GenerateGrid();
    GenerateMesh();
}

void MeshGrid::Generate(const MeshGridData& data)
{
    GenerateGrid(data);
    GenerateMesh();
}

void MeshGrid::Configure(int32_t _gridSize, float _gridScale)
{
    gridSize = _gridSize;
    gridScale = _gridScale;
    Generate();
}

void MeshGrid::Configure(int32_t _gridSize, float _gridScale, const MeshGridData& data)
{
    gridSize = _gridSize;
    gridScale = _gridScale;
    Generate(data);
}

MeshGridData MeshGrid::GetData() const
{
    MeshGridData data;
    data.map = std::make_shared<const std::vector<int32_t>>(
        ArrayUtils::TwoDimensionalArrayToOneDimensionalArray(map));
    data.xPercents = std::make_shared<const std::vector<float>>(
        ArrayUtils::TwoDimensionalArrayToOneDimensionalArray(xPercents));
    data.yPercents = std::make_shared<const std::vector<float>>(
        ArrayUtils::TwoDimensionalArrayToOneDimensionalArray(yPercents));
    data.metaPercents = std::make_shared<const std::vector<float>>(
        ArrayUtils::TwoDimensionalArrayToOneDimensionalArray(metaPercents));
    return data;
}

glm::vec3 MeshGrid::CoordToWorldPoint(Coord tile) const
{
    glm::vec3 o = transform().position();
    return {o.x + gridScale * static_cast<float>(tile.tileX) -
                0.5f * gridScale * static_cast<float>(gridSize) + 0.5f * gridScale,
            o.y + gridScale * static_cast<float>(tile.tileY) -
                0.5f * gridScale * static_cast<float>(gridSize) + 0.5f * gridScale,
            o.z};
}

Coord MeshGrid::WorldPointToTile(glm::vec3 worldPoint) const
{
    float h = (gridScale * static_cast<float>(gridSize) - gridScale) * 0.5f;
    glm::vec3 o = transform().position();
    return {TruncateToTile((worldPoint.x - o.x + h) / gridScale),
            TruncateToTile((worldPoint.z - o.z + h) / gridScale)};
}

void MeshGrid::EditMesh(glm::vec3 previousPos, glm::vec3 hitPoint, int32_t radius)
{
    if (map.empty() || metaPercents.size() != map.size()) return; // never generated
    PrepareStroke(radius);
    Coord c = WorldPointToTile(hitPoint);
    DrawCircle(c, radius);
    glm::vec3 d = previousPos - hitPoint;
    if (d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f) {
        Coord from = WorldPointToTile(previousPos);
        const std::vector<Coord>& line = GetLine(from, c);
        for (const Coord& t : line) DrawCircle(t, radius);
    }
    UpdateCrossings();
    GenerateMesh();
}

void MeshGrid::PrepareStroke(int32_t radius)
{
    origin_ = transform().position();
    strokeTop_ = powf(gridScale * static_cast<float>(radius), metaExponent);
    fieldBeforeStroke_ = metaPercents;
    stamps_.clear();
    int n = map.GetLength0();
    tileCentreX_.resize(static_cast<size_t>(n));
    tileCentreY_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The same expression as CoordToWorldPoint, so every stamp sees bit-identical centres.
        tileCentreX_[static_cast<size_t>(i)] = origin_.x + gridScale * static_cast<float>(i) -
                                               0.5f * gridScale * static_cast<float>(gridSize) +
                                               0.5f * gridScale;
        tileCentreY_[static_cast<size_t>(i)] = origin_.y + gridScale * static_cast<float>(i) -
                                               0.5f * gridScale * static_cast<float>(gridSize) +
                                               0.5f * gridScale;
    }
    columnPowers_.resize(static_cast<size_t>(n));
    rowPowers_.resize(static_cast<size_t>(n));
}

const std::vector<Coord>& MeshGrid::GetLine(Coord from, Coord to)
{
    line_.clear();
    int32_t dx = to.tileX - from.tileX;
    int32_t dy = to.tileY - from.tileY;
    bool inverted = false;
    int step = Sign(dx);
    int gradientStep = Sign(dy);
    int32_t longest = std::abs(dx);
    int32_t shortest = std::abs(dy);
    if (longest < shortest) {
        inverted = true;
        longest = std::abs(dy);
        shortest = std::abs(dx);
        step = Sign(dy);
        gradientStep = Sign(dx);
    }
    if (longest > kMaxStrokeTiles) {
        if (!reportedLongStroke_)
            engine::Log::Warning(kLog, "mesh grid '" + name() + "': a dig stroke of " +
                                           std::to_string(longest) + " tiles; only its end point is carved");
        reportedLongStroke_ = true;
        return line_;
    }
    int32_t accumulation = longest / 2;
    int32_t x = from.tileX, y = from.tileY;
    line_.reserve(static_cast<size_t>(longest));
    for (int32_t i = 0; i < longest; ++i) {
        line_.emplace_back(x, y);
        if (inverted)
            y += step;
        else
            x += step;
        accumulation += shortest;
        if (accumulation >= longest) {
            if (inverted)
                x += gradientStep;
            else
                y += gradientStep;
            accumulation -= longest;
        }
    }
    return line_;
}

float MeshGrid::GetMetaPercent(glm::vec2 newMetaCirclePos, glm::vec2 tilePos, float r)
{
    metaPercent = 0.0f;
    topFraction = powf(r, metaExponent);
    botFraction = powf(tilePos.x - newMetaCirclePos.x, metaExponent);
    botFractionBis = powf(tilePos.y - newMetaCirclePos.y, metaExponent);
    float value =
        (botFraction == 0.0f && botFractionBis == 0.0f) ? 1.0f : topFraction / (botFractionBis + botFraction);
    metaPercent += value;
    return metaPercent;
}

void MeshGrid::DrawCircle(Coord c, int32_t radius)
{
    const int n = map.GetLength0();

    // Hard disc, limited to the tiles of the map (the others would be skipped one by one).
    const int64_t r = radius;
    const int64_t cx = c.tileX, cy = c.tileY;
    const int64_t x0 = std::max(-r, -cx), x1 = std::min(r, int64_t{n} - 1 - cx);
    const int64_t y0 = std::max(-r, -cy), y1 = std::min(r, int64_t{n} - 1 - cy);
    for (int64_t dx = x0; dx <= x1; ++dx)
        for (int64_t dy = y0; dy <= y1; ++dy)
            if (dx * dx + dy * dy <= r * r) map(static_cast<int>(cx + dx), static_cast<int>(cy + dy)) = 0;

    if (n == 0) return;

    // Field: metaPercents[t] += r^e / ((tx - cx)^e + (ty - cy)^e) over every tile, as GetMetaPercent
    // computes it tile by tile. The powers depend on one coordinate each, so each is taken once per
    // column and once per row; the sums and quotients are the same float operations.
    const float worldRadius = gridScale * static_cast<float>(radius);
    const float top = strokeTop_;
    const glm::vec2 centre = StampCentre(c);
    stamps_.push_back(centre);
    for (int i = 0; i < n; ++i) {
        columnPowers_[static_cast<size_t>(i)] =
            powf(tileCentreX_[static_cast<size_t>(i)] - centre.x, metaExponent);
        rowPowers_[static_cast<size_t>(i)] =
            powf(tileCentreY_[static_cast<size_t>(i)] - centre.y, metaExponent);
    }
    const float* rows = rowPowers_.data();
    for (int x = 0; x < n; ++x) {
        const float column = columnPowers_[static_cast<size_t>(x)];
        float* field = metaPercents.row(x);
        int32_t* tiles = map.row(x);
        if (column == 0.0f) {
            // The stamp's own column: the centre tile (both powers 0) gets exactly 1.
            for (int y = 0; y < n; ++y) {
                float value = rows[y] == 0.0f ? 1.0f : top / (rows[y] + column);
                field[y] += value;
                tiles[y] = field[y] >= 1.0f ? 0 : tiles[y];
            }
        } else {
            for (int y = 0; y < n; ++y) {
                field[y] += top / (rows[y] + column);
                tiles[y] = field[y] >= 1.0f ? 0 : tiles[y];
            }
        }
    }
    // Leaves the scratch values of the last tile, as a tile-by-tile sweep does.
    GetMetaPercent(centre,
                   {tileCentreX_[static_cast<size_t>(n - 1)], tileCentreY_[static_cast<size_t>(n - 1)]},
                   worldRadius);
}

glm::vec2 MeshGrid::StampCentre(Coord c) const
{
    // CoordToWorldPoint of the stamp's tile, with the stroke's position of the mesh grid.
    return {origin_.x + gridScale * static_cast<float>(c.tileX) -
                0.5f * gridScale * static_cast<float>(gridSize) + 0.5f * gridScale,
            origin_.y + gridScale * static_cast<float>(c.tileY) -
                0.5f * gridScale * static_cast<float>(gridSize) + 0.5f * gridScale};
}

float MeshGrid::StampValue(glm::vec2 centre, int x, int y) const
{
    float column = powf(tileCentreX_[static_cast<size_t>(x)] - centre.x, metaExponent);
    float row = powf(tileCentreY_[static_cast<size_t>(y)] - centre.y, metaExponent);
    return (column == 0.0f && row == 0.0f) ? 1.0f : strokeTop_ / (row + column);
}

void MeshGrid::UpdateCrossings()
{
    // Each stamp recomputes every crossing where the linear interpolation of the field between two
    // neighbours equals 1, and keeps the old value where their fields are equal. So after a stroke a
    // crossing holds the value computed from the fields after the last stamp that left the two fields
    // different. Where the final fields differ that is the last stamp, and one pass after the stroke
    // gives it; where they end equal, the two tiles' fields are replayed stamp by stamp (the same
    // float operations) to find it. The last row and column are never recomputed.
    const int n = map.GetLength0();
    bool equalFields = false;
    for (int x = 0; x + 1 < n; ++x) {
        const float* field = metaPercents.row(x);
        const float* fieldRight = metaPercents.row(x + 1);
        float* xRow = xPercents.row(x);
        float* yRow = yPercents.row(x);
        for (int y = 0; y + 1 < n; ++y) {
            float m = field[y];
            float mUp = field[y + 1];
            float dY = m - mUp;
            float safeY = dY != 0.0f ? dY : 1.0f; // division made safe so the loop runs without branches
            float crossingY = std::clamp(1.0f - (1.0f - mUp) / safeY, 0.0f, 1.0f);
            yRow[y] = dY != 0.0f ? crossingY : yRow[y];

            float mRight = fieldRight[y];
            float dX = mRight - m;
            float safeX = dX != 0.0f ? dX : 1.0f;
            float crossingX = std::clamp((1.0f - m) / safeX, 0.0f, 1.0f);
            xRow[y] = dX != 0.0f ? crossingX : xRow[y];
            equalFields |= dY == 0.0f || dX == 0.0f;
        }
    }
    if (!equalFields) return;
    for (int x = 0; x + 1 < n; ++x) {
        for (int y = 0; y + 1 < n; ++y) {
            if (metaPercents(x, y) - metaPercents(x, y + 1) == 0.0f)
                ReplayCrossing(x, y, x, y + 1, yPercents(x, y));
            if (metaPercents(x + 1, y) - metaPercents(x, y) == 0.0f)
                ReplayCrossing(x, y, x + 1, y, xPercents(x, y));
        }
    }
}

void MeshGrid::ReplayCrossing(int x, int y, int nextX, int nextY, float& crossing) const
{
    float m = fieldBeforeStroke_(x, y);
    float next = fieldBeforeStroke_(nextX, nextY);
    bool vertical = nextY != y; // towards +Z: dY = m - mUp; towards +X: dX = mRight - m
    for (const glm::vec2& stamp : stamps_) {
        m += StampValue(stamp, x, y);
        next += StampValue(stamp, nextX, nextY);
        if (vertical) {
            float dY = m - next;
            if (dY != 0.0f) crossing = std::clamp(1.0f - (1.0f - next) / dY, 0.0f, 1.0f);
        } else {
            float dX = next - m;
            if (dX != 0.0f) crossing = std::clamp((1.0f - m) / dX, 0.0f, 1.0f);
        }
    }
}
