// The sand lookup against the sand as drawn: a point is sand exactly where the surface mesh covers it.
#include "terrain_test_support.h"

#include "terrain/sand_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using terraintest::TerrainFixture;

// Signed area test of the point against triangle (a, b, c) in the X/Z plane; `margin` keeps points
// this close to an edge out of the comparison, where either answer is right.
enum class Cover
{
    Inside,
    Outside,
    OnEdge
};

Cover CoverOf(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c, float margin)
{
    auto side = [&](glm::vec3 u, glm::vec3 v) {
        float ex = v.x - u.x, ez = v.z - u.z;
        float length = std::sqrt(ex * ex + ez * ez);
        return length > 0.0f ? (ex * (p.z - u.z) - ez * (p.x - u.x)) / length : 0.0f;
    };
    float s[3] = {side(a, b), side(b, c), side(c, a)};
    bool allRight = std::all_of(s, s + 3, [&](float v) { return v < -margin; });
    bool allLeft = std::all_of(s, s + 3, [&](float v) { return v > margin; });
    if (allRight || allLeft) return Cover::Inside;
    bool clearlyOut = std::any_of(s, s + 3, [&](float v) { return v > margin; }) &&
                      std::any_of(s, s + 3, [&](float v) { return v < -margin; });
    return clearlyOut ? Cover::Outside : Cover::OnEdge;
}

TEST(SandLookup, SandIsExactlyWhereTheSurfaceMeshCoversTheGround)
{
    TerrainFixture f;
    f.Layout(2, 2, 21, 0.5f);
    f.generator->GenerateTerrain();
    // Strokes with curved, diagonal and grid-crossing edges, so every square configuration and
    // crossing fraction the carving makes is met.
    f.generator->EditMeshGrids({-6.0f, 0.0f, 1.0f}, {3.0f, 0.0f, 9.0f}, 3);
    f.generator->EditMeshGrids({3.0f, 0.0f, 9.0f}, {4.0f, 0.0f, 14.0f}, 2);
    f.generator->EditMeshGrids({-2.0f, 0.0f, 12.0f}, {-2.0f, 0.0f, 12.0f}, 4);
    const SandLookup sand = f.generator->Sand();

    int compared = 0, sandPoints = 0;
    for (int k = 0; k < 4; ++k) {
        const glm::vec3 origin = f.Grid(k).transform().position();
        const engine::Mesh& surface = f.Surface(k);
        for (float x = -4.97f; x < 5.0f; x += 0.13f)
            for (float z = -4.97f; z < 5.0f; z += 0.11f) {
                glm::vec3 local(x, 0.0f, z);
                Cover cover = Cover::Outside;
                for (size_t t = 0; t + 2 < surface.triangles.size() && cover != Cover::Inside; t += 3) {
                    Cover c = CoverOf(local, surface.vertices[surface.triangles[t]],
                                      surface.vertices[surface.triangles[t + 1]],
                                      surface.vertices[surface.triangles[t + 2]], 1e-3f);
                    if (c != Cover::Outside) cover = c;
                }
                if (cover == Cover::OnEdge) continue;
                bool expected = cover == Cover::Inside;
                ASSERT_EQ(sand.IsSand(origin + glm::vec3(x, -0.5f, z)), expected)
                    << "mesh grid " << k << " at local " << x << ", " << z;
                ++compared;
                sandPoints += expected;
            }
    }
    // Both kinds were met in numbers.
    EXPECT_GT(sandPoints, 1000);
    EXPECT_GT(compared - sandPoints, 1000);
}

TEST(SandLookup, NoTerrainMeansNoSand)
{
    TerrainFixture f;
    EXPECT_FALSE(f.generator->IsSand({0.0f, -0.5f, 0.0f}));
    f.Layout(1, 1, 21, 0.5f);
    f.generator->GenerateTerrain();
    EXPECT_TRUE(f.generator->IsSand({0.0f, -0.5f, 0.0f}));
    EXPECT_FALSE(SandLookup().IsSand({0.0f, -0.5f, 0.0f}));
    EXPECT_FALSE(f.generator->IsSand({NAN, -0.5f, 0.0f}));
}

} // namespace
