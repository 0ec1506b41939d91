/*
 * Start swaps the holder's mesh for a private grid, and Update rewrites that grid's heights,
 * normals and colours in place from Swell, a pure function of position and time. Only y moves, so
 * x and z remain fixed sampling points.
 */
#include "content/water_surface.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_filter.h"

#include <algorithm>
#include <cmath>

void WaterSurface::Start()
{
    auto* filter = GetComponent<engine::MeshFilter>();
    // Leaving here keeps `mesh_` null, which turns Update into a no-op.
    if (!filter || !filter->mesh || filter->mesh->vertices.empty()) return;
    glm::vec3 lo, hi;
    filter->mesh->Bounds(lo, hi);
    restY_ = lo.y;
    // Rounding up keeps the spacing at or below `cell`: a width of 3.2 gives 7 columns and 8
    // points per row.
    columns_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell)));
    rows_ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / cell)));
    // A mesh of this pool's own: the template's surface may be shared by every copy.
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->name = "Water Ripples";
    for (int r = 0; r <= rows_; ++r)
        for (int c = 0; c <= columns_; ++c) {
            const float fx = static_cast<float>(c) / static_cast<float>(columns_);
            const float fz = static_cast<float>(r) / static_cast<float>(rows_);
            mesh_->vertices.push_back({lo.x + (hi.x - lo.x) * fx, restY_, lo.z + (hi.z - lo.z) * fz});
            mesh_->uvs.push_back({fx, fz});
        }
    const auto stride = static_cast<uint32_t>(columns_ + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rows_); ++r)
        for (uint32_t c = 0; c < static_cast<uint32_t>(columns_); ++c) {
            // With 3 columns the stride is 4, so row 1, column 2 gives a=6, b=10, d=7, e=11. Both
            // triangles wind so that they face up, like the normals.
            const uint32_t a = r * stride + c, b = a + stride, d = a + 1, e = b + 1;
            mesh_->triangles.insert(mesh_->triangles.end(), {a, b, e, a, e, d});
        }
    mesh_->normals.assign(mesh_->vertices.size(), glm::vec3(0, 1, 0));
    mesh_->colors.assign(mesh_->vertices.size(), deep);
    filter->mesh = mesh_;
    Update();
}

float WaterSurface::Swell(float x, float z, float t) const
{
    // The weights add up to 1, so the height stays within plus or minus `amplitude`.
    return amplitude *
           (std::sin(1.9f * x + 1.6f * t) * 0.6f + std::sin(1.3f * z - 2.2f * t + 0.7f * x) * 0.4f);
}

void WaterSurface::Update()
{
    if (!mesh_) return;
    const float t = engine::Time::time();
    const float e = cell * 0.5f;
    for (size_t i = 0; i < mesh_->vertices.size(); ++i) {
        glm::vec3& v = mesh_->vertices[i];
        const float h = Swell(v.x, v.z, t);
        v.y = restY_ + h;
        // Slopes come from central differences half a cell to either side; the normal leans
        // against them.
        const float dx = (Swell(v.x + e, v.z, t) - Swell(v.x - e, v.z, t)) / (2.0f * e);
        const float dz = (Swell(v.x, v.z + e, t) - Swell(v.x, v.z - e, t)) / (2.0f * e);
        mesh_->normals[i] = glm::normalize(glm::vec3(-dx, 1.0f, -dz));
        // Maps trough to 0 and crest to 1. Cubing holds the light colour to the peaks: at rest
        // height 0.5 becomes 0.125.
        const float lift = std::clamp(h / amplitude * 0.5f + 0.5f, 0.0f, 1.0f);
        mesh_->colors[i] = glm::mix(deep, crest, lift * lift * lift);
    }
    mesh_->MarkChanged();
}
