#pragma once
// `sandmarch carve`: the level maker's way to author sand terrain without playing. It builds a terrain
// headless (from a stored terrain or blank), replays recorded finger strokes through the real dig
// step exactly as the dig input does during play, and writes the carved terrain in its stored form,
// optionally with the meshes the builder made, for inspection.
//
// A strokes file holds one world hit point "x z" per line, one line per frame of a held finger; a
// blank line lifts the finger, so the next point starts a new stroke (the first point of a stroke is
// its own previous point). Lines starting with '#' are comments and change nothing.
#include "terrain/terrain_generator_data.h"
#include "terrain/terrain_settings.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TerrainGenerator;

namespace CLI {
class App;
}

namespace sandmarch {

struct CarveOptions
{
    std::string terrainFile;            // --terrain: a terrain object, or a level file (its "levelData")
    std::vector<std::string> blankArgs; // --blank XSUB YSUB GRIDSIZE SCALE, as given
    std::string strokesFile;            // --strokes
    std::optional<int64_t> radius;      // --radius, tiles
    std::string outFile;                // --out: the carved terrain
    std::string meshFile;               // --mesh: the built meshes; empty for none
};

// One recorded hit point on the sand (y = 0).
struct CarvePoint
{
    float x = 0.0f;
    float z = 0.0f;
    int line = 0;             // line number in the strokes file, from 1
    bool startsStroke = true; // the finger went down (or came back) at this point
};

struct StrokesParseResult
{
    std::vector<CarvePoint> points;
    int strokeCount = 0;
    std::string error; // "FILE:LINE: what is wrong"; empty when the file is sound
    bool ok() const { return error.empty(); }
};

// The check follows nlohmann::json's own noexcept members into a throw they never reach.
struct CarveResult // NOLINT(bugprone-exception-escape)
{
    std::string error;            // empty on success
    TerrainGeneratorData terrain; // the carved terrain: the layout and one record per mesh grid
    nlohmann::json meshes;        // per mesh grid, when asked for
    bool ok() const { return error.empty(); }
};

struct CarveRunResult
{
    int exitCode = 0;    // 0 done, 2 bad options or input, 1 the output could not be written
    std::string error;   // what went wrong, already in the log; empty on success
    std::string summary; // one line saying what was carved and written
};

class CarveCommand
{
public:
    // Radii above this cannot come from a level's dig input and would only overflow the dig field.
    static constexpr int32_t kMaxRadius = 1000;
    // Input files larger than this are refused before reading (a full-size terrain is well below).
    static constexpr uintmax_t kMaxTerrainFileBytes = uintmax_t{512} << 20;
    static constexpr uintmax_t kMaxStrokesFileBytes = uintmax_t{64} << 20;

    // Adds the `carve` subcommand and its options to the program's command line.
    static CLI::App* AddTo(CLI::App& cli, CarveOptions& options);
    // Checks the options, reads the inputs, carves and writes the outputs. Nothing is written unless
    // every step succeeded; errors are logged on the "carve" channel (or by the terrain reader).
    static CarveRunResult Run(const CarveOptions& options);
    // Run as the program does it: info lines of the terrain code kept off the terminal, the summary
    // printed on success. Returns the exit code.
    static int RunFromCommandLine(const CarveOptions& options);

    // Reads a strokes file's text; `fileName` only names it in messages.
    static StrokesParseResult ParseStrokes(std::string_view text, std::string_view fileName);
    // Builds `terrain` headless, replays the points with discs of `radius` tiles and returns the
    // result of the carving. A warning or error the terrain logs while building or carving fails the
    // whole carve, naming the strokes line; the returned error is not logged again here.
    static CarveResult Carve(const TerrainGeneratorData& terrain, std::span<const CarvePoint> points,
                             int32_t radius, std::string_view strokesFile, bool withMeshes);

    // The settings as the stored form writes them, and every mesh grid's surface (local space), walls
    // and outlines as the builder left them, in index order.
    static nlohmann::json MeshesJson(const TerrainGenerator& generator);
    // Stored JSON laid out with one line per element of the array under `recordsKey`, so a carved
    // terrain diffs per mesh grid. `document` holds "terrainSettings" and `recordsKey`.
    static std::string Format(const nlohmann::json& document, const char* recordsKey);
};

} // namespace sandmarch
