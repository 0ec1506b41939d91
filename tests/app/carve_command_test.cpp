// The terrain authoring command: strokes replayed through the real dig step, the stored form it writes,
// and the inputs it refuses without writing anything.
#include "../../app/carve_command.h"
#include "app/program_run.h"

#include "terrain/terrain_data_json.h"
#include "terrain/terrain_test_support.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;
using sandmarch::CarveCommand;
using sandmarch::CarveOptions;
using sandmarch::CarveRunResult;

namespace {

// The tests carve small terrains with CarveCommand and compare the result with digging done
// directly on the terrain generator. Stroke text is built once and feeds both sides: the command
// reads it from a file, while Points and CarveLive replay it through EditMeshGrids. The written
// JSON is then read back and rebuilt, and Snapshot collects maps, meshes and outlines for exact
// comparison. Further tests cover how stroke text is parsed, and inputs or output paths that must
// be refused with the existing files unchanged. Files live in a temporary folder that is deleted
// with its TempDir.
struct TempDir
{
    fs::path path;
    TempDir()
    {
        // The process id separates test programs running at once, and the object's address
        // separates folders alive together in one of them.
        path = fs::temp_directory_path() / ("sandmarch-carve-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(path);
    }
    // Symbolic links in the folder are removed themselves and not followed, so what they point to
    // outside it stays.
    ~TempDir() { fs::remove_all(path); }
    // Binary mode keeps line endings as given. The stream is a temporary that closes at the end of
    // its statement, so the text is in the file before the path is returned.
    std::string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(path / name, std::ios::binary) << text;
        return (path / name).string();
    }
    std::string At(const std::string& name) const { return (path / name).string(); }
};

// A file that cannot be opened reads as empty text, so a comparison with expected content fails
// instead of throwing.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A point x z per frame; `still` repeats the last point (the finger held in place).
std::string StrokeLines(glm::vec2 from, glm::vec2 to, int frames, int still = 0)
{
    std::string text;
    // Both ends are included: 24 frames give 25 points, and 5 still frames add 5 copies of the
    // last, 30 lines in all. `frames` must be above 0, as it is the divisor.
    for (int f = 0; f <= frames + still; ++f) {
        float t = static_cast<float>(std::min(f, frames)) / static_cast<float>(frames);
        glm::vec2 p = from + (to - from) * t;
        std::ostringstream line;
        // Nine significant digits are enough for a float to survive the trip through text, so both
        // sides dig at the same coordinates.
        line.precision(9);
        line << p.x << " " << p.y << "\n";
        text += line.str();
    }
    return text;
}

// Everything a rebuild must reproduce of one mesh grid.
struct GridSnapshot
{
    MeshGridData data;
    std::vector<glm::vec3> surfaceVertices, wallVertices;
    std::vector<uint32_t> surfaceTriangles, wallTriangles;
    std::vector<std::vector<int32_t>> outlines;
};

std::vector<GridSnapshot> Snapshot(terraintest::TerrainFixture& f)
{
    std::vector<GridSnapshot> grids;
    for (size_t k = 0; k < f.generator->meshGrids.size(); ++k) {
        int i = static_cast<int>(k);
        // The values follow the order of the fields: both vertex lists, then both triangle lists.
        // Surface and wall lists have the same types, so a swap would compile unnoticed.
        grids.push_back({f.Grid(i).GetData(), f.Surface(i).vertices, f.Walls(i).vertices,
                         f.Surface(i).triangles, f.Walls(i).triangles, f.Builder(i).outlines});
    }
    return grids;
}

// The dig input's own rules, written out here: a held finger carves from the previous hit point, and
// the first point of a stroke is its own previous point.
std::vector<GridSnapshot> CarveLive(const TerrainGeneratorData& terrain,
                                    const std::vector<std::vector<glm::vec2>>& strokes, int radius)
{
    // A new fixture for each call keeps one carve from adding to the holes of another.
    terraintest::TerrainFixture f;
    f.generator->GenerateTerrain(terrain);
    for (const std::vector<glm::vec2>& stroke : strokes) {
        // Starting again from the stroke's own first point is what lifts the finger; keeping the
        // old `previous` would dig a channel between strokes. A stroke must hold at least one
        // point for `front()`.
        glm::vec3 previous(stroke.front().x, 0.0f, stroke.front().y);
        for (glm::vec2 p : stroke) {
            glm::vec3 hit(p.x, 0.0f, p.y);
            f.generator->EditMeshGrids(previous, hit, radius);
            previous = hit;
        }
    }
    return Snapshot(f);
}

// Blank lines are skipped as white space, so two strokes passed as one text come back joined.
// Reading stops at the first thing that is not a number, which includes a comment line.
std::vector<glm::vec2> Points(const std::string& lines)
{
    std::vector<glm::vec2> points;
    std::istringstream in(lines);
    float x, z;
    while (in >> x >> z) points.emplace_back(x, z);
    return points;
}

// One default entry is made for each mesh grid: 2 x 2 gives 4. The tests carve this as untouched
// sand.
TerrainGeneratorData Blank(int x, int y, int size, float scale)
{
    TerrainGeneratorData data;
    data.terrainSettings = {x, y, size, scale};
    data.meshGridsDatas.resize(static_cast<size_t>(x * y));
    return data;
}

// The arrays sit behind pointers, so both maps are checked before they are dereferenced. The
// floats are compared exactly, without tolerance, since a rebuild has to give the same values.
void ExpectSameArrays(const MeshGridData& a, const MeshGridData& b, const std::string& what)
{
    ASSERT_TRUE(a.map && b.map) << what;
    EXPECT_EQ(*a.map, *b.map) << what << " map";
    EXPECT_EQ(*a.xPercents, *b.xPercents) << what << " xPercents";
    EXPECT_EQ(*a.yPercents, *b.yPercents) << what << " yPercents";
    EXPECT_EQ(*a.metaPercents, *b.metaPercents) << what << " metaPercents";
}

std::vector<glm::vec3> JsonVertices(const json& list)
{
    std::vector<glm::vec3> out;
    for (const json& v : list) out.emplace_back(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    return out;
}

int FlatIndexAt(const TerrainSettings& s, int grid, glm::vec2 world)
{
    // Tile of world point (x, z) in mesh grid `grid` (column, row from the index).
    float w = s.gridScale * static_cast<float>(s.gridSize) - s.gridScale;
    // Grids are numbered column by column: with 2 rows, grid 3 is column 1, row 1. Columns are
    // centred on x = 0, while row 0 is centred on z = 0 and later rows follow in +z.
    int column = grid / s.ySubdivisions, row = grid % s.ySubdivisions;
    float ox = w * (static_cast<float>(column) - 0.5f * static_cast<float>(s.xSubdivisions - 1));
    float oz = w * static_cast<float>(row);
    // For grid 3 of the 2 x 2 terrain with 11 tiles of 0.5, w is 5 and the centre is (2.5, 5). The
    // point (0.5, 3.5) gives tx = 0.5 / 0.5 = 1 and ty = 1 / 0.5 = 2, so the index is 1 * 11 + 2 =
    // 13. The point must lie inside the grid, as nothing is clamped.
    int tx = static_cast<int>((world.x - ox + w * 0.5f) / s.gridScale);
    int ty = static_cast<int>((world.y - oz + w * 0.5f) / s.gridScale);
    return tx * s.gridSize + ty;
}

using programtest::RunGame;

} // namespace

// Three results must agree: the live carve, the file the command wrote, and the terrain rebuilt
// from that file.
TEST(CarveCommand, CarvedStrokesRebuildToTheSameMapsCrossingsAndMeshes)
{
    TempDir dir;
    // 2 x 2 mesh grids of 11 tiles: columns at x = -2.5 and 2.5, rows at z = 0 and 5. The first stroke
    // crosses the seam between the columns and ends held still; the second starts far from it.
    std::string first = StrokeLines({-4.0f, 0.0f}, {4.0f, 1.0f}, 24, 5);
    std::string second = StrokeLines({-3.0f, 6.5f}, {-3.0f, 3.0f}, 10);
    TerrainGeneratorData blank = Blank(2, 2, 11, 0.5f);
    auto terrainFile = dir.Write("in.json", TerrainDataJson::Write(blank).dump());
    CarveOptions o;
    o.terrainFile = terrainFile;
    // `first` already ends in a newline, so the extra one makes the blank line that separates the
    // strokes.
    o.strokesFile = dir.Write("strokes.txt", "# two strokes\n" + first + "\n" + second);
    o.radius = 2;
    o.outFile = dir.At("out.json");
    o.meshFile = dir.At("mesh.json");
    CarveRunResult run = CarveCommand::Run(o);
    ASSERT_EQ(run.exitCode, 0) << run.error;

    // The points are parsed from the same text the command read, so a difference cannot come from
    // rounding in the input.
    std::vector<GridSnapshot> live = CarveLive(blank, {Points(first), Points(second)}, 2);
    TerrainDataReadResult stored = TerrainDataJson::ReadText(ReadText(o.outFile), o.outFile);
    ASSERT_TRUE(stored.ok()) << stored.error;
    EXPECT_EQ(stored.data->terrainSettings.gridSize, 11);
    EXPECT_EQ(stored.data->terrainSettings.gridScale, 0.5f);
    ASSERT_EQ(stored.data->meshGridsDatas.size(), 4u);

    // The channels really run through every mesh grid, and the lifted finger left the gap between the
    // strokes as sand, where one joined stroke would have dug it.
    const glm::vec2 gap(0.5f, 3.5f);
    const TerrainSettings& s = stored.data->terrainSettings;
    // Without the blank line the finger moves from (4, 1) straight to (-3, 6.5). The middle of
    // that path is (0.5, 3.75), a quarter unit from the gap point, so this carve digs the tile.
    std::vector<GridSnapshot> joined = CarveLive(blank, {Points(first + second)}, 2);
    // In a map 1 is sand and 0 is dug.
    EXPECT_EQ((*stored.data->meshGridsDatas[3].map)[static_cast<size_t>(FlatIndexAt(s, 3, gap))], 1);
    EXPECT_EQ((*joined[3].data.map)[static_cast<size_t>(FlatIndexAt(s, 3, gap))], 0);

    terraintest::TerrainFixture rebuilt;
    rebuilt.generator->GenerateTerrain(stored.data);
    std::vector<GridSnapshot> again = Snapshot(rebuilt);
    json meshes = json::parse(ReadText(o.meshFile));
    ASSERT_EQ(meshes["meshGrids"].size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        std::string what = "mesh grid " + std::to_string(k);
        int dug = 0;
        // Two untouched grids would also compare equal, so each grid must have more than 10 dug
        // tiles for the comparisons to mean something.
        for (int32_t v : *live[k].data.map) dug += v == 0;
        EXPECT_GT(dug, 10) << what;
        ExpectSameArrays(stored.data->meshGridsDatas[k], live[k].data, what + " written vs live carve");
        ExpectSameArrays(again[k].data, live[k].data, what + " rebuilt vs live carve");
        EXPECT_EQ(again[k].surfaceVertices, live[k].surfaceVertices) << what;
        EXPECT_EQ(again[k].surfaceTriangles, live[k].surfaceTriangles) << what;
        EXPECT_EQ(again[k].wallVertices, live[k].wallVertices) << what;
        EXPECT_EQ(again[k].wallTriangles, live[k].wallTriangles) << what;
        EXPECT_EQ(again[k].outlines, live[k].outlines) << what;

        const json& m = meshes["meshGrids"][k];
        EXPECT_EQ(m["index"], k);
        // The 2 here is the number of rows: grid 1 is column 0, row 1, and grid 2 is column 1, row
        // 0.
        EXPECT_EQ(m["column"], k / 2);
        EXPECT_EQ(m["row"], k % 2);
        // The vertices are compared exactly, so the mesh file has to carry enough digits to
        // restore each float.
        EXPECT_EQ(JsonVertices(m["surface"]["vertices"]), live[k].surfaceVertices) << what;
        EXPECT_EQ(m["surface"]["triangles"].get<std::vector<uint32_t>>(), live[k].surfaceTriangles) << what;
        EXPECT_EQ(JsonVertices(m["walls"]["vertices"]), live[k].wallVertices) << what;
        EXPECT_EQ(m["walls"]["triangles"].get<std::vector<uint32_t>>(), live[k].wallTriangles) << what;
        EXPECT_EQ(m["outlines"].get<std::vector<std::vector<int32_t>>>(), live[k].outlines) << what;
    }
}

TEST(CarveCommand, OneStillPointOnBlankSandDigsTheCentreTileAndItsDisc)
{
    // One stamp digs the tiles whose dig field reaches 1, |a|^4 + |b|^4 <= R^4 around the centre tile,
    // which holds the hard disc a^2 + b^2 <= R^2; nothing else.
    for (int radius : {0, 2, 4}) {
        TempDir dir;
        std::string strokes = dir.Write("still.txt", "0 0\n");
        std::string out = dir.At("out.json");
        // This goes through the real program, so the `carve` subcommand and its argument parsing
        // are covered along with the digging.
        programtest::RunResult run = RunGame("carve --blank 1 1 21 0.5 --strokes " + strokes + " --radius " +
                                             std::to_string(radius) + " --out " + out);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        json stored = json::parse(ReadText(out));
        EXPECT_EQ(stored["terrainSettings"],
                  json({{"xSubdivisions", 1}, {"ySubdivisions", 1}, {"gridSize", 21}, {"gridScale", 0.5}}));
        ASSERT_EQ(stored["meshGridsDatas"].size(), 1u);
        std::vector<int32_t> map = stored["meshGridsDatas"][0]["map"].get<std::vector<int32_t>>();
        std::vector<float> field = stored["meshGridsDatas"][0]["metaPercents"].get<std::vector<float>>();
        // 21 * 21 = 441 tiles; the size is asserted first because the loops below index the map
        // directly.
        ASSERT_EQ(map.size(), 441u);
        // Tiles run from 0 to 20, so the centre is (10, 10). Its field is 1 for radius 0 too,
        // where it is the one tile dug.
        EXPECT_EQ(field[10 * 21 + 10], 1.0f) << "radius " << radius;
        for (int x = 0; x < 21; ++x) {
            for (int y = 0; y < 21; ++y) {
                int a = x - 10, b = y - 10;
                bool inDisc = a * a + b * b <= radius * radius;
                // The two shapes part at larger radii: for radius 4, the tile 3 across and 3 up
                // has 9 + 9 = 18 > 16, outside the disc, but 81 + 81 = 162 <= 256, so it is dug.
                bool inField = a * a * a * a + b * b * b * b <= radius * radius * radius * radius;
                // The disc always fits inside, because a^4 + b^4 is never more than (a^2 + b^2)^2.
                ASSERT_TRUE(!inDisc || inField);
                EXPECT_EQ(map[static_cast<size_t>(x * 21 + y)], inField ? 0 : 1)
                    << "radius " << radius << " tile " << x << "," << y;
            }
        }
    }
}

TEST(CarveCommand, StrokeFileLinesMakeStrokesAsAFingerWould)
{
    struct Case
    {
        const char* text;
        std::vector<bool> starts; // startsStroke of every point
        // Numbers count from 1 and include comment and blank lines, so that they match what an
        // editor shows.
        std::vector<int> lines;
        int strokes;
    };
    const Case cases[] = {
        {"1 2\n3 4\n", {true, false}, {1, 2}, 1},
        {"1 2\n\n3 4\n", {true, true}, {1, 3}, 2},
        {"1 2\n\n\n  \t\n3 4", {true, true}, {1, 5}, 2},                // blank runs, no final newline
        {"# held\n1 2\n# still held\n1 2\n", {true, false}, {2, 4}, 1}, // comments lift nothing
        {"1 2\r\n\r\n+3 -4e-1\r\n", {true, true}, {1, 3}, 2},           // CRLF, signs, exponents
        {"\n\n", {}, {}, 0},
    };
    for (const Case& c : cases) {
        sandmarch::StrokesParseResult r = CarveCommand::ParseStrokes(c.text, "s.txt");
        ASSERT_TRUE(r.ok()) << r.error;
        std::vector<bool> starts;
        std::vector<int> lines;
        for (const sandmarch::CarvePoint& p : r.points)
            starts.push_back(p.startsStroke), lines.push_back(p.line);
        EXPECT_EQ(starts, c.starts) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(r.strokeCount, c.strokes) << c.text;
    }
    // The table checks where strokes start and which lines the points came from, not their
    // coordinates; signs and exponents are checked here.
    sandmarch::StrokesParseResult signs = CarveCommand::ParseStrokes("+3 -4e-1\n", "s.txt");
    ASSERT_EQ(signs.points.size(), 1u);
    EXPECT_EQ(signs.points[0].x, 3.0f);
    EXPECT_EQ(signs.points[0].z, -0.4f);
}

TEST(CarveCommand, MalformedStrokesLineIsReportedWithItsNumber)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // The cases cover wrong counts, words, non-finite values, overflow, a decimal comma and
    // hexadecimal. A long line is quoted cut short with "...", so the message stays readable.
    const Case cases[] = {
        {"0 0\n1 x\n", "s.txt:2: z 'x' is not a number"},
        {"0 0\n\n# c\n1 2 3\n", "s.txt:4: expected a hit point 'x z' (two numbers), got 3 values"},
        {"7\n", "s.txt:1: expected a hit point 'x z' (two numbers), got 1 value: '7'"},
        {"0 0\n0 0\nnan 1\n", "s.txt:3: x 'nan' is not a finite number"},
        {"inf 1\n", "s.txt:1: x 'inf' is not a finite number"},
        {"1e60 1\n", "s.txt:1: x '1e60' is beyond the range of a float"},
        {"0.5 1,5\n", "s.txt:1: z '1,5' is not a number"},
        {"0x10 1\n", "s.txt:1: x '0x10' is not a number"},
        {"0 0\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23\n",
         "s.txt:2: expected a hit point 'x z' (two numbers), got 23 values: '1 2 3 4 5 6 7 8 9 10 11 12 13 "
         "14 15 16 1...'"},
    };
    for (const Case& c : cases) {
        sandmarch::StrokesParseResult r = CarveCommand::ParseStrokes(c.text, "s.txt");
        // `rfind` at position 0 tests for a prefix, so the message may say more after the expected
        // text.
        EXPECT_EQ(r.error.rfind(c.expected, 0), 0u) << r.error;
        // Good lines before the bad one are dropped too, so a caller never gets part of a stroke
        // file.
        EXPECT_TRUE(r.points.empty());
    }
}

TEST(CarveCommand, RefusedInputsWriteNothing)
{
    TempDir dir;
    std::string good = dir.Write("good.json", TerrainDataJson::Write(Blank(1, 1, 5, 1.0f)).dump());
    // A grid size of 2 needs 2 * 2 = 4 map values, and this one has 3.
    std::string shortMap = dir.Write(
        "short.json", R"({"terrainSettings":{"xSubdivisions":1,"ySubdivisions":1,"gridSize":2,"gridScale":1},
                         "meshGridsDatas":[{"map":[1,1,1]}]})");
    // The grid size is the text "5", which must be refused and not converted.
    std::string textSize = dir.Write(
        "text.json",
        R"({"terrainSettings":{"xSubdivisions":1,"ySubdivisions":1,"gridSize":"5","gridScale":1},"meshGridsDatas":[{}]})");
    // The terrain is nested under `levelData`, so writing a bare terrain over this file would lose
    // the rest of the level.
    std::string level =
        dir.Write("level.json", "{\"enemyCharacter\": 1, \"levelData\": " + ReadText(good) + "}");
    std::string strokes = dir.Write("s.txt", "0 0\n");
    std::string badStrokes = dir.Write("bad.txt", "0 0\n0 zero\n");
    // A single frame that jumps far beyond any finger's reach: the terrain carves only its end point.
    std::string jump = dir.Write("jump.txt", "100000 0\n0 0\n");
    std::string out = dir.At("out.json");

    struct Case
    {
        const char* name;
        CarveOptions options;
        const char* expected;
    };
    // The radius is optional so that a missing one differs from 0, which is allowed. It has 64
    // bits so that 5000000000 reaches the range check unchanged.
    auto with = [&](std::string terrain, std::vector<std::string> blank, std::string strokesFile,
                    std::optional<int64_t> radius, std::string outFile, std::string mesh = {}) {
        CarveOptions o;
        o.terrainFile = std::move(terrain);
        o.blankArgs = std::move(blank);
        o.strokesFile = std::move(strokesFile);
        o.radius = radius;
        o.outFile = std::move(outFile);
        o.meshFile = std::move(mesh);
        return o;
    };
    const std::vector<std::string> none;
    const Case cases[] = {
        {"no terrain", with("", none, strokes, 2, out), "no terrain to carve"},
        {"both terrains", with(good, {"1", "1", "5", "1"}, strokes, 2, out),
         "give either --terrain or --blank"},
        {"negative radius", with(good, none, strokes, -1, out), "--radius is -1, expected 0 .. 1000"},
        {"huge radius", with(good, none, strokes, 5000000000, out), "--radius is 5000000000"},
        {"no radius", with(good, none, strokes, std::nullopt, out), "--radius is missing"},
        {"blank layout", with("", {"1", "0", "21", "0.5"}, strokes, 2, out), "--blank: ySubdivisions is 0"},
        {"blank scale", with("", {"1", "1", "21", "half"}, strokes, 2, out), "--blank: SCALE 'half'"},
        {"blank count", with("", {"1", "1", "21"}, strokes, 2, out), "--blank wants 4 values"},
        {"missing terrain", with(dir.At("none.json"), none, strokes, 2, out), "no such file"},
        {"map length", with(shortMap, none, strokes, 2, out),
         "short.json: /meshGridsDatas/0/map: holds 3 values, expected 4"},
        {"setting type", with(textSize, none, strokes, 2, out),
         "text.json: /terrainSettings/gridSize: expected an integer from 1 to 256, found the string \"5\""},
        {"malformed strokes", with(good, none, badStrokes, 2, out), "bad.txt:2: z 'zero' is not a number"},
        {"missing strokes", with(good, none, dir.At("none.txt"), 2, out), "none.txt: no such file"},
        {"jump", with(good, none, jump, 2, out), "jump.txt:2: the terrain did not carve this point as asked"},
        {"out is mesh", with(good, none, strokes, 2, out, out), "--out and --mesh name the same file"},
        {"out is strokes", with(good, none, strokes, 2, strokes), "would overwrite the strokes file"},
        {"mesh is terrain", with(good, none, strokes, 2, out, good), "would overwrite the terrain"},
        {"out is the level", with(level, none, strokes, 2, level), "is the level file being carved"},
    };
    // Some cases name these files as the output, so their text is kept to show that the refusal
    // came before any write.
    const std::string levelBefore = ReadText(level), strokesBefore = ReadText(strokes);
    for (const Case& c : cases) {
        // The marker is written anew for each case, so a truncated, replaced or deleted output
        // shows up in the case that caused it.
        std::ofstream(out) << "keep";
        CarveRunResult run = CarveCommand::Run(c.options);
        EXPECT_NE(run.exitCode, 0) << c.name;
        EXPECT_NE(run.error.find(c.expected), std::string::npos) << c.name << ": " << run.error;
        EXPECT_EQ(ReadText(out), "keep") << c.name;
        EXPECT_EQ(ReadText(level), levelBefore) << c.name;
        EXPECT_EQ(ReadText(strokes), strokesBefore) << c.name;
    }
    // Nothing half-written was left beside the outputs either.
    for (const fs::directory_entry& e : fs::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename().string().find(".carving"), std::string::npos) << e.path();
}

// An output in the place of a level file, a device, a FIFO or a folder (or a link to one) is refused
// before anything is carved; the thing itself is left as it was.
TEST(CarveCommand, OnlyANewNameOrARegularNonLevelFileIsReplaced)
{
    TempDir dir;
    std::string terrain = TerrainDataJson::Write(Blank(1, 1, 5, 0.5f)).dump();
    std::string good = dir.Write("terrain.json", terrain);
    std::string strokes = dir.Write("s.txt", "0 0\n");
    const std::string level =
        dir.Write("01-level.json", R"({"format": 1, "objects": [{"prefab": "Castle"}]})");
    const std::string fifo = dir.At("fifo");
    // Opening a FIFO for writing blocks until something reads it, so the command has to look at
    // the kind of file before it opens the path.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir.At("folder"));
    fs::create_symlink("/dev/null", dir.At("null-link"));
    fs::create_symlink(level, dir.At("level-link"));
    // The target is never created. The link itself exists, so its name is not a new one either.
    fs::create_symlink(dir.At("gone"), dir.At("dangling"));

    struct Case
    {
        const char* name;
        std::string out;
        std::string mesh;
        std::string expected;
    };
    const Case cases[] = {
        {"level file", level, "", "is a level file"},
        {"link to a level file", dir.At("level-link"), "", "is a level file"},
        {"device", "/dev/null", "", "/dev/null is a device; only a regular file is replaced"},
        {"link to a device", dir.At("null-link"), "", "null-link is a device"},
        {"FIFO", fifo, "", "fifo is a FIFO"},
        {"folder", dir.At("folder"), "", "folder is a folder"},
        {"dangling link", dir.At("dangling"), "", "is a link to nothing"},
        {"mesh over a level file", dir.At("out.json"), level, "--mesh " + level + " is a level file"},
    };
    const std::string levelBefore = ReadText(level);
    for (const Case& c : cases) {
        // This adds the case name to each failure in the loop body.
        SCOPED_TRACE(c.name);
        CarveOptions o;
        o.terrainFile = good;
        o.strokesFile = strokes;
        o.radius = 1;
        o.outFile = c.out;
        o.meshFile = c.mesh;
        CarveRunResult run = CarveCommand::Run(o);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.error.find(c.expected), std::string::npos) << run.error;
        EXPECT_EQ(ReadText(level), levelBefore);
        // Replacing the path by a rename would leave a regular file here, even if the new content
        // were right.
        EXPECT_TRUE(fs::is_fifo(fifo));
        EXPECT_TRUE(fs::is_symlink(dir.At("null-link")));
        // In the last case `--out` is acceptable and only `--mesh` is refused, so both paths must
        // be checked before either file is written.
        EXPECT_FALSE(fs::exists(dir.At("out.json")));
    }
    // A regular file that is no level file, such as an earlier carve, is replaced as before.
    std::string earlier = dir.Write("earlier.json", "{\"terrainSettings\": {}}");
    CarveOptions o;
    o.terrainFile = good;
    o.strokesFile = strokes;
    o.radius = 1;
    o.outFile = earlier;
    EXPECT_EQ(CarveCommand::Run(o).exitCode, 0);
    EXPECT_NE(ReadText(earlier), "{\"terrainSettings\": {}}");
}

TEST(CarveCommand, LevelFileIsCarvedFromItsLevelDataAndATerrainFileInPlace)
{
    TempDir dir;
    std::string terrain = TerrainDataJson::Write(Blank(1, 2, 9, 0.5f)).dump();
    std::string level = dir.Write("level.json", "{\"enemyCharacter\": 1, \"levelData\": " + terrain + "}");
    std::string standalone = dir.Write("terrain.json", terrain);
    // The rows are centred on z = 0 and z = 4 and meet at z = 2, so this single stroke from 0 to 3
    // digs in both mesh grids.
    std::string strokes = dir.Write("s.txt", "0 0\n0 3\n");
    auto carve = [&](const std::string& in, const std::string& out) {
        CarveOptions o;
        o.terrainFile = in;
        o.strokesFile = strokes;
        o.radius = 1;
        o.outFile = out;
        return CarveCommand::Run(o);
    };
    ASSERT_EQ(carve(level, dir.At("from_level.json")).exitCode, 0);
    // Input and output may be the same path for a plain terrain file, unlike a level file, so the
    // command must have read it in full before replacing it.
    ASSERT_EQ(carve(standalone, standalone).exitCode, 0);
    // Both inputs hold the same terrain, so the output must match byte for byte and show no trace
    // of the level around it.
    EXPECT_EQ(ReadText(dir.At("from_level.json")), ReadText(standalone));
    // Carving the carved file again adds the same stamps once more: the holes widen.
    std::string once = ReadText(standalone);
    ASSERT_EQ(carve(standalone, standalone).exitCode, 0);
    TerrainDataReadResult a = TerrainDataJson::ReadText(once, "once");
    TerrainDataReadResult b = TerrainDataJson::ReadText(ReadText(standalone), "twice");
    ASSERT_TRUE(a.ok() && b.ok());
    // This counts the zeros over all mesh grids and dereferences each map, so both reads must have
    // succeeded first.
    auto dug = [](const TerrainDataReadResult& r) {
        int n = 0;
        for (const MeshGridData& g : r.data->meshGridsDatas)
            n += static_cast<int>(std::count(g.map->begin(), g.map->end(), 0));
        return n;
    };
    EXPECT_GT(dug(b), dug(a));
}
