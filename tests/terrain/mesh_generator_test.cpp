/*
 * Pins down how MeshGenerator turns a map of sand (1) and dug (0) tiles, with crossing fractions
 * along the tile edges, into a surface mesh, closed outlines and walls. The geometry tests call
 * GenerateMesh directly with hand-made arrays, while the material and collider tests go through a
 * MeshGrid, whose Generate and EditMesh lead to the same build. Outlines hold indices into the
 * surface vertices, and the wall quads follow the outlines in order, so all three must be read
 * after the same build.
 */
#include "terrain/mesh_generator.h"

#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_renderer.h"
#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using terraintest::MakeGrid;
using terraintest::MapFrom;
using terraintest::TerrainFixture;

namespace {

// Holds one complete input of GenerateMesh: the tile map and the crossing fractions along X and
// along Y. Keeping them together lets a test change a single tile or fraction between two builds.
struct Build
{
    Array2D<int32_t> map;
    Array2D<float> xPercents, yPercents;
};

Build Uniform(Array2D<int32_t> map, float percent)
{
    // The lengths are read first because a braced list is evaluated left to right: the map is
    // moved out before the two fraction arrays are built, and could no longer be relied on for its
    // size.
    int nx = map.GetLength0(), ny = map.GetLength1();
    return {std::move(map), Array2D<float>(nx, ny, percent), Array2D<float>(nx, ny, percent)};
}

// Calls GenerateMesh on the component itself instead of the grid's Generate, so the map and
// fractions used are exactly those in b. MakeGrid gets only one length, so b.map is expected to be
// square, and grid and mesh must get the same squareSize.
MeshGenerator& BuildMesh(TerrainFixture& f, const Build& b, float squareSize = 1.0f)
{
    MeshGrid& grid = MakeGrid(f, b.map.GetLength0(), squareSize);
    MeshGenerator& gen = *grid.GetComponent<MeshGenerator>();
    gen.GenerateMesh(b.map, b.xPercents, b.yPercents, squareSize);
    return gen;
}

// Takes half the length of the cross product of two sides. The length has no sign, so the winding
// does not affect the result. t is the position of the triangle's first index and has to be a
// multiple of 3.
float TriangleArea(const engine::Mesh& m, size_t t)
{
    glm::vec3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
              c = m.vertices[m.triangles[t + 2]];
    return 0.5f * glm::length(glm::cross(b - a, c - a));
}

} // namespace

TEST(MeshGenerator, FullSandGivesQuadsOverEveryTileAndOneWallAroundTheBorder)
{
    // Two tiles a side make the smallest map that has a square. For n = 5 there are 16 squares
    // with 25 vertices and 32 triangles, and a border of k = 16 edges whose walls take 64 vertices
    // and 192 indices.
    for (int n : {2, 5, 21}) {
        TerrainFixture f;
        MeshGenerator& gen = BuildMesh(f, Uniform(Array2D<int32_t>(n, n, 1), 0.5f));
        const engine::Mesh& surface = *gen.cave->mesh;
        // This count holds only if neighbouring squares share their corner vertices: at n = 5,
        // separate quads would need 64 instead of 25.
        EXPECT_EQ(surface.vertices.size(), static_cast<size_t>(n * n)) << n;
        EXPECT_EQ(surface.triangleCount(), static_cast<size_t>(2 * (n - 1) * (n - 1))) << n;
        ASSERT_EQ(gen.outlines.size(), 1u) << n;
        const std::vector<int32_t>& outline = gen.outlines[0];
        // An outline closes by repeating its first vertex, so k edges are stored as k + 1 entries.
        int k = 4 * (n - 1);
        ASSERT_EQ(outline.size(), static_cast<size_t>(k + 1)) << n;
        EXPECT_EQ(outline.front(), outline.back()) << n;
        // The tile centres are spread evenly about the origin, so with squareSize 1 and n = 5 they
        // run from -2 to 2. Multiples of one half are exact in float, which allows the == below.
        float edge = static_cast<float>(n - 1) / 2.0f;
        for (int32_t v : outline) {
            glm::vec3 p = surface.vertices[static_cast<size_t>(v)];
            EXPECT_TRUE(std::abs(p.x) == edge || std::abs(p.z) == edge)
                << "inner vertex on the outline, n = " << n;
        }
        const engine::Mesh& walls = *gen.walls->mesh;
        EXPECT_EQ(walls.vertices.size(), static_cast<size_t>(4 * k)) << n;
        EXPECT_EQ(walls.triangles.size(), static_cast<size_t>(12 * k)) << n;
        for (const glm::vec3& v : walls.vertices) EXPECT_TRUE(v.y == 0.0f || v.y == -1.0f);
    }
}

TEST(MeshGenerator, NoSandGivesEmptyMeshes)
{
    TerrainFixture f;
    MeshGenerator& gen = BuildMesh(f, Uniform(Array2D<int32_t>(6, 6, 0), 0.5f));
    // The mesh objects have to exist even when there is nothing to draw, since they are
    // dereferenced before their contents are checked.
    EXPECT_TRUE(gen.cave->mesh->vertices.empty());
    EXPECT_TRUE(gen.cave->mesh->triangles.empty());
    EXPECT_TRUE(gen.outlines.empty());
    EXPECT_TRUE(gen.walls->mesh->vertices.empty());
    EXPECT_TRUE(gen.walls->mesh->triangles.empty());
}

TEST(MeshGenerator, OneDugCornerGivesAFivePointPolygon)
{
    // The sand corners add up to the configuration: top left 8, top right 4, bottom right 2,
    // bottom left 1. All four give 15, so digging the top left tile (0, 1) leaves 15 - 8 = 7.
    struct Case
    {
        int configuration;
        int dugX, dugY;
    };
    for (auto [configuration, dugX, dugY] : {Case{7, 0, 1}, Case{11, 1, 1}, Case{13, 1, 0}, Case{14, 0, 0}}) {
        TerrainFixture f;
        Array2D<int32_t> map(2, 2, 1);
        map(dugX, dugY) = 0;
        MeshGenerator& gen = BuildMesh(f, Uniform(map, 0.5f));
        EXPECT_EQ(gen.squareGrid.squares(0, 0).configuration, configuration);
        // Three sand corners and the two edge points beside the dug one make five vertices, and
        // five points split into three triangles.
        EXPECT_EQ(gen.cave->mesh->vertices.size(), 5u) << configuration;
        EXPECT_EQ(gen.cave->mesh->triangleCount(), 3u) << configuration;
        float area = 0;
        for (size_t t = 0; t < gen.cave->mesh->triangles.size(); t += 3)
            area += TriangleArea(*gen.cave->mesh, t);
        // At fraction 0.5 the cut is a right triangle with two legs of 0.5, so 0.5 * 0.5 / 2 =
        // 0.125 is missing from the unit square.
        EXPECT_FLOAT_EQ(area, 1.0f - 0.125f) << "the dug corner cuts half a half-square, " << configuration;
    }
}

TEST(MeshGenerator, ZeroFractionsPutEdgeNodesOnTheCornersTheirEdgesStartFrom)
{
    TerrainFixture f;
    Array2D<int32_t> map(2, 2, 1);
    map(0, 1) = 0; // top left dug: configuration 7
    MeshGenerator& gen = BuildMesh(f, Uniform(map, 0.0f));
    const MeshGenerator::Square& s = gen.squareGrid.squares(0, 0);
    // X fractions count from the left corner and Y fractions from the bottom one, so at 0
    // centreRight falls on bottomRight, not topRight. The 0.5 used by the other tests cannot tell
    // the two directions apart.
    EXPECT_EQ(s.centreTop->position, s.topLeft->position);
    EXPECT_EQ(s.centreRight->position, s.bottomRight->position);
    EXPECT_EQ(s.centreBottom->position, s.bottomLeft->position);
    EXPECT_EQ(s.centreLeft->position, s.bottomLeft->position);
    // centreTop now lies on topLeft and centreLeft on bottomLeft. One of the three triangles
    // therefore has no area, and the other two fill the square.
    float area = 0;
    for (size_t t = 0; t < gen.cave->mesh->triangles.size(); t += 3) area += TriangleArea(*gen.cave->mesh, t);
    EXPECT_FLOAT_EQ(area, 1.0f) << "the polygon still covers the whole square";
}

TEST(MeshGenerator, EachOutlineOfKVerticesGivesKWallQuadsFacingBothWays)
{
    // The outline count is the number of separate sand borders: a hole adds one to the outer
    // border, and two islands have one each.
    struct Case
    {
        const char* what;
        Array2D<int32_t> map;
        size_t outlines;
    };
    const Case cases[] = {
        {"full", Array2D<int32_t>(5, 5, 1), 1},
        {"hole",
         MapFrom({{1, 1, 1, 1, 1, 1},
                  {1, 1, 1, 1, 1, 1},
                  {1, 1, 0, 0, 1, 1},
                  {1, 1, 0, 0, 1, 1},
                  {1, 1, 1, 1, 1, 1},
                  {1, 1, 1, 1, 1, 1}}),
         2},
        {"two islands",
         MapFrom({{1, 1, 0, 0, 0, 0, 0},
                  {1, 1, 0, 0, 0, 0, 0},
                  {0, 0, 0, 0, 0, 0, 0},
                  {0, 0, 0, 0, 1, 1, 1},
                  {0, 0, 0, 0, 1, 1, 1},
                  {0, 0, 0, 0, 1, 1, 1},
                  {0, 0, 0, 0, 0, 0, 0}}),
         2},
    };
    for (const Case& c : cases) {
        TerrainFixture f;
        MeshGenerator& gen = BuildMesh(f, Uniform(c.map, 0.5f));
        ASSERT_EQ(gen.outlines.size(), c.outlines) << c.what;
        const engine::Mesh& surface = *gen.cave->mesh;
        const engine::Mesh& walls = *gen.walls->mesh;
        // Runs on across the outlines, because their walls stand one after another in a single
        // mesh. Quad number q owns vertices 4q to 4q + 3 and indices 12q to 12q + 11.
        size_t quads = 0;
        for (const std::vector<int32_t>& outline : gen.outlines) {
            // A closed outline needs at least three edges, plus the repeated first vertex.
            ASSERT_GE(outline.size(), 4u) << c.what;
            EXPECT_EQ(outline.front(), outline.back()) << c.what;
            // Without its closing entry an outline may name each vertex only once. A repeat would
            // mean that the walk along the border had crossed or retraced itself.
            std::set<int32_t> distinct(outline.begin(), outline.end() - 1);
            EXPECT_EQ(distinct.size(), outline.size() - 1)
                << c.what << ": a vertex repeats inside an outline";
            for (size_t i = 0; i + 1 < outline.size(); ++i, ++quads) {
                size_t s = 4 * quads;
                // The four vertices of a quad are the edge's start, its end, and the same two
                // points one unit lower.
                EXPECT_EQ(walls.vertices[s], surface.vertices[static_cast<size_t>(outline[i])]) << c.what;
                EXPECT_EQ(walls.vertices[s + 1], surface.vertices[static_cast<size_t>(outline[i + 1])])
                    << c.what;
                EXPECT_EQ(walls.vertices[s + 2], walls.vertices[s] - glm::vec3(0, 1, 0)) << c.what;
                EXPECT_EQ(walls.vertices[s + 3], walls.vertices[s + 1] - glm::vec3(0, 1, 0)) << c.what;
                std::vector<uint32_t> indices(walls.triangles.begin() + static_cast<long>(12 * quads),
                                              walls.triangles.begin() + static_cast<long>(12 * quads + 12));
                auto q = static_cast<uint32_t>(s);
                // The first six indices are two triangles over the quad, the last six the same two
                // with reversed winding, so the wall faces both ways. For the second quad q is 4
                // and the list begins 4, 6, 7.
                EXPECT_EQ(indices, (std::vector<uint32_t>{q, q + 2, q + 3, q + 3, q + 1, q, q, q + 3, q + 2,
                                                          q + 3, q, q + 1}))
                    << c.what;
            }
        }
        EXPECT_EQ(walls.vertices.size(), 4 * quads) << c.what;
        EXPECT_EQ(walls.triangles.size(), 12 * quads) << c.what;
    }
}

TEST(MeshGenerator, TextureCoordinatesMapTheMeshGridOntoTheUnitSquare)
{
    struct Case
    {
        int n;
        float squareSize;
        std::vector<float> expectedU;
    };
    // The expected values follow (x + L) / (2 * L). For n = 4 the first tile centre is at -1.5,
    // which gives 0.5 / 4 = 0.125. All of them are exact in binary, so they can be compared with
    // ==.
    const Case cases[] = {
        {3, 0.5f, {0.0f, 0.5f, 1.0f}},               // L = 0.5: the outer tile centres sit at -L and +L
        {4, 1.0f, {0.125f, 0.375f, 0.625f, 0.875f}}, // L = 2 while the centres reach only 1.5
        {1, 1.0f, {}},                               // no square at all
    };
    for (const Case& c : cases) {
        TerrainFixture f;
        MeshGenerator& gen = BuildMesh(f, Uniform(Array2D<int32_t>(c.n, c.n, 1), 0.5f), c.squareSize);
        const engine::Mesh& surface = *gen.cave->mesh;
        ASSERT_EQ(surface.uvs.size(), surface.vertices.size());
        // The sets reduce the vertices to their distinct columns and rows in rising order, ready
        // to compare with expectedU. With n = 1 both stay empty.
        std::set<float> us, vs;
        for (const glm::vec2& uv : surface.uvs) {
            us.insert(uv.x);
            vs.insert(uv.y);
        }
        EXPECT_EQ(std::vector<float>(us.begin(), us.end()), c.expectedU) << c.n;
        EXPECT_EQ(us, vs) << c.n;
    }
}

TEST(MeshGenerator, SurfaceMaterialFollowsTheLevelInBandsOfFive)
{
    // The band is the level divided by 5 and rounded down, so 24 gives 4. Ten materials cover
    // levels 0 to 49; level 50 would need band 10, which does not exist.
    struct Case
    {
        int savedLevel;
        int expectedBand;
    }; // -1: the material is left as it was
    // A negative saved level reads as level 0, the one that is played.
    const Case cases[] = {{0, 0},  {4, 0},   {5, 1},  {9, 1},        {24, 4}, {45, 9},
                          {49, 9}, {50, -1}, {-1, 0}, {INT_MAX, -1}, {-7, 0}};
    for (auto [savedLevel, band] : cases) {
        TerrainFixture f;
        MeshGrid& grid = MakeGrid(f, 5, 0.5f);
        auto* renderer = grid.GetComponent<engine::MeshRenderer>();
        // A material that belongs to no band makes "left as it was" distinguishable from a band
        // that was applied.
        auto before = std::make_shared<engine::Material>();
        renderer->material = before;
        // The level must be saved before Generate, because the material is chosen during that
        // build.
        engine::Prefs::SetInt("LEVEL", savedLevel);
        grid.Generate();
        const auto& materials = grid.GetComponent<MeshGenerator>()->materials;
        ASSERT_EQ(materials.size(), 10u);
        if (band < 0)
            EXPECT_EQ(renderer->material, before) << "LEVEL " << savedLevel;
        else
            EXPECT_EQ(renderer->material, materials[static_cast<size_t>(band)]) << "LEVEL " << savedLevel;
    }
    // Each band is a colour of its own.
    std::set<std::tuple<float, float, float>> colours;
    for (const auto& m : MeshGridPrefab::SandMaterials())
        colours.insert({m->color.r, m->color.g, m->color.b});
    EXPECT_EQ(colours.size(), 10u);
}

TEST(MeshGenerator, TooFewMaterialsIsReportedOnceAndTheMaterialKept)
{
    TerrainFixture f;
    MeshGrid& grid = MakeGrid(f, 5, 0.5f);
    auto& gen = *grid.GetComponent<MeshGenerator>();
    // Three materials serve bands 0 to 2 only, so band 4 has no entry.
    gen.materials.resize(3);
    auto* renderer = grid.GetComponent<engine::MeshRenderer>();
    engine::MaterialPtr before = renderer->material;
    engine::Prefs::SetInt("LEVEL", 20); // band 4
    grid.Generate();
    // The second build meets the same shortage and must stay quiet, or a grid that is carved again
    // and again would fill the log.
    grid.Generate();
    EXPECT_EQ(renderer->material, before);
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
}

TEST(MeshGenerator, WallColliderTakesTheWallsOfBuildsOneThreeAndFive)
{
    TerrainFixture f;
    MeshGrid& grid = MakeGrid(f, 9, 0.5f);
    MeshGenerator& gen = *grid.GetComponent<MeshGenerator>();
    auto* collider = gen.walls->GetComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(gen.meshColliderUpdateCounter, 5);
    grid.Generate();
    // Null in the first round, where the last check only asks that a wall mesh exists. Later it is
    // the mesh of the build before, which the collider must still hold on even builds.
    engine::MeshPtr previous;
    for (int build = 1; build <= 6; ++build) {
        if (build > 1) {
            previous = gen.walls->mesh;
            glm::vec3 hit = terraintest::TileCentre({}, 9, 0.5f, build, 4);
            grid.EditMesh(hit, hit, 1); // every build changes the walls
        }
        bool refreshed = build % 2 == 1;
        EXPECT_EQ(collider->sharedMesh(), refreshed ? gen.walls->mesh : previous) << "build " << build;
        EXPECT_NE(gen.walls->mesh, previous) << "build " << build;
    }
    EXPECT_EQ(gen.wallCollider.get(), collider);
}

// Carving far away often leaves a mesh grid's map and the crossings its squares use untouched; such a
// build hands out copies of the last geometry instead of rebuilding it. Tiles on the map's border make
// each edge point of a square (top, bottom, right, left) the only user of its crossing.
TEST(MeshGenerator, BuildWithUnchangedInputsGivesNewMeshesOfTheSameGeometry)
{
    // axis picks the fraction array to change between the two builds, and x and y the entry in it;
    // a blank changes nothing.
    struct Case
    {
        const char* what;
        int dugX, dugY;
        char axis;
        int x, y;
        bool rebuilds;
    };
    // X entry (3, 6) belongs to the edge between tiles (3, 6) and (4, 6), and only the square
    // below touches it. Inside the map that point would be one square's centreTop and another's
    // centreBottom, which would hide a comparison that forgot one of them. Entry (1, 1) lies
    // between two sand tiles, so no polygon has a point there.
    const Case cases[] = {
        {"same inputs", 4, 4, ' ', 0, 0, false},
        {"crossing no square uses", 4, 4, 'x', 1, 1, false},
        {"crossing of a centreTop only", 4, 6, 'x', 3, 6, true},
        {"crossing of a centreBottom only", 4, 0, 'x', 3, 0, true},
        {"crossing of a centreRight only", 6, 4, 'y', 6, 3, true},
        {"crossing of a centreLeft only", 0, 4, 'y', 0, 3, true},
    };
    for (const Case& c : cases) {
        TerrainFixture f;
        Build b = Uniform(Array2D<int32_t>(7, 7, 1), 0.5f);
        b.map(c.dugX, c.dugY) = 0;
        MeshGrid& grid = MakeGrid(f, 7, 1.0f);
        MeshGenerator& gen = *grid.GetComponent<MeshGenerator>();
        gen.GenerateMesh(b.map, b.xPercents, b.yPercents, 1.0f);
        // The first build's meshes are kept so that both their identity and their vertices can be
        // compared after the second.
        engine::MeshPtr surface = gen.cave->mesh, walls = gen.walls->mesh;
        if (c.axis == 'x') b.xPercents(c.x, c.y) = 0.75f;
        if (c.axis == 'y') b.yPercents(c.x, c.y) = 0.75f;
        gen.GenerateMesh(b.map, b.xPercents, b.yPercents, 1.0f);
        EXPECT_EQ(gen.rebuildCount(), c.rebuilds ? 2 : 1) << c.what;
        EXPECT_NE(gen.cave->mesh, surface) << c.what;
        EXPECT_NE(gen.walls->mesh, walls) << c.what;
        EXPECT_EQ(gen.cave->mesh->vertices == surface->vertices, !c.rebuilds) << c.what;
        // The triangles depend on which tiles are sand, and that is the same in both builds; a
        // moved crossing shifts vertices only.
        EXPECT_EQ(gen.cave->mesh->triangles, surface->triangles) << c.what;
        EXPECT_EQ(gen.walls->mesh->vertices == walls->vertices, !c.rebuilds) << c.what;
    }
}
