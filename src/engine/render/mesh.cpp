/*
 * Derives normals and bounds from a mesh's vertices and triangles. RecalculateNormals also moves
 * the version on, so the next LocalBounds call runs UpdateBounds again.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace engine {

void Mesh::RecalculateNormals()
{
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product is twice the triangle's area long, so adding it unnormalised lets
        // larger triangles count for more.
        glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        float len = glm::length(n);
        // Vertices used by no triangle, or only by degenerate ones, sum to about zero; pointing up
        // avoids dividing by that.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    MarkChanged();
}

void Mesh::Bounds(glm::vec3& min, glm::vec3& max) const
{
    if (vertices.empty()) {
        min = max = glm::vec3(0.0f);
        return;
    }
    min = max = vertices[0];
    for (const glm::vec3& v : vertices) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
}

void Mesh::UpdateBounds() const
{
    Bounds(bounds_.min, bounds_.max);
    bounds_.center = (bounds_.min + bounds_.max) * 0.5f;
    bounds_.radius = glm::length(bounds_.max - bounds_.min) * 0.5f;
    bounds_.version = version;
}

} // namespace engine
