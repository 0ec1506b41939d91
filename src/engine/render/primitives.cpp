/*
 * Builds simple solids as vertex and index arrays, and merges finished meshes into one. Each shape
 * starts an empty mesh, appends position, normal and uv together so the arrays stay parallel, adds
 * index triples, and fills in the colours last. The sphere, the capsule and the cylinder's side
 * pass only a vertex formula to a shared grid routine that stitches the rows. Indices are
 * calculated, not looked up, so vertices must be added in the order that arithmetic assumes.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

MeshPtr NewMesh(const char* name)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    return mesh;
}

// Must run after the last vertex: the colour array is sized from the vertex count, so a vertex
// added later would have no colour.
void Finish(Mesh& mesh)
{
    mesh.colors.assign(mesh.vertices.size(), glm::vec4(1.0f));
    mesh.MarkChanged();
}

// The index the next vertex will get, so it has to be read before a part's vertices are added.
uint32_t Index(const Mesh& mesh) { return static_cast<uint32_t>(mesh.vertices.size()); }

void AddVertex(Mesh& mesh, glm::vec3 p, glm::vec3 n, glm::vec2 uv)
{
    mesh.vertices.push_back(p);
    mesh.normals.push_back(n);
    mesh.uvs.push_back(uv);
}

// A grid of rows × columns vertices laid out by `position(row, column)`; rows run from the top pole
// downwards and columns around the Y axis, which makes (a, d, c) and (a, c, b) face outwards.
template <class F> void AddLatLongGrid(Mesh& mesh, int rowCount, int columns, F&& vertexAt)
{
    // `vertexAt` must add exactly one vertex per call, or the corner indices below point at the
    // wrong ones. A row holds columns + 1 vertices: the last repeats the first position with its
    // own u, so a texture does not run backwards across the seam.
    uint32_t base = Index(mesh);
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c <= columns; ++c) vertexAt(r, c);
    const uint32_t stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r + 1 < rowCount; ++r) {
        for (int c = 0; c < columns; ++c) {
            uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            uint32_t b = a + stride, cc = b + 1, d = a + 1;
            // In a pole row neighbouring vertices coincide, so one of the cell's two triangles
            // would have no area and is left out. The default sphere, 12 by 8 cells, therefore has
            // 168 triangles instead of 192. The comparison is exact, so pole positions must match
            // exactly.
            if (mesh.vertices[a] != mesh.vertices[d]) mesh.triangles.insert(mesh.triangles.end(), {a, d, cc});
            if (mesh.vertices[b] != mesh.vertices[cc])
                mesh.triangles.insert(mesh.triangles.end(), {a, cc, b});
        }
    }
}

} // namespace

MeshPtr Primitives::Cube(glm::vec3 size)
{
    MeshPtr mesh = NewMesh("Cube");
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and one in-plane axis u; v = cross(u, n) so that p0 p1 p2 winds outwards.
    const glm::vec3 faces[6][2] = {{{1, 0, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, -1}},
                                   {{0, 1, 0}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}},
                                   {{0, 0, 1}, {-1, 0, 0}}, {{0, 0, -1}, {1, 0, 0}}};
    // Faces share no corners because each needs its own normal. For +X, u is +Z and v comes out as
    // +Y, giving (1,-1,-1), (1,1,-1), (1,1,1) as the first three corners before scaling.
    for (const auto& face : faces) {
        glm::vec3 n = face[0], u = face[1], v = glm::cross(u, n);
        uint32_t s = Index(*mesh);
        AddVertex(*mesh, (n - u - v) * h, n, {0, 1});
        AddVertex(*mesh, (n - u + v) * h, n, {0, 0});
        AddVertex(*mesh, (n + u + v) * h, n, {1, 0});
        AddVertex(*mesh, (n + u - v) * h, n, {1, 1});
        mesh->triangles.insert(mesh->triangles.end(), {s, s + 1, s + 2, s, s + 2, s + 3});
    }
    Finish(*mesh);
    return mesh;
}

MeshPtr Primitives::Sphere(float radius, int segments, int rings)
{
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshPtr mesh = NewMesh("Sphere");
    AddLatLongGrid(*mesh, rings + 1, segments, [&](int r, int c) {
        float theta = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        float phi = glm::two_pi<float>() * static_cast<float>(c) / static_cast<float>(segments);
        glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        // In float arithmetic sin(pi) is not exactly 0. Without this the bottom row would be a
        // minute ring, and its slivers would pass the equality test in AddLatLongGrid.
        if (r == 0 || r == rings) n = glm::vec3(0, r == 0 ? 1.0f : -1.0f, 0);
        AddVertex(*mesh, n * radius, n,
                  {static_cast<float>(c) / static_cast<float>(segments), static_cast<float>(r) / rings});
    });
    Finish(*mesh);
    return mesh;
}

MeshPtr Primitives::Capsule(float radius, float height, int segments, int rings)
{
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    MeshPtr mesh = NewMesh("Capsule");
    // With height 2 and radius 0.5 this is 0.5. A height below 2 × radius gives 0, which leaves a
    // plain sphere.
    const float half = std::max(height * 0.5f - radius, 0.0f); // centre of each hemisphere
    // Rows 0..rings: the top hemisphere down to its equator; rows rings+1..2·rings+1: the bottom one
    // from its equator to the pole. The two equators make the straight middle.
    const int rows = 2 * rings + 2;
    AddLatLongGrid(*mesh, rows, segments, [&](int r, int c) {
        bool top = r <= rings;
        // Both equator rows need the same angle. With 3 rings, rows 3 and 4 both get step 3 (90
        // degrees) but opposite offsets, and row 7 gets step 6, the bottom pole.
        int step = top ? r : r - 1;
        float theta = glm::half_pi<float>() * static_cast<float>(step) / static_cast<float>(rings);
        float phi = glm::two_pi<float>() * static_cast<float>(c) / static_cast<float>(segments);
        glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        if (step == 0 || step == 2 * rings) n = glm::vec3(0, step == 0 ? 1.0f : -1.0f, 0);
        glm::vec3 p = n * radius + glm::vec3(0, top ? half : -half, 0);
        float v = 0.5f - p.y / std::max(height, 1e-6f);
        AddVertex(*mesh, p, n, {static_cast<float>(c) / static_cast<float>(segments), v});
    });
    Finish(*mesh);
    return mesh;
}

MeshPtr Primitives::Cylinder(float radius, float height, int segments)
{
    segments = std::max(segments, 3);
    MeshPtr mesh = NewMesh("Cylinder");
    const float h = height * 0.5f;
    AddLatLongGrid(*mesh, 2, segments, [&](int r, int c) {
        float phi = glm::two_pi<float>() * static_cast<float>(c) / static_cast<float>(segments);
        glm::vec3 n(std::cos(phi), 0, std::sin(phi));
        AddVertex(*mesh, n * radius + glm::vec3(0, r == 0 ? h : -h, 0), n,
                  {static_cast<float>(c) / static_cast<float>(segments), static_cast<float>(r)});
    });
    // The caps need rim vertices of their own because the side's normals point sideways. With 12
    // segments that is 26 side vertices plus 13 per cap.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? h : -h;
        glm::vec3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
        uint32_t centre = Index(*mesh);
        AddVertex(*mesh, {0, y, 0}, n, {0.5f, 0.5f});
        for (int c = 0; c < segments; ++c) {
            float phi = glm::two_pi<float>() * static_cast<float>(c) / static_cast<float>(segments);
            AddVertex(*mesh, {std::cos(phi) * radius, y, std::sin(phi) * radius}, n,
                      {0.5f + 0.5f * std::cos(phi), 0.5f - 0.5f * std::sin(phi)});
        }
        for (int c = 0; c < segments; ++c) {
            uint32_t a = centre + 1 + static_cast<uint32_t>(c);
            // The cap's rim has no repeated seam vertex, so the last triangle wraps round to the
            // first one.
            uint32_t b = centre + 1 + static_cast<uint32_t>((c + 1) % segments);
            // Going round with phi turns clockwise seen from below, counter-clockwise from above.
            if (cap == 0)
                mesh->triangles.insert(mesh->triangles.end(), {centre, b, a});
            else
                mesh->triangles.insert(mesh->triangles.end(), {centre, a, b});
        }
    }
    Finish(*mesh);
    return mesh;
}

MeshPtr Primitives::Plane(glm::vec2 size, int subdivisions)
{
    subdivisions = std::max(subdivisions, 1);
    MeshPtr mesh = NewMesh("Plane");
    const int n = subdivisions;
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            float fx = static_cast<float>(x) / static_cast<float>(n),
                  fz = static_cast<float>(z) / static_cast<float>(n);
            AddVertex(*mesh, {(fx - 0.5f) * size.x, 0.0f, (fz - 0.5f) * size.y}, {0, 1, 0}, {fx, 1.0f - fz});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(n + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(n); ++z) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(n); ++x) {
            uint32_t a = z * stride + x, b = a + stride, c = b + 1, d = a + 1;
            mesh->triangles.insert(mesh->triangles.end(), {a, b, c, a, c, d});
        }
    }
    Finish(*mesh);
    return mesh;
}

MeshPtr Primitives::Quad(glm::vec2 size)
{
    MeshPtr mesh = NewMesh("Quad");
    glm::vec2 h = size * 0.5f;
    glm::vec3 n(0, 0, -1);
    AddVertex(*mesh, {-h.x, -h.y, 0}, n, {0, 1});
    AddVertex(*mesh, {-h.x, h.y, 0}, n, {0, 0});
    AddVertex(*mesh, {h.x, h.y, 0}, n, {1, 0});
    AddVertex(*mesh, {h.x, -h.y, 0}, n, {1, 1});
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    Finish(*mesh);
    return mesh;
}

// `into` and `other` must be different meshes, since the loops read `other` while `into` grows.
// Normals are copied as they are because a part is only moved, not turned.
void Primitives::Append(Mesh& into, const Mesh& other, glm::vec3 offset, glm::vec4 color)
{
    // Parts without some attribute get defaults so the arrays stay parallel.
    const size_t before = into.vertices.size();
    auto pad = [before](auto& v, auto value) {
        if (v.size() < before) v.resize(before, value);
    };
    pad(into.normals, glm::vec3(0, 1, 0));
    pad(into.uvs, glm::vec2(0.0f));
    pad(into.colors, glm::vec4(1.0f));
    // Indices in `other` count from its own first vertex: appended to a 24-vertex cube, index 5
    // becomes 29.
    const uint32_t base = static_cast<uint32_t>(before);
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        into.vertices.push_back(other.vertices[i] + offset);
        into.normals.push_back(i < other.normals.size() ? other.normals[i] : glm::vec3(0, 1, 0));
        into.uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0.0f));
        into.colors.push_back((i < other.colors.size() ? other.colors[i] : glm::vec4(1.0f)) * color);
    }
    for (uint32_t t : other.triangles) into.triangles.push_back(base + t);
    into.MarkChanged();
}

} // namespace engine
