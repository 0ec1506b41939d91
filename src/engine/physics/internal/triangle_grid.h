#pragma once
// The triangles of a mesh collider, bucketed in a uniform grid over their X/Z extent so that contact,
// ray and overlap queries look only at the triangles near them. Rebuilding is a few linear passes
// over reused buffers, cheap enough to repeat whenever the sand walls are carved.
#include "engine/render/mesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class TriangleGrid
{
public:
    struct Problems
    {
        size_t badIndices = 0;        // triangles naming a vertex that does not exist
        size_t degenerate = 0;        // zero-area triangles
        bool partialTriangle = false; // index count not a multiple of three
    };

    // Reads the mesh with `scale` applied to every vertex. Exact duplicates of one of the three
    // triangles before (the back faces of double-sided walls) are kept once: both sides collide anyway.
    Problems Build(const Mesh& mesh, glm::vec3 scale);
    void Clear();

    bool empty() const { return count_ == 0; }
    size_t triangleCount() const { return count_; }
    glm::vec3 boundsMin() const { return min_; }
    glm::vec3 boundsMax() const { return max_; }
    const glm::vec3* Triangle(size_t i) const { return &vertices_[i * 3]; }
    // Index of the triangle in the source mesh.
    int SourceIndex(size_t i) const { return source_[i]; }

    // Calls visit(i) once for every triangle whose box overlaps [min, max].
    template <class Visit> void ForEachInBox(glm::vec3 min, glm::vec3 max, Visit&& visit) const
    {
        if (count_ == 0) return;
        if (max.x < min_.x || max.y < min_.y || max.z < min_.z || min.x > max_.x || min.y > max_.y ||
            min.z > max_.z)
            return;
        int x0 = CellX(min.x), x1 = CellX(max.x), z0 = CellZ(min.z), z1 = CellZ(max.z);
        uint32_t stamp = NextStamp();
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                size_t cell = static_cast<size_t>(z) * static_cast<size_t>(cellsX_) + static_cast<size_t>(x);
                for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
                    uint32_t t = cellItems_[k];
                    if (stamps_[t] == stamp) continue;
                    stamps_[t] = stamp;
                    const Box& b = boxes_[t];
                    if (b.max.x < min.x || b.max.y < min.y || b.max.z < min.z || b.min.x > max.x ||
                        b.min.y > max.y || b.min.z > max.z)
                        continue;
                    visit(static_cast<size_t>(t));
                }
            }
    }

    // Nearest crossing of the segment origin + dir * [0, maxDistance] (dir unit length), either side.
    bool Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance, float& distance, glm::vec3& normal,
                 int& triangle) const;
    bool OverlapsSphere(glm::vec3 centre, float radius) const;

private:
    struct Box
    {
        glm::vec3 min, max;
    };
    int CellX(float x) const;
    int CellZ(float z) const;
    uint32_t NextStamp() const;

    std::vector<glm::vec3> vertices_; // three per kept triangle
    std::vector<Box> boxes_;
    std::vector<int> source_;
    std::vector<uint32_t> cellStart_; // cellsX_ * cellsZ_ + 1 offsets into cellItems_
    std::vector<uint32_t> cellItems_;
    size_t count_ = 0;
    glm::vec3 min_{0.0f}, max_{0.0f};
    int cellsX_ = 1, cellsZ_ = 1;
    float invCellX_ = 0.0f, invCellZ_ = 0.0f;
    mutable std::vector<uint32_t> stamps_;
    mutable uint32_t stamp_ = 0;
};

} // namespace engine
