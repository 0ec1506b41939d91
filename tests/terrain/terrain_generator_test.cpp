/*
 * Builds terrains from settings, records and stored assets and checks where the mesh grids land,
 * which tiles are dug, and which grids a stroke rebuilds. Mesh grids are numbered column by
 * column, index = column * ySubdivisions + row, and the records use the same numbering. The tests
 * generate first and edit afterwards, then read the state back through the fixture's grids and
 * builders. Build counts show which grids an edit touched, and the log's error count shows that a
 * refused request is reported once.
 */
#include "terrain/terrain_generator.h"

#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using terraintest::TerrainFixture;
using terraintest::TileCentre;

namespace {

// One record per mesh grid; record k has exactly tile k (flat index) dug.
TerrainGeneratorData MarkedData(int x, int y, int size, float scale)
{
    // Needs x * y to be no larger than size * size, since record k digs tile k; a 3 x 2 layout of
    // 5-tile grids uses tiles 0 to 5 out of 25.
    TerrainGeneratorData data;
    data.terrainSettings = {x, y, size, scale};
    auto tiles = static_cast<size_t>(size * size);
    for (int k = 0; k < x * y; ++k) {
        std::vector<int32_t> map(tiles, 1);
        map[static_cast<size_t>(k)] = 0;
        std::vector<float> zeros(tiles, 0.0f);
        // Each make_shared copies its vector, so the three float arrays and the records do not
        // share storage. The order is map, xPercents, yPercents, metaPercents.
        data.meshGridsDatas.push_back({std::make_shared<const std::vector<int32_t>>(map),
                                       std::make_shared<const std::vector<float>>(zeros),
                                       std::make_shared<const std::vector<float>>(zeros),
                                       std::make_shared<const std::vector<float>>(zeros)});
    }
    return data;
}

// Anything other than 1 counts as dug, so sand is the one value that is left out.
int DugCount(const MeshGrid& g)
{
    int n = 0;
    for (int32_t v : g.map.values()) n += v != 1;
    return n;
}

} // namespace

// Neighbours share their border tiles, so the step between centres is (size - 1) * scale and not
// size * scale.
TEST(TerrainGenerator, LaysMeshGridsEdgeToEdgeCentredOnXAndFromZeroAlongZ)
{
    struct Case
    {
        int x, y, size;
        float scale;
        std::vector<float> columns, rows;
    };
    // For 21 tiles of 0.5 the step is 20 * 0.5 = 10: three columns sit at -10, 0 and 10, four rows
    // at 0, 10, 20 and 30. With an even number of columns none lies on x = 0: two columns at step
    // 4 sit at -2 and 2.
    const Case cases[] = {
        {1, 1, 21, 0.5f, {0.0f}, {0.0f}},
        {3, 4, 21, 0.5f, {-10.0f, 0.0f, 10.0f}, {0.0f, 10.0f, 20.0f, 30.0f}},
        {2, 2, 5, 1.0f, {-2.0f, 2.0f}, {0.0f, 4.0f}},
    };
    for (const Case& c : cases) {
        TerrainFixture f;
        f.generator->transform().SetPosition(
            {5.0f, 1.0f, -7.0f}); // the generator's own place does not matter
        f.Layout(c.x, c.y, c.size, c.scale);
        f.generator->GenerateTerrain();
        ASSERT_EQ(f.generator->meshGrids.size(), static_cast<size_t>(c.x * c.y));
        EXPECT_EQ(f.generator->transform().childCount(), c.x * c.y);
        for (int i = 0; i < c.x; ++i) {
            for (int j = 0; j < c.y; ++j) {
                // Rows run fastest: in the 3 x 4 case, column 2, row 1 is index 2 * 4 + 1 = 9.
                MeshGrid& g = f.Grid(i * c.y + j);
                EXPECT_EQ(g.transform().position(), glm::vec3(c.columns[i], 0.0f, c.rows[j]))
                    << c.x << "x" << c.y << " column " << i << " row " << j;
                EXPECT_EQ(g.transform().parent(), &f.generator->transform());
                EXPECT_EQ(g.gridSize, c.size);
                EXPECT_EQ(g.gridScale, c.scale);
            }
        }
    }
}

// A different tile is dug in each record, so a swapped column and row order or a shifted index
// cannot pass unnoticed.
TEST(TerrainGenerator, RecordsFillTheMeshGridOfTheSameIndex)
{
    TerrainFixture f;
    TerrainGeneratorData data = MarkedData(3, 2, 5, 1.0f);
    f.generator->GenerateTerrain(data);
    EXPECT_EQ(f.generator->GetTerrainSettings().xSubdivisions, 3);
    EXPECT_EQ(f.generator->GetTerrainSettings().ySubdivisions, 2);
    for (int k = 0; k < 6; ++k) {
        // Flat index k in a 5-tile grid is (k / 5, k % 5), so record 5 must have dug (1, 0). The
        // count of one below rules out extra tiles from another record.
        EXPECT_EQ(f.Grid(k).map(k / 5, k % 5), 0) << "record " << k;
        EXPECT_EQ(DugCount(f.Grid(k)), 1) << "record " << k;
    }
    // Column i, row j at index i * ySubdivisions + j.
    EXPECT_EQ(f.Grid(3).transform().position(), glm::vec3(0.0f, 0.0f, 4.0f));
}

TEST(TerrainGenerator, CandidateBoxIsInclusive)
{
    // One mesh grid at the origin, 21 tiles of 0.5: h = 15.75; radius 2 reaches one unit further.
    struct Case
    {
        glm::vec3 hit;
        bool candidate;
    };
    // The hit point is moved one unit (2 * 0.5) towards the centre and then compared with 15.75 on
    // each axis. From x = -16.75 it arrives at exactly -15.75 and counts. From (-16.75, -16.75)
    // the unit is split over both axes, about 0.71 each, which leaves about 16.04 and misses.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, true},    // at the centre: no direction, the hit point itself
        {{-16.75f, 0.0f, 0.0f}, true}, // exactly h + radius * gridScale
        {{-16.76f, 0.0f, 0.0f}, false},    {{16.75f, 3.0f, 0.0f}, true}, // height plays no part
        {{0.0f, 0.0f, 16.75f}, true},      {{0.0f, 0.0f, -16.8f}, false},
        {{-16.75f, 0.0f, -16.75f}, false}, // the circle leans towards the centre diagonally
        {{-15.5f, 0.0f, 15.5f}, true},
    };
    TerrainFixture f;
    f.Layout(1, 1, 21, 0.5f);
    f.generator->GenerateTerrain();
    for (const Case& c : cases)
        EXPECT_EQ(TerrainGeneratorProbe::IsCandidate(*f.generator, 0, c.hit, 2), c.candidate)
            << c.hit.x << ", " << c.hit.y << ", " << c.hit.z;
}

// An edit must rebuild the nearby mesh grids and leave the distant ones alone, or digging would
// cost more as the layout grows.
TEST(TerrainGenerator, DigStepReachesTheMeshGridUnderTheFingerAndItsEightNeighbours)
{
    TerrainFixture f;
    f.Layout(3, 12, 21, 0.5f);
    f.generator->GenerateTerrain();
    glm::vec3 hit(0.0f, 0.0f, 60.0f); // centre of column 1, row 6
    f.generator->EditMeshGrids(hit - glm::vec3(1.0f, 0, 0), hit, 2);
    // Generating builds each grid once, so 2 means rebuilt once by the stroke and 1 means left
    // alone. Rows are 10 apart: row 4 lies 20 from the hit point, past the limit of 16.75, while
    // rows 5 to 7 are within 10 on each axis.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 12; ++j)
            EXPECT_EQ(f.Builder(i * 12 + j).buildCount(), (j >= 5 && j <= 7) ? 2 : 1) << i << ", " << j;
}

// Objects destroyed during a frame live until it ends, so the old mesh grids must leave the
// generator before that, or both sets would be children at once.
TEST(TerrainGenerator, TwoBuildsInOneFrameLeaveOnlyTheSecondUnderTheGenerator)
{
    TerrainFixture f;
    f.Layout(2, 2, 5, 1.0f);
    // Doing the work in a component's Update puts both builds into one frame. A local struct
    // cannot use the test's own variables, so the generator is handed over as a member.
    struct Rebuilder : engine::ComponentOf<Rebuilder>
    {
        engine::Ref<TerrainGenerator> generator;
        std::vector<engine::Ref<MeshGrid>> first, second;
        int childrenAfterSecond = -1;
        void Update() override
        {
            // Runs the two builds in the first Update only; later frames would replace the
            // recorded references.
            if (!first.empty()) return;
            generator->GenerateTerrain();
            first = generator->meshGrids;
            generator->GenerateTerrain();
            second = generator->meshGrids;
            // Counted before the frame ends, when the first build has not been destroyed yet: 4
            // means its grids are already detached, 8 would mean they still hang under the
            // generator.
            childrenAfterSecond = generator->transform().childCount();
        }
    };
    auto& r = f.scene.CreateGameObject("Rebuilder").AddComponent<Rebuilder>();
    r.generator = f.generator;
    f.Frames(1);
    EXPECT_EQ(r.childrenAfterSecond, 4);
    for (auto& g : r.first) EXPECT_FALSE(g) << "first build destroyed at the end of the frame";
    for (auto& g : r.second) EXPECT_TRUE(g);
    // Child order has to follow mesh grid order, with nothing left over from the first build in
    // front.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.generator->transform().GetChild(i), &r.second[i]->transform());
}

// Carving works on the mesh grids' own arrays, so the stored asset must survive it and be able to
// restart the level.
TEST(TerrainGenerator, BuildingAgainFromTheAssetRestoresTheUncarvedTerrain)
{
    TerrainFixture f;
    auto asset = std::make_shared<TerrainGeneratorData>(MarkedData(2, 2, 9, 0.5f));
    std::vector<std::vector<int32_t>> stored;
    // Copies the values, not the pointers: records share their arrays, so a carve that wrote into
    // the asset would change a shared copy too and go unseen.
    for (const MeshGridData& r : asset->meshGridsDatas) stored.push_back(*r.map);

    f.generator->GenerateTerrain(*asset);
    glm::vec3 a = f.Grid(0).transform().position(), b = f.Grid(3).transform().position();
    f.generator->EditMeshGrids(a, b, 2);
    // One tile is dug from the start by the marked record, so only a count above 1 proves that the
    // stroke carved.
    EXPECT_GT(DugCount(f.Grid(0)), 1);
    for (size_t k = 0; k < stored.size(); ++k) EXPECT_EQ(*asset->meshGridsDatas[k].map, stored[k]) << k;

    f.generator->GenerateTerrain(asset);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(f.Grid(k).map.values(), stored[static_cast<size_t>(k)]) << k;
}

// Settings plus records taken from a carved terrain must be enough to rebuild it, fields included.
TEST(TerrainGenerator, ExportRebuildsTheSameTerrain)
{
    TerrainFixture f;
    f.Layout(2, 3, 11, 0.5f);
    f.generator->GenerateTerrain();
    f.generator->EditMeshGrids({-3.0f, 0, 1.0f}, {2.0f, 0, 9.0f}, 2);
    TerrainGeneratorData exported{f.generator->GetTerrainSettings(), f.generator->GetMeshGridDatas()};
    ASSERT_EQ(exported.meshGridsDatas.size(), 6u);
    std::vector<Array2D<float>> fields;
    // Copied by value, because the next GenerateTerrain replaces the mesh grids they came from.
    for (int k = 0; k < 6; ++k) fields.push_back(f.Grid(k).metaPercents);

    f.generator->GenerateTerrain(exported);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(f.Grid(k).metaPercents, fields[static_cast<size_t>(k)]) << k;

    // Copies of the records share their arrays with the asset.
    std::vector<MeshGridData> copies = exported.GetMeshGridDatasCopy();
    // Compares pointers on purpose: the copy must refer to the same array, not to an equal one.
    EXPECT_EQ(copies[2].map, exported.meshGridsDatas[2].map);
    EXPECT_EQ(exported.GetTerrainSettingsCopy().gridSize, 11);
    auto shown = std::make_shared<TerrainGeneratorData>(exported);
    f.generator->data = shown;
    EXPECT_EQ(f.generator->GetTerrainData(), shown);
}

// Cutting the four records down to two leaves grids 2 and 3 without data; the two gaps together
// raise a single error, and the grids that have records keep their marks.
TEST(TerrainGenerator, MissingRecordsAreReportedOnceAndBuiltAsSand)
{
    TerrainFixture f;
    TerrainGeneratorData data = MarkedData(2, 2, 5, 1.0f);
    data.meshGridsDatas.resize(2);
    f.generator->GenerateTerrain(data);
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
    ASSERT_EQ(f.generator->meshGrids.size(), 4u);
    EXPECT_EQ(DugCount(f.Grid(1)), 1);
    EXPECT_EQ(DugCount(f.Grid(2)), 0);
    EXPECT_EQ(DugCount(f.Grid(3)), 0);
}

TEST(TerrainGenerator, UnusableLayoutIsReportedAndLeavesNoTerrain)
{
    struct Case
    {
        const char* what;
        TerrainSettings settings;
    };
    // The last case asks for 1024 * 1024 * 256 * 256 tiles, which is 2 to the power of 36; counted
    // in 32 bits that would overflow, so the limit has to be checked in a wider type.
    const Case cases[] = {
        {"no tiles", {2, 2, 0, 0.5f}},
        {"negative columns", {-1, 2, 21, 0.5f}},
        {"scale not a number", {2, 2, 21, std::numeric_limits<float>::quiet_NaN()}},
        {"scale zero", {2, 2, 21, 0.0f}},
        {"too many tiles", {1024, 1024, 256, 0.5f}},
    };
    for (const Case& c : cases) {
        TerrainFixture f;
        f.Layout(2, 2, 5, 1.0f);
        // A good terrain comes first, so the refusal also has to clear away what was there and not
        // merely decline to build.
        f.generator->GenerateTerrain();
        TerrainGeneratorData data;
        data.terrainSettings = c.settings;
        f.generator->GenerateTerrain(data);
        EXPECT_EQ(engine::Log::ErrorCount(), 1) << c.what;
        EXPECT_TRUE(f.generator->meshGrids.empty()) << c.what;
        EXPECT_EQ(f.generator->transform().childCount(), 0) << c.what;
        f.generator->EditMeshGrids({}, {}, 2); // nothing to edit, nothing breaks
    }
    TerrainFixture f;
    // The explicit type selects the overload that takes a pointer, here with no asset behind it.
    f.generator->GenerateTerrain(TerrainGeneratorDataPtr{});
    EXPECT_EQ(engine::Log::ErrorCount(), 1) << "no asset";
    // Same fixture as the call before, so the error count carries on from 1 to 2.
    f.generator->meshGridTemplate = nullptr;
    f.generator->GenerateTerrain();
    EXPECT_EQ(engine::Log::ErrorCount(), 2) << "no template";
}

// The two strokes put the bad value in different arguments, one in the end point and one in the
// start point, so both must be checked.
TEST(TerrainGenerator, StrokeWithAPointThatIsNotFiniteIsIgnored)
{
    TerrainFixture f;
    f.Layout(1, 1, 9, 0.5f);
    f.generator->GenerateTerrain();
    float nan = std::numeric_limits<float>::quiet_NaN();
    f.generator->EditMeshGrids({0, 0, 0}, {nan, 0, 0}, 2);
    f.generator->EditMeshGrids({std::numeric_limits<float>::infinity(), 0, 0}, {0, 0, 0}, 2);
    // Two strokes are refused but only one error is logged, so input that stays bad from frame to
    // frame does not flood the log.
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
    EXPECT_EQ(DugCount(f.Grid(0)), 0);
    // Still the one build from GenerateTerrain: the strokes were dropped before any rebuilding.
    EXPECT_EQ(f.Builder(0).buildCount(), 1);
}
