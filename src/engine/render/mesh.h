#pragma once
// Mesh data: positions, triangle indices and optional per-vertex normals, uvs and colours. Shared by
// renderers and mesh colliders; `version` moves on with every change so GPU buffers and collider
// shapes know when to rebuild.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Mesh
{
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> triangles; // three indices per triangle
    std::vector<glm::vec3> normals;  // empty or one per vertex
    std::vector<glm::vec2> uvs;      // empty or one per vertex
    std::vector<glm::vec4> colors;   // empty or one per vertex (linear 0..1)
    uint64_t version = 1;

    void Clear()
    {
        vertices.clear();
        triangles.clear();
        normals.clear();
        uvs.clear();
        colors.clear();
        MarkChanged();
    }
    void MarkChanged() { ++version; }
    size_t triangleCount() const { return triangles.size() / 3; }
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Axis-aligned bounds of the vertices; zero when empty.
    void Bounds(glm::vec3& min, glm::vec3& max) const;

    struct BoundingBox
    {
        glm::vec3 min{0.0f}, max{0.0f};
        glm::vec3 center{0.0f};
        float radius = 0.0f; // of the sphere around the box
        uint64_t version = 0;
    };
    // Bounds kept with the mesh and computed again after a change (MarkChanged).
    const BoundingBox& LocalBounds() const
    {
        if (bounds_.version != version) UpdateBounds();
        return bounds_;
    }

private:
    void UpdateBounds() const;
    mutable BoundingBox bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace engine
