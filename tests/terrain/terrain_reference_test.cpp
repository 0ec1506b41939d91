// The game's mesh grids against the plain reference implementation: the same recorded finger strokes
// carved into both must give the same maps, the same crossings and fields (to float rounding) and the
// same meshes.
#include "../../bench/terrain_reference/literal_terrain.h"

#include "engine/physics/mesh_collider.h"
#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

using terrain_reference::LiteralMeshGrid;
using terrain_reference::LiteralTerrain;
using terraintest::TerrainFixture;

namespace {

// The arguments of one EditMeshGrids call. Where the finger first touches down, both points are
// the same.
struct Stroke
{
    glm::vec3 previousPos;
    glm::vec3 hitPoint;
    int radius;
};

// A finger trace as the dig input produces it, one entry per frame: a few one-tile steps into untouched
// sand (they leave neighbouring fields equal), a wavy drag across the layout, a pause (the same point
// for several frames), a lift and a second stroke back, with a few radius changes.
std::vector<Stroke> RecordedStrokes(float width, float length, float tile)
{
    std::vector<Stroke> strokes;
    // The layout is centred on x = 0 but starts near z = 0, which is why x uses a signed fraction
    // of the width and z a positive fraction of the length.
    glm::vec3 start{-0.3f * width, 0.0f, 0.5f * length};
    for (glm::vec3 step : {glm::vec3(tile, 0, 0), glm::vec3(0, 0, tile), glm::vec3(-tile, 0, tile)}) {
        strokes.push_back({start, start + step, 2});
        // Moves on by four steps after each short stroke, so the next one starts in a different
        // place.
        start += step * 4.0f;
    }
    glm::vec3 previous{};
    bool down = false;
    for (int frame = 0; frame < 72; ++frame) {
        if (frame == 44) down = false; // lifted
        // Runs from 0 to 1 over frames 0 to 43, then starts again at 0 for the second stroke,
        // which ends at 27 / 43, about 0.63.
        float t = static_cast<float>(frame % 44) / 43.0f;
        glm::vec3 hit;
        if (frame < 44) {
            int still = std::min(std::max(frame, 0), 20);
            // Frames 20 to 25 all use 20 / 43, so the hit point stands still. Frame 26 takes up
            // its normal value of 26 / 43, which makes one longer step after the pause.
            if (frame >= 20 && frame < 26) t = static_cast<float>(still) / 43.0f; // pause
            hit = {(t - 0.5f) * width * 0.9f, 0.0f, length * (0.1f + 0.8f * t) + 1.7f * std::sin(t * 11.0f)};
        } else {
            hit = {0.45f * width * std::cos(t * 5.0f), 0.0f, length * (0.9f - 0.8f * t)};
        }
        // A new touch starts at its own point; otherwise the second stroke would carve a channel
        // from the place where the finger was lifted.
        if (!down) previous = hit;
        down = true;
        // Radius 1 falls on frames 5, 22, 39 and 56, radius 3 on frames 7, 30 and 53, and radius 2
        // on the rest.
        int radius = frame % 17 == 5 ? 1 : (frame % 23 == 7 ? 3 : 2);
        strokes.push_back({previous, hit, radius});
        previous = hit;
    }
    return strokes;
}

// Counts how many representable floats lie between two values, a tolerance that scales with their
// size, unlike a fixed epsilon.
int UlpDistance(float a, float b)
{
    // Also settles +0 against -0 and equal infinities, before their bits are looked at.
    if (a == b) return 0;
    // NaN is as far away as the function can report, even from another NaN, so a NaN on either
    // side fails the comparison.
    if (std::isnan(a) || std::isnan(b)) return 1 << 30;
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    // Negative floats have bit patterns that grow as the value falls. This flips them so that the
    // integers rise with the floats: -0 becomes 0 and the smallest negative value becomes -1, two
    // steps from the smallest positive one.
    if (ia < 0) ia = INT32_MIN - ia;
    if (ib < 0) ib = INT32_MIN - ib;
    // Widened because two values of opposite sign can be further apart than 32 bits can hold.
    int64_t d = int64_t{ia} - int64_t{ib};
    return static_cast<int>(std::min<int64_t>(std::abs(d), 1 << 30));
}

// Four float steps, roughly 0.0000005 near 1.0: room for a different order of arithmetic, but not
// for a different result.
constexpr int kMaxUlps = 4;

// Returns an empty string when the grids agree, otherwise a description of the first tile that
// differs. Floats get the tolerance, map values must match exactly.
template <class T>
std::string CompareGrid(const char* what, const Array2D<T>& fast, const terrain_reference::Grid<T>& literal)
{
    // The literal grid is a vector of rows, so its second length can be read only when there is a
    // first row.
    int n = static_cast<int>(literal.size());
    if (fast.GetLength0() != n || (n > 0 && fast.GetLength1() != static_cast<int>(literal[0].size())))
        return std::string(what) + ": sizes differ";
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < fast.GetLength1(); ++y) {
            bool same;
            if constexpr (std::is_same_v<T, float>)
                same = UlpDistance(fast(x, y), literal[x][y]) <= kMaxUlps;
            else
                same = fast(x, y) == literal[x][y];
            if (!same) {
                std::ostringstream s;
                s << what << " (" << x << ", " << y << "): " << fast(x, y) << " vs " << literal[x][y];
                return s.str();
            }
        }
    }
    return {};
}

std::string CompareVectors(const char* what, const std::vector<glm::vec3>& fast,
                           const std::vector<glm::vec3>& literal)
{
    // Must come first, since the loop below uses one index for both vectors.
    if (fast.size() != literal.size())
        return std::string(what) + ": " + std::to_string(fast.size()) + " vs " +
               std::to_string(literal.size());
    for (size_t i = 0; i < fast.size(); ++i)
        for (int c = 0; c < 3; ++c)
            if (UlpDistance(fast[i][c], literal[i][c]) > kMaxUlps)
                return std::string(what) + " " + std::to_string(i);
    return {};
}

// Checks the tile arrays before the meshes, so a failure names the earliest stage that went wrong
// and not its consequences further on. Only the first difference is returned.
std::string CompareMeshGrid(MeshGrid& fast, LiteralMeshGrid& literal)
{
    for (std::string e : {CompareGrid("map", fast.map, literal.map),
                          CompareGrid("field", fast.metaPercents, literal.metaPercents),
                          CompareGrid("xPercents", fast.xPercents, literal.xPercents),
                          CompareGrid("yPercents", fast.yPercents, literal.yPercents)})
        if (!e.empty()) return e;
    MeshGenerator& gen = *fast.GetComponent<MeshGenerator>();
    const engine::Mesh& surface = *gen.cave->mesh;
    const engine::Mesh& walls = *gen.walls->mesh;
    const terrain_reference::LiteralMeshGenerator& ref = literal.generator;
    if (auto e = CompareVectors("surface vertices", surface.vertices, ref.cave->vertices); !e.empty())
        return e;
    // Indices, texture coordinates and normals have no tolerance, so vertices must also be created
    // in the same order in both implementations.
    if (surface.triangles != ref.cave->triangles) return "surface triangles";
    if (surface.uvs != ref.cave->uvs) return "texture coordinates";
    if (surface.normals != ref.cave->normals) return "normals";
    // Copied into the same container type for comparison; the order of the outlines and the vertex
    // each one starts from both count.
    std::vector<std::vector<int32_t>> outlines(ref.outlines.begin(), ref.outlines.end());
    if (gen.outlines != outlines) return "outlines";
    if (auto e = CompareVectors("wall vertices", walls.vertices, ref.walls->vertices); !e.empty()) return e;
    if (walls.triangles != ref.walls->triangles) return "wall triangles";
    // Checked before use, so a wall without a collider or a collider without a mesh becomes a
    // readable difference instead of a crash.
    auto* collider = gen.walls->GetComponent<engine::MeshCollider>();
    if (!collider || !collider->sharedMesh()) return "no collider mesh";
    if (auto e = CompareVectors("collider", collider->sharedMesh()->vertices, ref.colliderMesh->vertices);
        !e.empty())
        return e;
    return {};
}

} // namespace

// Both terrains get identical strokes and are compared after each one, because an error that a
// later stroke digs away would be missed at the end.
TEST(TerrainReference, CarvesRecordedStrokesExactlyAsTheLiteralImplementation)
{
    struct Case
    {
        TerrainSettings settings;
    };
    const Case cases[] = {
        {{3, 4, 21, 0.5f}}, // the game's usual mesh grids
        {{2, 3, 17, 0.3f}}, // a scale whose tile centres are not exact binary fractions
    };
    for (const Case& c : cases) {
        const TerrainSettings& s = c.settings;
        TerrainFixture f({s.gridSize, s.gridScale, true});
        TerrainGeneratorData data;
        data.terrainSettings = s;
        data.meshGridsDatas.resize(static_cast<size_t>(s.meshGridCount())); // untouched sand
        f.generator->GenerateTerrain(data);
        LiteralTerrain literal;
        literal.GenerateTerrain(data);

        // Edge to edge the first case measures 0.5 * 20 * 3 = 30 by 0.5 * 20 * 4 = 40, so the
        // strokes scale with the layout.
        float width = s.gridScale * static_cast<float>(s.gridSize - 1) * static_cast<float>(s.xSubdivisions);
        float length = s.gridScale * static_cast<float>(s.gridSize - 1) * static_cast<float>(s.ySubdivisions);
        std::vector<Stroke> strokes = RecordedStrokes(width, length, s.gridScale);
        int dugTiles = 0;
        for (size_t frame = 0; frame < strokes.size(); ++frame) {
            const Stroke& st = strokes[frame];
            f.generator->EditMeshGrids(st.previousPos, st.hitPoint, st.radius);
            literal.EditMeshGrids(st.previousPos, st.hitPoint, st.radius);
            for (size_t k = 0; k < literal.meshGrids.size(); ++k) {
                std::string difference = CompareMeshGrid(f.Grid(static_cast<int>(k)), literal.meshGrids[k]);
                // Stops at the first difference, as later frames would only repeat or build on it.
                ASSERT_TRUE(difference.empty()) << "grid size " << s.gridSize << ", frame " << frame
                                                << ", mesh grid " << k << ": " << difference;
            }
        }
        for (size_t k = 0; k < literal.meshGrids.size(); ++k)
            for (int32_t v : f.Grid(static_cast<int>(k)).map.values()) dugTiles += v != 1;
        // Guards against an empty success: two terrains that both ignored the strokes would match
        // perfectly.
        EXPECT_GT(dugTiles, 200) << "the strokes must carve real channels to compare";
        EXPECT_EQ(engine::Log::ErrorCount(), 0);
    }
}

// Tests loading alone: only the reference carves, so a difference here comes from building out of
// stored arrays and not from editing.
TEST(TerrainReference, StoredTerrainBuildsAsTheLiteralImplementationBuildsIt)
{
    // Carve with the reference, store its arrays, and build both from the stored form.
    TerrainSettings s{2, 2, 13, 0.5f};
    TerrainGeneratorData blank;
    blank.terrainSettings = s;
    blank.meshGridsDatas.resize(4);
    LiteralTerrain carver;
    carver.GenerateTerrain(blank);
    // 12 is the layout's size on both axes: 0.5 * 12 tiles between centres, times 2 mesh grids.
    for (const Stroke& st : RecordedStrokes(12.0f, 12.0f, s.gridScale))
        carver.EditMeshGrids(st.previousPos, st.hitPoint, st.radius);
    TerrainGeneratorData stored;
    stored.terrainSettings = s;
    for (const LiteralMeshGrid& g : carver.meshGrids) {
        // Joins the rows end to end, so tile (x, y) lands at x * 13 + y, the flat order the
        // records use. The element type follows the grid, which lets one lambda serve the integer
        // map and the float arrays.
        auto flat = [](const auto& grid) {
            std::vector<std::decay_t<decltype(grid[0][0])>> out;
            for (const auto& row : grid) out.insert(out.end(), row.begin(), row.end());
            return std::make_shared<const decltype(out)>(std::move(out));
        };
        stored.meshGridsDatas.push_back(
            {flat(g.map), flat(g.xPercents), flat(g.yPercents), flat(g.metaPercents)});
    }

    TerrainFixture f({s.gridSize, s.gridScale, true});
    f.generator->GenerateTerrain(stored);
    // A fresh reference terrain, built from the same records as the game's one; comparing with
    // `carver` would test its edited state instead of a build from storage.
    LiteralTerrain literal;
    literal.GenerateTerrain(stored);
    for (size_t k = 0; k < 4; ++k) {
        std::string difference = CompareMeshGrid(f.Grid(static_cast<int>(k)), literal.meshGrids[k]);
        EXPECT_TRUE(difference.empty()) << "mesh grid " << k << ": " << difference;
    }
}
