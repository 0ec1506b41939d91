/*
 * Checks how a MeshGrid starts out, turns strokes into dug tiles, and is stored and restored.
 * EditMesh converts world points to tiles, then stamps the end tile and the line of tiles leading
 * to it. Each stamp adds to a field, a tile is dug once its field reaches 1, and the crossings
 * between tiles are computed from the same field. Because the field adds up, the result depends on
 * the number of calls as well as on their positions. Stamps centred outside the map count too,
 * which keeps neighbouring grids joined.
 */
#include "terrain/mesh_grid.h"

#include "terrain/array_utils.h"
#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

using terraintest::MakeGrid;
using terraintest::TerrainFixture;
using terraintest::TileCentre;

namespace {

// Treats whatever is not 1 as dug, so an unexpected map value shows up as well. The set makes the
// comparison independent of the order of digging.
std::set<std::pair<int, int>> DugTiles(const MeshGrid& grid)
{
    std::set<std::pair<int, int>> dug;
    for (int x = 0; x < grid.map.GetLength0(); ++x)
        for (int y = 0; y < grid.map.GetLength1(); ++y)
            if (grid.map(x, y) != 1) dug.insert({x, y});
    return dug;
}

// Copies the values into a shared read-only array, the form a record holds. The template lets a
// plain vector of int be converted to int32_t element by element.
template <class T> MeshGridData::IntArray Ints(std::vector<T> v)
{
    return std::make_shared<const std::vector<int32_t>>(v.begin(), v.end());
}

MeshGridData::FloatArray Floats(std::vector<float> v)
{
    return std::make_shared<const std::vector<float>>(std::move(v));
}

} // namespace

TEST(MeshGrid, BlankGridIsAllSandWithEveryPercentZero)
{
    TerrainFixture f;
    // A record without a map must give the same blank grid as no record, so both go through the
    // same checks.
    for (bool fromRecordWithoutMap : {false, true}) {
        MeshGrid& grid = MakeGrid(f, 21, 0.5f);
        if (fromRecordWithoutMap)
            grid.GenerateGrid(MeshGridData{});
        else
            grid.GenerateGrid();
        ASSERT_EQ(grid.map.GetLength0(), 21);
        ASSERT_EQ(grid.map.GetLength1(), 21);
        for (int32_t v : grid.map.values()) EXPECT_EQ(v, 1);
        for (const Array2D<float>* a : {&grid.xPercents, &grid.yPercents, &grid.metaPercents}) {
            ASSERT_EQ(a->size(), 21u * 21u);
            for (float v : a->values()) EXPECT_EQ(v, 0.0f);
        }
    }
}

TEST(MeshGrid, RadiusZeroDigsExactlyTheCentreTile)
{
    TerrainFixture f;
    // The grid stands away from the origin, so a conversion that ignored its position would dig
    // the wrong tile.
    MeshGrid& grid = MakeGrid(f, 21, 0.5f, {3.0f, 0.0f, 7.0f});
    grid.Generate();
    glm::vec3 hit = TileCentre({3, 0, 7}, 21, 0.5f, 7, 12);
    grid.EditMesh(hit, hit, 0);
    EXPECT_EQ(DugTiles(grid), (std::set<std::pair<int, int>>{{7, 12}}));
    // With radius 0 the factor radius^4 is 0, so other tiles gain nothing. At the centre the
    // distance is 0 too, and the field has to come out as exactly 1 instead of 0 / 0.
    for (int x = 0; x < 21; ++x)
        for (int y = 0; y < 21; ++y) EXPECT_EQ(grid.metaPercents(x, y), (x == 7 && y == 12) ? 1.0f : 0.0f);
}

// Holding still adds the same stamp each frame: after k frames a tile at offset (a, b) has field
// k * radius^4 / (a^4 + b^4), so the hole reaches k^(1/4) * radius.
TEST(MeshGrid, StillFingerWidensTheHoleToTwiceTheRadiusAfterSixteenFrames)
{
    struct Case
    {
        int frames;
        bool fourTilesAwayDug;
    };
    for (auto [frames, fourAway] : {Case{1, false}, Case{15, false}, Case{16, true}}) {
        TerrainFixture f;
        MeshGrid& grid = MakeGrid(f, 21, 0.5f);
        grid.Generate();
        glm::vec3 hit = TileCentre({0, 0, 0}, 21, 0.5f, 10, 10);
        // Equal start and end points give an empty line, so each call makes a single stamp on the
        // end tile.
        for (int i = 0; i < frames; ++i) grid.EditMesh(hit, hit, 2);

        std::set<std::pair<int, int>> expected;
        // The test inside is frames * 16 / (a^4 + b^4) >= 1, written as a product so that it also
        // accepts the centre, where the sum is 0. Four tiles away a^4 is 256: more than 15 * 16 =
        // 240, but equal to 16 * 16, so the sixteenth frame digs it. Five tiles away it is 625,
        // out of reach.
        for (int a = -10; a <= 10; ++a)
            for (int b = -10; b <= 10; ++b)
                if (a * a * a * a + b * b * b * b <= 16 * frames) expected.insert({10 + a, 10 + b});
        EXPECT_EQ(DugTiles(grid), expected) << frames << " frames";
        EXPECT_EQ(grid.map(14, 10) == 0, fourAway) << frames << " frames";
        EXPECT_EQ(grid.map(10, 14) == 0, fourAway) << frames << " frames";
        EXPECT_EQ(grid.map(15, 10), 1) << frames << " frames";
    }
}

TEST(MeshGrid, TileLineStartsAtTheFirstTileAndStopsShortOfTheLast)
{
    using Line = std::vector<std::pair<int, int>>;
    struct Case
    {
        Coord from, to;
        Line expected;
    };
    // The longer axis advances one tile per step and the other is rounded. From (0, 0) to (5, 2),
    // y takes 0, 0.4, 0.8, 1.2 and 1.6, hence rows 0, 0, 1, 1, 2. The longer distance is also the
    // number of tiles, so equal ends give none. Negative tiles are kept, because a stroke may run
    // outside the map.
    const Case cases[] = {
        {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {{5, 2}, {0, 0}, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}}},
        {{0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {{0, 0}, {0, -3}, {{0, 0}, {0, -1}, {0, -2}}},
        {{-2, 4}, {1, 4}, {{-2, 4}, {-1, 4}, {0, 4}}},
        {{3, 3}, {3, 3}, {}},
    };
    TerrainFixture f;
    MeshGrid& grid = MakeGrid(f, 21, 0.5f);
    for (const Case& c : cases) {
        Line got;
        for (Coord t : MeshGridProbe::GetLine(grid, c.from, c.to)) got.push_back({t.tileX, t.tileY});
        EXPECT_EQ(got, c.expected) << "(" << c.from.tileX << "," << c.from.tileY << ") to (" << c.to.tileX
                                   << "," << c.to.tileY << ")";
    }
}

TEST(MeshGrid, StrokeStampsTheEndTileFirstThenTheLineInOrder)
{
    TerrainFixture f;
    MeshGrid& grid = MakeGrid(f, 21, 0.5f);
    grid.Generate();
    grid.EditMesh(TileCentre({}, 21, 0.5f, 0, 0), TileCentre({}, 21, 0.5f, 5, 2), 0);
    EXPECT_EQ(DugTiles(grid),
              (std::set<std::pair<int, int>>{{5, 2}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
    // The scratch values belong to the last stamp's last tile (20, 20): that stamp was (4, 2), eight
    // world units away along X, so (5, 2) was not stamped last.
    EXPECT_EQ(grid.botFraction, powf(8.0f, 4.0f));
    // Row 20 is 18 tiles of 0.5 from row 2, hence 9. In the same way column 20 is 8 from column 4,
    // where a last stamp at column 5 would have left 7.5.
    EXPECT_EQ(grid.botFractionBis, powf(9.0f, 4.0f));
}

TEST(MeshGrid, WorldPointsTruncateTowardsZeroAndAreNotClamped)
{
    struct Case
    {
        float x, z;
        int tileX, tileY;
    };
    // The tile is (x + 5) / 0.5 cut towards zero: -5.4 gives -0.8 and tile 0, while -5.6 gives
    // -1.2 and tile -1. Tile 0 therefore collects points from both sides of its centre, between
    // -5.5 and -4.5.
    const Case cases[] = {
        {-5.0f, -5.0f, 0, 0}, {-5.4f, -4.6f, 0, 0},   {-5.6f, -5.0f, -1, 0},   {5.0f, 5.0f, 20, 20},
        {5.5f, -5.0f, 21, 0}, {0.24f, 0.26f, 10, 10}, {-20.0f, 0.0f, -30, 10},
    };
    TerrainFixture f;
    MeshGrid& grid = MakeGrid(f, 21, 0.5f);
    for (const Case& c : cases) {
        Coord t = MeshGridProbe::WorldPointToTile(grid, {c.x, 3.0f, c.z});
        EXPECT_EQ(t.tileX, c.tileX) << c.x << ", " << c.z;
        EXPECT_EQ(t.tileY, c.tileY) << c.x << ", " << c.z;
    }
    // Casting NaN or a float beyond the range of int is undefined in C++, so both need handling
    // before the cast. A huge value must stay beyond the map, and NaN becomes 0.
    Coord far = MeshGridProbe::WorldPointToTile(grid, {1e30f, 0.0f, std::nanf("")});
    EXPECT_GT(far.tileX, 20);
    EXPECT_EQ(far.tileY, 0);
}

TEST(MeshGrid, CrossingSitsWhereTheFieldReachesOneAndEqualFieldsKeepTheOldValue)
{
    // A 4 x 4 grid with a prepared field: tile (1, 1) at 0.5 with dug neighbours at 1.5 above and to
    // the right; tiles (0, 0) and (0, 1) equal; the last row and column hold values carving must keep.
    const int n = 4;
    // The starting fraction 0.25 differs from the 0.5 expected at (1, 1), so a crossing that was
    // not recomputed would be noticed.
    std::vector<float> field(16), xp(16, 0.25f), yp(16, 0.25f);
    for (int i = 0; i < 16; ++i) field[static_cast<size_t>(i)] = 0.01f * static_cast<float>(i + 1);
    auto at = [&](int x, int y) { return static_cast<size_t>(ArrayUtils::IX(x, y, n)); };
    field[at(1, 1)] = 0.5f;
    field[at(1, 2)] = 1.5f;
    field[at(2, 1)] = 1.5f;
    field[at(0, 0)] = 0.7f;
    field[at(0, 1)] = 0.7f;
    yp[at(0, 0)] = 0.3f;
    for (int y = 0; y < n; ++y) xp[at(3, y)] = 0.9f;
    for (int x = 0; x < n; ++x) yp[at(x, 3)] = 0.8f;
    std::vector<int> map(16, 1);
    map[at(1, 2)] = map[at(2, 1)] = 0;
    MeshGridData record{Ints(map), Floats(xp), Floats(yp), Floats(field)};

    TerrainFixture f;
    MeshGrid& grid = MakeGrid(f, n, 1.0f);
    grid.Generate(record);
    // A radius-0 stamp beside the mesh grid adds nothing to its field but recomputes the crossings.
    glm::vec3 beside(-20.0f, 0.0f, -20.0f);
    grid.EditMesh(beside, beside, 0);

    // From 0.5 to 1.5 the field reaches 1 after (1 - 0.5) / (1.5 - 0.5) = 0.5 of the way.
    EXPECT_EQ(grid.yPercents(1, 1), 0.5f);
    EXPECT_EQ(grid.xPercents(1, 1), 0.5f);
    // Both tiles hold 0.7, so the same formula would divide by 0.
    EXPECT_EQ(grid.yPercents(0, 0), 0.3f) << "equal fields keep the previous crossing";
    // An X crossing needs a tile to its right and a Y crossing one above, which the last column
    // and the last row do not have.
    for (int y = 0; y < n; ++y) EXPECT_EQ(grid.xPercents(3, y), 0.9f) << "last column, y = " << y;
    for (int x = 0; x < n; ++x) EXPECT_EQ(grid.yPercents(x, 3), 0.8f) << "last row, x = " << x;
    EXPECT_EQ(grid.metaPercents.values(), field);
}

TEST(MeshGrid, StampInTheNeighbouringMeshGridDigsThisOneThroughTheFieldOnly)
{
    TerrainFixture f;
    f.Layout(2, 1, 21, 0.5f); // mesh grids at x = -5 and x = +5; their shared tile column is x = 0
    f.generator->GenerateTerrain();
    MeshGrid& left = f.Grid(0);
    MeshGrid& right = f.Grid(1);
    // Two tiles short of the seam: the right grid sees the centre at tile -2, off its map.
    glm::vec3 hit = TileCentre(left.transform().position(), 21, 0.5f, 18, 10);
    EXPECT_EQ(MeshGridProbe::WorldPointToTile(right, hit).tileX, -2);
    // Both maps contain the seam column, and each grid works out the stamp in its own tile
    // coordinates. The two results must agree, or the surfaces would part at the seam.
    f.generator->EditMeshGrids(hit, hit, 2);

    // The field is exactly 1 on the seam column two tiles from the centre: dug on both sides.
    EXPECT_EQ(right.metaPercents(0, 10), 1.0f);
    // Tile (0, 10) is two tiles from the centre and gets 16 / 16 = 1, while (0, 11) gets 16 / 17
    // and stays sand.
    EXPECT_EQ(DugTiles(right), (std::set<std::pair<int, int>>{{0, 10}}));
    EXPECT_EQ(left.map(20, 10), 0);
    EXPECT_EQ(left.map(16, 10), 0);
}

TEST(MeshGrid, GetDataRestoresTheSameGridAndIsNotSharedWithIt)
{
    TerrainFixture f;
    MeshGrid& grid = MakeGrid(f, 21, 0.5f);
    grid.Generate();
    grid.EditMesh(TileCentre({}, 21, 0.5f, 2, 3), TileCentre({}, 21, 0.5f, 15, 9), 2);
    MeshGridData data = grid.GetData();

    MeshGrid& copy = MakeGrid(f, 21, 0.5f, {40, 0, 0});
    copy.GenerateGrid(data);
    EXPECT_EQ(copy.map, grid.map);
    EXPECT_EQ(copy.xPercents, grid.xPercents);
    EXPECT_EQ(copy.yPercents, grid.yPercents);
    EXPECT_EQ(copy.metaPercents, grid.metaPercents);

    // The values themselves are copied out, because a second pointer to the same array would
    // follow a change and hide it.
    std::vector<int32_t> stored = *data.map;
    // Source and copy are both carved, as either of them could have kept hold of the record's
    // array.
    copy.EditMesh(copy.transform().position(), copy.transform().position(), 3);
    grid.EditMesh(grid.transform().position(), grid.transform().position(), 3);
    EXPECT_EQ(*data.map, stored) << "carving after the export must not reach the record";
}

TEST(MeshGrid, RecordOfTheWrongSizeIsRefusedAndTheGridBuiltAsSand)
{
    struct Case
    {
        const char* what;
        MeshGridData record;
    };
    std::vector<float> right(441, 0.0f);
    // Both maps are all dug, so a tile taken over before the refusal would show in DugTiles. The
    // right length is 21 * 21 = 441; the second record has a good map and fails on its field
    // alone.
    const Case cases[] = {
        {"short map", {Ints(std::vector<int>(440, 0)), Floats(right), Floats(right), Floats(right)}},
        {"long field",
         {Ints(std::vector<int>(441, 0)), Floats(right), Floats(right), Floats(std::vector<float>(442))}},
    };
    for (const Case& c : cases) {
        TerrainFixture f;
        MeshGrid& grid = MakeGrid(f, 21, 0.5f);
        grid.Generate(c.record);
        EXPECT_EQ(engine::Log::ErrorCount(), 1) << c.what;
        EXPECT_TRUE(DugTiles(grid).empty()) << c.what;
        EXPECT_EQ(grid.map.size(), 441u) << c.what;
    }
    // Only the map is required; crossings and field left out start at 0.
    TerrainFixture f;
    MeshGrid& grid = MakeGrid(f, 21, 0.5f);
    std::vector<int> map(441, 1);
    // Y runs fastest in the flat array: index 17 is 0 * 21 + 17, which is tile (0, 17).
    map[17] = 0;
    grid.Generate(MeshGridData{Ints(map), nullptr, nullptr, nullptr});
    EXPECT_EQ(engine::Log::ErrorCount(), 0);
    EXPECT_EQ(DugTiles(grid), (std::set<std::pair<int, int>>{{0, 17}}));
    EXPECT_EQ(grid.metaPercents.size(), 441u);
}
