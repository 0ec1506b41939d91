/*
 * Keeps a scaled copy of a mesh's triangles, sorted into a grid of cells over X and Z, and tests
 * rays and spheres against them. Build filters the triangles, sizes the grid from what is left and
 * packs the cells into one array: cell i owns cellItems_ from cellStart_[i] up to cellStart_[i +
 * 1]. Queries gather candidates by bounding box and then run the exact test on each. Height plays
 * no part in choosing a cell.
 */
#include "engine/physics/internal/triangle_grid.h"

#include "engine/physics/shape_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr int kMaxCellsPerAxis = 128;

std::array<uint32_t, 3> SortedTriple(uint32_t a, uint32_t b, uint32_t c)
{
    std::array<uint32_t, 3> t{a, b, c};
    std::sort(t.begin(), t.end());
    return t;
}

} // namespace

void TriangleGrid::Clear()
{
    vertices_.clear();
    boxes_.clear();
    source_.clear();
    cellItems_.clear();
    // Two zero starts describe the single empty cell of a 1 by 1 grid.
    cellStart_.assign(2, 0);
    count_ = 0;
    min_ = max_ = glm::vec3(0.0f);
    cellsX_ = cellsZ_ = 1;
    invCellX_ = invCellZ_ = 0.0f;
}

TriangleGrid::Problems TriangleGrid::Build(const Mesh& mesh, glm::vec3 scale)
{
    Problems problems;
    Clear();
    const size_t vertexCount = mesh.vertices.size();
    const size_t triangles = mesh.triangles.size() / 3;
    problems.partialTriangle = mesh.triangles.size() % 3 != 0;
    vertices_.reserve(triangles * 3);
    boxes_.reserve(triangles);
    source_.reserve(triangles);

    // The last three kept triangles, to drop the reversed copy of a double-sided face.
    std::array<std::array<uint32_t, 3>, 3> recent{};
    size_t recentCount = 0;
    for (size_t t = 0; t < triangles; ++t) {
        uint32_t a = mesh.triangles[t * 3], b = mesh.triangles[t * 3 + 1], c = mesh.triangles[t * 3 + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            ++problems.badIndices;
            continue;
        }
        // Sorting hides the winding: 5, 3, 9 and 9, 3, 5 both give 3, 5, 9.
        auto key = SortedTriple(a, b, c);
        bool duplicate = false;
        // Slots not yet written hold 0, 0, 0 and must not be compared as if they were kept
        // triangles.
        for (size_t k = 0; k < std::min<size_t>(recentCount, recent.size()); ++k)
            if (recent[k] == key) duplicate = true;
        if (duplicate) continue;
        glm::vec3 p0 = mesh.vertices[a] * scale, p1 = mesh.vertices[b] * scale, p2 = mesh.vertices[c] * scale;
        glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
        // The cross product is twice the area, so this drops scaled triangles below about 5e-8
        // square units.
        if (glm::dot(n, n) < 1e-14f) {
            ++problems.degenerate;
            continue;
        }
        recent[recentCount % recent.size()] = key;
        ++recentCount;
        vertices_.push_back(p0);
        vertices_.push_back(p1);
        vertices_.push_back(p2);
        boxes_.push_back({glm::min(p0, glm::min(p1, p2)), glm::max(p0, glm::max(p1, p2))});
        // Skipped triangles shift the positions here, so hits need the mesh's own number.
        source_.push_back(static_cast<int>(t));
    }
    count_ = boxes_.size();
    if (count_ == 0) return problems;

    min_ = boxes_[0].min;
    max_ = boxes_[0].max;
    for (const Box& b : boxes_) {
        min_ = glm::min(min_, b.min);
        max_ = glm::max(max_, b.max);
    }

    // About one triangle per cell, cells as square as the extent allows.
    float ex = std::max(max_.x - min_.x, 1e-4f), ez = std::max(max_.z - min_.z, 1e-4f);
    // For example, 100 triangles over 100 by 25 units give an area of 25, a side of 5 and 20 by 5
    // cells.
    float cellArea = ex * ez / static_cast<float>(count_);
    float side = std::sqrt(cellArea);
    cellsX_ = std::clamp(static_cast<int>(std::ceil(ex / side)), 1, kMaxCellsPerAxis);
    cellsZ_ = std::clamp(static_cast<int>(std::ceil(ez / side)), 1, kMaxCellsPerAxis);
    invCellX_ = static_cast<float>(cellsX_) / ex;
    invCellZ_ = static_cast<float>(cellsZ_) / ez;

    const size_t cells = static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsZ_);
    cellStart_.assign(cells + 1, 0);
    for (const Box& b : boxes_)
        for (int z = CellZ(b.min.z); z <= CellZ(b.max.z); ++z)
            for (int x = CellX(b.min.x); x <= CellX(b.max.x); ++x)
                ++cellStart_[static_cast<size_t>(z) * static_cast<size_t>(cellsX_) + static_cast<size_t>(x) +
                             1];
    // Counts were stored one place up, so summing gives starts: 2, 0 and 3 items become 0, 2, 2,
    // 5.
    for (size_t i = 1; i <= cells; ++i) cellStart_[i] += cellStart_[i - 1];
    cellItems_.resize(cellStart_[cells]);
    // Fill using the starts as cursors, then shift them back.
    for (size_t t = 0; t < count_; ++t) {
        const Box& b = boxes_[t];
        for (int z = CellZ(b.min.z); z <= CellZ(b.max.z); ++z)
            for (int x = CellX(b.min.x); x <= CellX(b.max.x); ++x) {
                size_t cell = static_cast<size_t>(z) * static_cast<size_t>(cellsX_) + static_cast<size_t>(x);
                cellItems_[cellStart_[cell]++] = static_cast<uint32_t>(t);
            }
    }
    // Each cursor now stands at its cell's end, the next cell's start: 2, 2, 5, 5 goes back to 0,
    // 2, 2, 5. Going downwards reads each value before it is overwritten.
    for (size_t i = cells; i > 0; --i) cellStart_[i] = cellStart_[i - 1];
    cellStart_[0] = 0;

    if (stamps_.size() < count_) stamps_.resize(count_, 0);
    return problems;
}

int TriangleGrid::CellX(float x) const
{
    int c = static_cast<int>((x - min_.x) * invCellX_);
    // A point on the far edge computes to cellsX_ and belongs in the last cell.
    return std::clamp(c, 0, cellsX_ - 1);
}

int TriangleGrid::CellZ(float z) const
{
    int c = static_cast<int>((z - min_.z) * invCellZ_);
    return std::clamp(c, 0, cellsZ_ - 1);
}

// Starts a new round of marks without clearing the old ones. When the counter wraps to 0 the marks
// are wiped, or a very old one could equal a new stamp. It writes members although const, so calls
// on one grid must not overlap.
uint32_t TriangleGrid::NextStamp() const
{
    if (stamps_.size() < count_) stamps_.resize(count_, 0);
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
    return stamp_;
}

bool TriangleGrid::Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance, float& distance,
                           glm::vec3& normal, int& triangle) const
{
    glm::vec3 end = origin + dir * maxDistance;
    float best = maxDistance;
    bool found = false;
    ForEachInBox(glm::min(origin, end), glm::max(origin, end), [&](size_t t) {
        const glm::vec3* v = Triangle(t);
        float d;
        if (RayTriangle(origin, dir, v[0], v[1], v[2], d) && d <= best) {
            // On a shared edge the lower mesh index wins, whatever order the cells are visited in.
            if (found && d == best && source_[t] > triangle) return;
            best = d;
            found = true;
            triangle = source_[t];
            glm::vec3 n = glm::normalize(glm::cross(v[1] - v[0], v[2] - v[0]));
            // Both faces can be hit; the normal is turned to oppose the ray.
            normal = glm::dot(n, dir) > 0.0f ? -n : n;
        }
    });
    if (found) distance = best;
    return found;
}

bool TriangleGrid::OverlapsSphere(glm::vec3 centre, float radius) const
{
    bool hit = false;
    glm::vec3 r(radius);
    float r2 = radius * radius;
    ForEachInBox(centre - r, centre + r, [&](size_t t) {
        // Returning skips one triangle but cannot end the walk, so later ones leave here cheaply.
        if (hit) return;
        const glm::vec3* v = Triangle(t);
        glm::vec3 d = ClosestPointOnTriangle(centre, v[0], v[1], v[2]) - centre;
        if (glm::dot(d, d) <= r2) hit = true;
    });
    return hit;
}

} // namespace engine
