// The procedural meshes are the models of the whole game, so their winding (which side is drawn) and
// normals (how they are lit) must be right for every shape.
#include "engine/render/primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;

namespace {

// Checks procedural meshes by recomputing each triangle's facing from its corners and comparing it
// with a known direction: away from the centre for convex shapes, a fixed axis for flat ones.
// ExpectWellFormed runs before those loops, because they index vertices and normals through the
// triangle list without checks of their own. The remaining tests cover the extents of the shapes
// and the joining of several meshes into one.
struct Shape
{
    std::string name;
    std::function<MeshPtr()> make;
    glm::vec3 centre; // every face of these convex shapes points away from it
};

// Vertex attributes are parallel arrays, one entry per vertex, and triangles holds three indices
// per face. A failed ASSERT leaves only this function, so the calling test still goes on.
void ExpectWellFormed(const Mesh& m, const std::string& name)
{
    ASSERT_FALSE(m.vertices.empty()) << name;
    EXPECT_EQ(m.normals.size(), m.vertices.size()) << name;
    EXPECT_EQ(m.uvs.size(), m.vertices.size()) << name;
    EXPECT_EQ(m.colors.size(), m.vertices.size()) << name;
    ASSERT_EQ(m.triangles.size() % 3, 0u) << name;
    for (uint32_t i : m.triangles) ASSERT_LT(i, m.vertices.size()) << name;
    for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;
}

} // namespace

TEST(Primitives, ConvexShapesFaceOutwardsWithOutwardNormals)
{
    const Shape shapes[] = {
        {"cube",
         [] {
             return Primitives::Cube({1.0f, 2.0f, 3.0f});
         },
         {0, 0, 0}},
        {"sphere", [] { return Primitives::Sphere(0.7f, 10, 6); }, {0, 0, 0}},
        {"capsule", [] { return Primitives::Capsule(0.4f, 2.0f, 8, 3); }, {0, 0, 0}},
        {"short capsule", [] { return Primitives::Capsule(0.5f, 0.5f, 6, 1); }, {0, 0, 0}},
        {"cylinder", [] { return Primitives::Cylinder(0.5f, 1.5f, 9); }, {0, 0, 0}},
    };
    for (const Shape& shape : shapes) {
        MeshPtr mesh = shape.make();
        ExpectWellFormed(*mesh, shape.name);
        int faces = 0;
        for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
            glm::vec3 a = mesh->vertices[mesh->triangles[t]], b = mesh->vertices[mesh->triangles[t + 1]],
                      c = mesh->vertices[mesh->triangles[t + 2]];
            // The cross product points to the side from which a, b, c wind in the drawn order; its
            // length is twice the triangle's area.
            glm::vec3 n = glm::cross(b - a, c - a);
            if (glm::length(n) < 1e-7f) continue; // a sliver where the capsule's middle has no height
            ++faces;
            // From the centre to the middle of the face. In a convex shape with its centre inside,
            // this always has a positive dot product with the outward normal.
            glm::vec3 outwards = (a + b + c) / 3.0f - shape.centre;
            EXPECT_GT(glm::dot(n, outwards), 0.0f) << shape.name << " triangle " << t / 3;
            // Smooth normals lean away from the flat face they belong to, so they need only lie
            // within 90 degrees of it.
            for (int k = 0; k < 3; ++k)
                EXPECT_GT(glm::dot(mesh->normals[mesh->triangles[t + k]], glm::normalize(n)), 0.0f)
                    << shape.name << " triangle " << t / 3 << " corner " << k;
        }
        // Counts the faces really tested, so a mesh made of slivers cannot pass by skipping them
        // all.
        EXPECT_GT(faces, 8) << shape.name;
    }
}

TEST(Primitives, SizesMatchTheArguments)
{
    glm::vec3 lo, hi;
    Primitives::Cube({1.0f, 2.0f, 3.0f})->Bounds(lo, hi);
    // Exact comparison works because the half sizes 0.5, 1 and 1.5 have exact float values.
    EXPECT_EQ(hi - lo, glm::vec3(1.0f, 2.0f, 3.0f));
    Primitives::Capsule(0.3f, 1.8f)->Bounds(lo, hi);
    // The height argument includes both round caps: 1.8 in all, not 1.8 plus two radii. The width
    // is twice the radius, 0.6.
    EXPECT_NEAR(hi.y - lo.y, 1.8f, 1e-5f);
    EXPECT_NEAR(hi.x - lo.x, 0.6f, 1e-5f);
    Primitives::Sphere(0.5f, 12, 8)->Bounds(lo, hi);
    EXPECT_NEAR(hi.y, 0.5f, 1e-6f);
    EXPECT_NEAR(lo.y, -0.5f, 1e-6f);
}

TEST(Primitives, FlatShapesFaceTheirDocumentedSide)
{
    struct Case
    {
        const char* name;
        MeshPtr mesh;
        glm::vec3 facing;
        size_t triangles;
    };
    // Three divisions a side make 3 x 3 cells of two triangles, 18 for the plane.
    for (const Case& c : {Case{"plane", Primitives::Plane({4.0f, 6.0f}, 3), {0, 1, 0}, 18},
                          Case{"quad", Primitives::Quad({2.0f, 1.0f}), {0, 0, -1}, 2}}) {
        ExpectWellFormed(*c.mesh, c.name);
        EXPECT_EQ(c.mesh->triangleCount(), c.triangles) << c.name;
        for (size_t t = 0; t < c.mesh->triangles.size(); t += 3) {
            glm::vec3 a = c.mesh->vertices[c.mesh->triangles[t]],
                      b = c.mesh->vertices[c.mesh->triangles[t + 1]],
                      d = c.mesh->vertices[c.mesh->triangles[t + 2]];
            EXPECT_GT(glm::dot(glm::cross(b - a, d - a), c.facing), 0.0f) << c.name;
        }
        // A flat shape has one normal everywhere, so it must equal the facing exactly.
        for (const glm::vec3& n : c.mesh->normals) EXPECT_EQ(n, c.facing) << c.name;
    }
}

TEST(Primitives, AppendKeepsPartsApartAndTintsThem)
{
    Mesh figure;
    Primitives::Append(figure, *Primitives::Cube(), {0, 1, 0}, {1, 0, 0, 1});
    Primitives::Append(figure, *Primitives::Quad(), {0, 3, 0}, {0, 0, 1, 1});
    ExpectWellFormed(figure, "figure");
    // The cube has 4 vertices for each of 6 faces, as every face needs its own normals: 24, plus 4
    // for the quad. Triangles are 12 + 2, so the quad's indices start at 36.
    EXPECT_EQ(figure.vertices.size(), 28u);
    EXPECT_EQ(figure.triangleCount(), 14u);
    // The quad's indices point at its own vertices, after the cube's.
    for (size_t i = 36; i < figure.triangles.size(); ++i) EXPECT_GE(figure.triangles[i], 24u);
    EXPECT_EQ(figure.colors[0], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(figure.colors[24], glm::vec4(0, 0, 1, 1));
    // The quad is 1 high and centred on y = 3, so its first corner, on the lower edge, is at 2.5.
    EXPECT_FLOAT_EQ(figure.vertices[24].y, 2.5f);
}
