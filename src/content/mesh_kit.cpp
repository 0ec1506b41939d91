/*
 * Builds simple solids by appending vertices and triangle indices to a mesh the caller owns, so
 * several parts can share one set of arrays. Flat faces go through Quad or Triangle, which take
 * one normal from the winding, while caps, polygons and balls set their own normals and share
 * vertices between triangles. Every shape ends in Vertex, which applies the placement and returns
 * the new index, and in Triangles, which stores such indices. Geometry already in the mesh is left
 * as it is.
 */
#include "content/mesh_kit.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

using engine::Mesh;

namespace {

// Appends one vertex of a part, placed and with its normal turned along.
uint32_t Vertex(Mesh& mesh, glm::vec3 p, glm::vec3 n, glm::vec4 color, const MeshPlacement& place)
{
    // Parts may be appended to a mesh filled elsewhere: keep the attribute arrays parallel.
    const size_t count = mesh.vertices.size();
    // The filler is an upward normal, white and a zero UV. With 10 vertices and no colours yet, 10
    // whites go in first, so the new colour lands at index 10 beside its vertex.
    if (mesh.normals.size() < count) mesh.normals.resize(count, glm::vec3(0, 1, 0));
    if (mesh.colors.size() < count) mesh.colors.resize(count, glm::vec4(1.0f));
    if (mesh.uvs.size() < count) mesh.uvs.resize(count, glm::vec2(0.0f));
    // The turn comes before the move and pivots on the origin, so a shape centred elsewhere swings
    // round with it: 90 degrees about Y takes (1, 0, 0) to (0, 0, -1), and the offset is added
    // after that.
    mesh.vertices.push_back(place.rotation * p + place.offset);
    mesh.normals.push_back(glm::normalize(place.rotation * n));
    mesh.colors.push_back(color);
    mesh.uvs.emplace_back(0.0f);
    return static_cast<uint32_t>(count);
}

// Indices count from the start of the whole mesh, as Vertex returns them, not from the start of
// the part.
void Triangles(Mesh& mesh, std::initializer_list<uint32_t> indices)
{
    mesh.triangles.insert(mesh.triangles.end(), indices);
}

// A flat quad with its own four vertices; the normal follows the winding a b c d.
void Quad(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color,
          const MeshPlacement& place)
{
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // Three corners on one line give a cross product without length; up is used then, as dividing
    // by zero would put NaN into the normals.
    n = len > 1e-9f ? n / len : glm::vec3(0, 1, 0);
    uint32_t i = Vertex(mesh, a, n, color, place);
    Vertex(mesh, b, n, color, place);
    Vertex(mesh, c, n, color, place);
    Vertex(mesh, d, n, color, place);
    Triangles(mesh, {i, i + 1, i + 2, i, i + 2, i + 3});
}

} // namespace

MeshPlacement MeshPlacement::Turned(glm::vec3 offset, glm::vec3 degrees)
{
    glm::quat x = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    glm::quat y = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    glm::quat z = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    // Quaternion products act from right to left, so x turns first and z last.
    return {offset, z * y * x};
}

void MeshKit::Box(Mesh& mesh, glm::vec3 center, glm::vec3 size, glm::vec4 color, uint8_t faces,
                  float topScale, const MeshPlacement& place)
{
    glm::vec3 h = size * 0.5f;
    // t.y is a half-width along Z. A size of (2, 4, 2) with topScale 0.5 puts the bottom corners 1
    // and the top corners 0.5 from the centre line, and the height stays 4.
    glm::vec2 t(h.x * topScale, h.z * topScale);
    // Bottom corners b, top corners u, going round: (-x,-z) (+x,-z) (+x,+z) (-x,+z).
    glm::vec3 b0 = center + glm::vec3(-h.x, -h.y, -h.z), b1 = center + glm::vec3(h.x, -h.y, -h.z);
    glm::vec3 b2 = center + glm::vec3(h.x, -h.y, h.z), b3 = center + glm::vec3(-h.x, -h.y, h.z);
    glm::vec3 u0 = center + glm::vec3(-t.x, h.y, -t.y), u1 = center + glm::vec3(t.x, h.y, -t.y);
    glm::vec3 u2 = center + glm::vec3(t.x, h.y, t.y), u3 = center + glm::vec3(-t.x, h.y, t.y);
    // Corner orders are chosen so that Quad's normal points outwards: for the back, going up and
    // then along +X gives -Z. Each face left out saves 4 of the 24 vertices.
    if (faces & kFaceBack) Quad(mesh, b0, u0, u1, b1, color, place);
    if (faces & kFaceRight) Quad(mesh, b1, u1, u2, b2, color, place);
    if (faces & kFaceFront) Quad(mesh, b2, u2, u3, b3, color, place);
    if (faces & kFaceLeft) Quad(mesh, b3, u3, u0, b0, color, place);
    if (faces & kFaceTop) Quad(mesh, u0, u3, u2, u1, color, place);
    if (faces & kFaceBottom) Quad(mesh, b0, b1, b2, b3, color, place);
}

void MeshKit::Prism(Mesh& mesh, glm::vec3 center, glm::vec2 radius, float height, int sides, glm::vec4 color,
                    bool topCap, bool bottomCap, float topScale, const MeshPlacement& place)
{
    sides = std::max(sides, 3);
    float h = height * 0.5f;
    auto ring = [&](int i, float y, float scale) {
        // Offset by half a side so a four-sided prism has its faces, not its corners, to the front.
        float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        // Corners lie on the ellipse and the flat faces inside it: four sides with radius 1 have
        // corners at 0.707 in x and z, a block about 1.41 wide.
        return center + glm::vec3(std::sin(a) * radius.x * scale, y, std::cos(a) * radius.y * scale);
    };
    // The top ring has shrunk to a point, so each side becomes one triangle and the top cap is
    // skipped. Zero and negative scales both count.
    bool apex = topScale <= 1e-4f;
    for (int i = 0; i < sides; ++i) {
        glm::vec3 b0 = ring(i, -h, 1.0f), b1 = ring(i + 1, -h, 1.0f);
        if (apex) {
            Triangle(mesh, b0, b1, center + glm::vec3(0, h, 0), color, place);
        } else {
            glm::vec3 u0 = ring(i, h, topScale), u1 = ring(i + 1, h, topScale);
            Quad(mesh, b0, b1, u1, u0, color, place);
        }
    }
    // The ring's corners are added again because a cap needs vertical normals. A fan from the
    // first corner takes sides - 2 triangles, so a hexagon adds 6 vertices and 4 triangles.
    auto cap = [&](float y, float scale, bool up) {
        glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
        uint32_t first = Vertex(mesh, ring(0, y, scale), n, color, place);
        for (int i = 1; i < sides; ++i) Vertex(mesh, ring(i, y, scale), n, color, place);
        for (int i = 1; i + 1 < sides; ++i) {
            uint32_t a = first, b = first + static_cast<uint32_t>(i), c = b + 1;
            // The angle turns from +Z towards +X: counter-clockwise seen from above.
            if (up)
                Triangles(mesh, {a, b, c});
            else
                Triangles(mesh, {a, c, b});
        }
    };
    if (topCap && !apex) cap(h, topScale, true);
    if (bottomCap) cap(-h, 1.0f, false);
}

void MeshKit::Ball(Mesh& mesh, glm::vec3 center, glm::vec3 radii, int segments, int rings, glm::vec4 color,
                   int firstRing, int lastRing, const MeshPlacement& place)
{
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // Keeps at least one band: with 6 rings, firstRing 4 and lastRing 2 become 4 to 5. A negative
    // lastRing runs to the bottom pole.
    int from = std::clamp(firstRing, 0, rings - 1);
    int to = lastRing < 0 ? rings : std::clamp(lastRing, from + 1, rings);
    // Returns the position at ring r and column c and writes its normal to the last argument. All
    // three half-axes must be non-zero, since the normal divides by them.
    auto point = [&](int r, int c, glm::vec3& normal) {
        float theta = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        float phi = glm::two_pi<float>() * (static_cast<float>(c) + 0.5f) / static_cast<float>(segments);
        glm::vec3 unit(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
        // The normal of an ellipsoid divides by the half-axes.
        normal = glm::normalize(unit / radii);
        return center + unit * radii;
    };
    // The rings strictly between the poles, `segments` vertices each; the seam is shared, so the
    // shading is smooth all round.
    const int innerFrom = std::max(from, 1), innerTo = std::min(to, rings - 1);
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    glm::vec3 n;
    for (int r = innerFrom; r <= innerTo; ++r)
        for (int c = 0; c < segments; ++c) {
            glm::vec3 p = point(r, c, n);
            Vertex(mesh, p, n, color, place);
        }
    const uint32_t seg = static_cast<uint32_t>(segments);
    // The remainder closes the seam: with 8 segments, column 8 is column 0 again. Only rings
    // innerFrom to innerTo are stored, so r must stay within them.
    auto at = [&](int r, int c) {
        return first + static_cast<uint32_t>(r - innerFrom) * seg + static_cast<uint32_t>(c % segments);
    };
    // Each band joins a ring to the one below, hence the stop before innerTo. A full ball of 8
    // segments and 6 rings has 5 stored rings and 4 bands of 16 triangles.
    for (int r = innerFrom; r < innerTo; ++r)
        for (int c = 0; c < segments; ++c) {
            uint32_t a = at(r, c), b = at(r, c + 1), d = at(r + 1, c), e = at(r + 1, c + 1);
            Triangles(mesh, {a, d, e, a, e, b});
        }
    // Starting at 0 means ring 1 is the first one stored, which the fan needs. A part that starts
    // lower gets no fan and stays open at the top.
    if (from == 0) {
        const uint32_t top = Vertex(mesh, point(0, 0, n), glm::vec3(0, 1, 0), color, place);
        for (int c = 0; c < segments; ++c) Triangles(mesh, {top, at(1, c), at(1, c + 1)});
    }
    // The two ring corners are swapped compared with the top fan, so that these triangles face
    // down and out.
    if (to == rings) {
        const uint32_t bottom = Vertex(mesh, point(rings, 0, n), glm::vec3(0, -1, 0), color, place);
        for (int c = 0; c < segments; ++c) Triangles(mesh, {bottom, at(rings - 1, c + 1), at(rings - 1, c)});
    }
}

void MeshKit::Plate(Mesh& mesh, glm::vec3 center, glm::vec2 size, glm::vec4 color, const MeshPlacement& place)
{
    glm::vec2 h = size * 0.5f;
    // Going up the right edge and then left makes Quad's normal +Z.
    Quad(mesh, center + glm::vec3(h.x, -h.y, 0), center + glm::vec3(h.x, h.y, 0),
         center + glm::vec3(-h.x, h.y, 0), center + glm::vec3(-h.x, -h.y, 0), color, place);
}

void MeshKit::Triangle(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color,
                       const MeshPlacement& place)
{
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    n = len > 1e-9f ? n / len : glm::vec3(0, 1, 0);
    uint32_t i = Vertex(mesh, a, n, color, place);
    Vertex(mesh, b, n, color, place);
    Vertex(mesh, c, n, color, place);
    Triangles(mesh, {i, i + 1, i + 2});
}

void MeshKit::Polygon(Mesh& mesh, std::span<const glm::vec2> corners, float z, glm::vec4 color,
                      bool bothSides, const MeshPlacement& place)
{
    if (corners.size() < 3) return;
    // The second pass adds its own vertices because the normals are opposite: four corners on both
    // sides make 8 vertices and 4 triangles.
    for (int side = 0; side < (bothSides ? 2 : 1); ++side) {
        glm::vec3 n(0, 0, side == 0 ? 1.0f : -1.0f);
        uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (glm::vec2 c : corners) Vertex(mesh, {c.x, c.y, z}, n, color, place);
        // The fan from the first corner is why the outline must be convex; it would fill in a
        // dent.
        for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
            if (side == 0)
                Triangles(mesh, {first, first + i, first + i + 1});
            else
                Triangles(mesh, {first, first + i + 1, first + i});
        }
    }
}
