/*
 * Builds each solid that MeshKit offers around an off-origin point and judges the result by
 * geometry, not by comparing stored vertices. A table pairs a builder call with the triangle count
 * it should give, and every mesh then goes through one shared check of winding and normals. Flat
 * shapes have no inside to face away from, so the second test checks a turned plate by its normal
 * and a two-sided polygon by counting triangles that face each way along Z.
 */
#include "content/mesh_kit.h"

#include <gtest/gtest.h>

#include <array>

using namespace engine;

namespace {

// Every triangle's winding faces away from `center` and agrees with the normals stored at its corners.
void ExpectOutward(const Mesh& m, glm::vec3 center, const char* what)
{
    ASSERT_EQ(m.normals.size(), m.vertices.size()) << what;
    ASSERT_EQ(m.colors.size(), m.vertices.size()) << what;
    ASSERT_EQ(m.triangles.size() % 3, 0u) << what;
    // The test needs a solid whose faces all look away from one inner point, as a convex shape's
    // do. The cross product's length doesn't matter, only its sign against the line from `center`
    // to the triangle's middle. The comparison is strict, so a triangle with no area gives zero
    // and fails too.
    for (size_t i = 0; i < m.triangles.size(); i += 3) {
        glm::vec3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]],
                  c = m.vertices[m.triangles[i + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        glm::vec3 mid = (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(n, mid - center), 0.0f) << what << " triangle " << i / 3 << " faces inwards";
        // A positive dot product is enough, not equality, so smooth normals that lean away from
        // the flat face still pass.
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(glm::dot(n, m.normals[m.triangles[i + static_cast<size_t>(k)]]), 0.0f)
                << what << " normal";
    }
}

} // namespace

TEST(MeshKit, SolidsFaceOutwardsAndKeepTheirTriangleCounts)
{
    const glm::vec3 c(0.3f, -0.2f, 0.1f);
    const glm::vec4 white(1.0f);
    struct Case
    {
        const char* what;
        // A plain function pointer, so the lambdas below can't capture; position and colour come
        // in as arguments.
        void (*make)(Mesh&, glm::vec3, glm::vec4);
        size_t triangles;
    };
    const Case cases[] = {
        {"box",
         [](Mesh& m, glm::vec3 p, glm::vec4 w) {
             MeshKit::Box(m, p, {1, 2, 1}, w);
         },
         12},
        {"tapered box without top",
         [](Mesh& m, glm::vec3 p, glm::vec4 w) {
             // Five faces of two triangles each; the taper moves corners but adds none.
             MeshKit::Box(m, p, {1, 1, 1}, w, kSideFaces | kFaceBottom, 0.6f);
         },
         10},
        {"prism",
         [](Mesh& m, glm::vec3 p, glm::vec4 w) {
             // Six sides of two triangles make 12, and each six-cornered cap takes 6 - 2 = 4, so
             // two caps add 8.
             MeshKit::Prism(m, p, {0.5f, 0.4f}, 1.0f, 6, w);
         },
         12 + 8},
        {"pyramid",
         [](Mesh& m, glm::vec3 p, glm::vec4 w) {
             // With the top scaled to 0 each side shrinks to one triangle, and the square base
             // adds two.
             MeshKit::Prism(m, p, {0.5f, 0.5f}, 1.0f, 4, w, true, true, 0.0f);
         },
         4 + 2},
        {"ball",
         [](Mesh& m, glm::vec3 p, glm::vec4 w) {
             // Seven segments over four rings: the rings at the poles have 7 triangles each, the
             // two between them 14, so 7 + 14 + 14 + 7 = 42.
             MeshKit::Ball(m, p, {0.5f, 0.6f, 0.4f}, 7, 4, w);
         },
         7 * 2 * 3},
        {"dome",
         [](Mesh& m, glm::vec3 p, glm::vec4 w) {
             // Rings 0 and 1 only: 6 at the pole and 12 below, with no cap closing the cut.
             MeshKit::Ball(m, p, {0.5f, 0.5f, 0.5f}, 6, 4, w, 0, 2);
         },
         6 + 12},
        {"lower half",
         [](Mesh& m, glm::vec3 p, glm::vec4 w) {
             MeshKit::Ball(m, p, {0.5f, 0.5f, 0.5f}, 7, 4, w, 2);
         },
         14 + 7},
    };
    for (const Case& k : cases) {
        Mesh m;
        k.make(m, c, white);
        EXPECT_EQ(m.triangleCount(), k.triangles) << k.what;
        ExpectOutward(m, c, k.what);
    }
}

TEST(MeshKit, PlacedPartsTurnWithTheirNormalsAndPolygonsShowBothSides)
{
    Mesh m;
    MeshKit::Plate(m, {0, 0, 0}, {1, 1}, glm::vec4(1.0f), MeshPlacement::Turned({0, 0, 0}, {0, 90, 0}));
    ASSERT_EQ(m.normals.size(), 4u);
    EXPECT_NEAR(m.normals[0].x, 1.0f, 1e-5f); // +Z turned a quarter about Y faces +X

    Mesh shield;
    // Counter-clockwise seen from +Z. Five corners split into 5 - 2 = 3 triangles, and showing
    // both sides doubles that to 6.
    const std::array<glm::vec2, 5> corners = {glm::vec2{0, -1}, {1, 0}, {0.6f, 1}, {-0.6f, 1}, {-1, 0}};
    MeshKit::Polygon(shield, corners, 0.0f, glm::vec4(1.0f), true);
    ASSERT_EQ(shield.triangleCount(), 6u);
    int front = 0, back = 0;
    for (size_t i = 0; i < shield.triangles.size(); i += 3) {
        glm::vec3 a = shield.vertices[shield.triangles[i]], b = shield.vertices[shield.triangles[i + 1]],
                  c = shield.vertices[shield.triangles[i + 2]];
        (glm::cross(b - a, c - a).z > 0.0f ? front : back)++;
    }
    EXPECT_EQ(front, 3);
    EXPECT_EQ(back, 3);
}
