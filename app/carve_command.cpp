/*
 * Turns recorded strokes into a carved terrain file without opening a game window. Run checks the
 * options, loads a terrain or makes untouched sand, parses the strokes, hands both to Carve and
 * writes the results. Carve replays the points on a real terrain generator inside a scene of its
 * own, and learns of trouble by listening to the log while it works. Output goes to temporary
 * files that are renamed onto their targets once they are complete, so a failure before the first
 * rename leaves the old files alone. Errors travel as strings, where empty means success, until
 * Run turns them into exit codes.
 */
#include "carve_command.h"
#include "carve_text.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/file_reader.h"
#include "engine/render/mesh_filter.h"
#include "terrain/mesh_generator.h"
#include "terrain/mesh_grid.h"
#include "terrain/mesh_grid_prefab.h"
#include "terrain/terrain_data_json.h"
#include "terrain/terrain_generator.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace sandmarch {
namespace {

using namespace carvetext;

constexpr engine::LogChannel kLog = engine::LogChannel::Carve;

// The token must be used up to its last character: "12x" stops at the x and is refused, and so are
// an empty token and a number too large for int64. out is set only on success. The message leaves
// out the option name, which the caller puts in front.
std::string ParseInteger(std::string_view token, int64_t& out)
{
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || ptr != token.data() + token.size())
        return Quote(token) + " is not a whole number";
    out = value;
    return {};
}

// The layout of untouched sand given as XSUB YSUB GRIDSIZE SCALE.
std::string ParseBlank(const std::vector<std::string>& args, TerrainSettings& settings)
{
    // The command line already asks for four values, but Run also takes options that were filled
    // in some other way, and the code below indexes args[0] to args[3].
    if (args.size() != 4)
        return "--blank wants 4 values XSUB YSUB GRIDSIZE SCALE, got " + std::to_string(args.size());
    const char* names[] = {"XSUB", "YSUB", "GRIDSIZE"};
    int64_t values[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (std::string e = ParseInteger(args[static_cast<size_t>(i)], values[i]); !e.empty())
            return std::string("--blank: ") + names[i] + " " + e;
        // Beyond int32 the layout check below would see a wrapped value.
        if (values[i] < std::numeric_limits<int32_t>::min() ||
            values[i] > std::numeric_limits<int32_t>::max())
            return std::string("--blank: ") + names[i] + " is " + args[static_cast<size_t>(i)] +
                   ", out of range";
    }
    float scale = 0.0f;
    if (std::string e = ParseFloat(args[3], scale); !e.empty()) return "--blank: SCALE " + e;
    // The casts cannot wrap because the loop has checked the range. settings is filled before
    // Validate runs, so after an error it may hold an unusable layout and the caller must drop it.
    settings.xSubdivisions = static_cast<int32_t>(values[0]);
    settings.ySubdivisions = static_cast<int32_t>(values[1]);
    settings.gridSize = static_cast<int32_t>(values[2]);
    settings.gridScale = scale;
    if (std::string e = settings.Validate(); !e.empty()) return "--blank: " + e;
    return {};
}

// Returns the text, or nothing with the reason in error. error is left as it was on success, so
// callers test the returned optional and not the string.
std::optional<std::string> ReadFile(const std::string& path, uintmax_t maxBytes, std::string_view kind,
                                    std::string& error)
{
    engine::FileReadResult file = engine::ReadWholeFile(path, static_cast<size_t>(maxBytes), kind);
    if (!file.ok()) {
        error = "cannot read " + file.error;
        return std::nullopt;
    }
    return std::move(file.text);
}

// On each failing path of LoadTerrain data stays null and error says why; Run tells the two
// outcomes apart by data.
struct LoadedTerrain
{
    TerrainGeneratorDataPtr data;
    bool levelFile = false; // the terrain came from a level file's "levelData"
    std::string error;
};

// A terrain object, or a level file whose "levelData" is one.
LoadedTerrain LoadTerrain(const std::string& path)
{
    LoadedTerrain loaded;
    std::string readError;
    std::optional<std::string> text =
        ReadFile(path, CarveCommand::kMaxTerrainFileBytes, "a terrain file", readError);
    if (!text) {
        loaded.error = readError;
        return loaded;
    }
    // The depth limit stops a deeply nested file during parsing, before the terrain reader sees
    // it.
    engine::JsonDocument document = engine::ParseJsonText(*text, path, TerrainDataJson::kMaxDepth);
    if (!document.ok()) {
        loaded.error = document.error;
        return loaded;
    }
    const json& parsed = *document.json;
    const json* terrain = &parsed;
    std::string pointer;
    // A top-level "terrainSettings" wins: a file that has both keys is read as a plain terrain,
    // and levelFile stays false. pointer carries the place of the terrain inside the document to
    // the reader along with the path.
    if (parsed.is_object() && !parsed.contains("terrainSettings") && parsed.contains("levelData")) {
        loaded.levelFile = true;
        terrain = &parsed["levelData"];
        pointer = "/levelData";
    }
    TerrainDataReadResult read = TerrainDataJson::Read(*terrain, path, pointer);
    if (!read.ok()) {
        loaded.error = read.error;
        return loaded;
    }
    loaded.data = read.data;
    return loaded;
}

// The first warning or error logged while it is alive.
class ProblemWatch
{
public:
    // The listener captures this, so the object must not be copied or moved, and the destructor
    // has to take the listener out before first_ goes away.
    ProblemWatch()
    {
        id_ = engine::Log::AddListener(
            [this](engine::LogLevel level, std::string_view channel, std::string_view message) {
                // Later messages are dropped, so the reported problem is the one that came first.
                // An empty first_ doubles as "nothing seen"; the stored text holds at least the
                // brackets and colon, so even an empty message counts as seen.
                if (!first_.empty()) return;
                first_ = std::string(engine::ToString(level)) + " (" + std::string(channel) +
                         "): " + std::string(message);
            });
    }
    ~ProblemWatch() { engine::Log::RemoveListener(id_); }
    ProblemWatch(const ProblemWatch&) = delete;
    ProblemWatch& operator=(const ProblemWatch&) = delete;

    bool seen() const { return !first_.empty(); }
    const std::string& first() const { return first_; }

private:
    int id_ = 0;
    std::string first_;
};

// A live scene of its own with the real mesh-grid template and a terrain generator, current while it
// lives, so the carve neither sees nor disturbs any other scene of the process.
class HeadlessTerrain
{
public:
    explicit HeadlessTerrain(const TerrainSettings& layout)
    {
        // The private scene becomes current before any object is made. The template goes into
        // templates_ instead, apart from the live objects, and the generator keeps a plain pointer
        // to it.
        engine::Scene::SetCurrent(&scene_);
        MeshGridPrefabSettings prefab;
        prefab.gridSize = layout.gridSize;
        prefab.gridScale = layout.gridScale;
        prefab.withFloor = false; // the floor is scenery; nothing carved depends on it
        MeshGrid& meshGridTemplate = MeshGridPrefab::Build(templates_, prefab);
        generator_ = &scene_.CreateGameObject("Terrain").AddComponent<TerrainGenerator>();
        generator_->meshGridTemplate = &meshGridTemplate;
    }
    // The scene is cleared while it is still the current one, so its objects go away in the
    // surroundings they were made in; only then does the earlier scene come back.
    ~HeadlessTerrain()
    {
        scene_.Clear();
        engine::Scene::SetCurrent(previous_);
    }
    HeadlessTerrain(const HeadlessTerrain&) = delete;
    HeadlessTerrain& operator=(const HeadlessTerrain&) = delete;

    TerrainGenerator& generator() { return *generator_; }

private:
    // Declared before scene_ and therefore destroyed after it, so the template outlives the
    // generator that points to it.
    engine::Scene templates_{engine::Scene::Kind::Templates};
    engine::Scene scene_;
    // Read while the members are initialised, ahead of the constructor body that replaces the
    // current scene. Moving this read behind SetCurrent would make the destructor restore scene_
    // itself.
    engine::Scene* previous_ = engine::Scene::Current();
    TerrainGenerator* generator_ = nullptr;
};

json Vertices(const std::vector<glm::vec3>& vertices)
{
    json out = json::array();
    for (const glm::vec3& v : vertices) out.push_back({v.x, v.y, v.z});
    return out;
}

// Without a mesh both keys are still there with empty arrays, so a reader of the file needs no
// special case.
json MeshJson(const engine::MeshPtr& mesh)
{
    if (!mesh) return {{"vertices", json::array()}, {"triangles", json::array()}};
    return {{"vertices", Vertices(mesh->vertices)}, {"triangles", mesh->triangles}};
}

// Written beside the target first, so a failed write leaves the target as it was.
class PendingFile
{
public:
    // The constructor does all the writing and reports through error(), which the caller must
    // check before Commit, since Commit renames without looking at it.
    PendingFile(fs::path target, const std::string& text) : target_(std::move(target))
    {
        temp_ = target_;
        // The temporary name sits in the target's own folder, so the rename stays inside one file
        // system. The process id keeps two runs apart: "out.json" in process 42 is written as
        // "out.json.carving-42".
        temp_ += ".carving-" + std::to_string(::getpid());
        int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            error_ = "cannot write " + target_.string() + ": " + std::strerror(errno);
            return;
        }
        created_ = true;
        const char* p = text.data();
        size_t left = text.size();
        while (left > 0) {
            ssize_t n = ::write(fd, p, left);
            // A signal that interrupts the write before any byte went out is no failure, so the
            // same bytes are tried again.
            if (n < 0 && errno == EINTR) continue;
            // Zero bytes written counts as a failure too; otherwise the loop could go on forever
            // without progress.
            if (n <= 0) {
                error_ = "cannot write " + target_.string() + ": " + std::strerror(errno);
                break;
            }
            // write may take only part of the text: with 10 bytes left and 4 taken, the next round
            // starts 4 bytes further on with 6 left.
            p += n;
            left -= static_cast<size_t>(n);
        }
        // The bytes are forced to disk before the rename, or a power cut could leave the target's
        // name on an incomplete file.
        if (error_.empty() && ::fsync(fd) != 0)
            error_ = "cannot write " + target_.string() + ": " + std::strerror(errno);
        // The descriptor is closed even after an earlier error, and close can itself report a
        // delayed write error. The first error is the one kept.
        if (::close(fd) != 0 && error_.empty())
            error_ = "cannot write " + target_.string() + ": " + std::strerror(errno);
    }
    // Removes the temporary file on each path that did not commit, including a partial write.
    // created_ keeps it from deleting a file this object never managed to open.
    ~PendingFile()
    {
        if (created_ && !committed_) ::unlink(temp_.c_str());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& error() const { return error_; }
    // The rename swaps the target in one step, so another process sees either the old file or the
    // whole new one. On failure committed_ stays false and the destructor cleans up.
    std::string Commit()
    {
        if (::rename(temp_.c_str(), target_.c_str()) != 0)
            return "cannot replace " + target_.string() + ": " + std::strerror(errno);
        committed_ = true;
        return {};
    }

private:
    fs::path target_;
    fs::path temp_;
    std::string error_;
    bool created_ = false;
    bool committed_ = false;
};

// Compares resolved paths, so a symbolic link and the existing file behind it count as one. If
// either path cannot be resolved, only the tidied spelling is compared. An empty name stands for
// an option not given and matches nothing, which lets Run pass an unset mesh file.
bool SameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty()) return false;
    std::error_code ea, eb;
    fs::path pa = fs::weakly_canonical(a, ea), pb = fs::weakly_canonical(b, eb);
    if (ea || eb) return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
    return pa == pb;
}

// Why `path` must not be replaced by a carve output, or empty when it may be: only a new name or a
// regular file that is not a level file is replaced (a device, a FIFO or a folder in its place, or a
// link to one, would be swapped for a plain file; a level file would lose everything but its sand).
std::string RefusedOutput(const std::string& option, const std::string& path)
{
    std::error_code ec;
    // This looks at the link itself, while the status call further down follows it; the two
    // together tell a link to nothing from a name that is not taken yet.
    fs::file_status self = fs::symlink_status(path, ec);
    if (ec || !fs::exists(self)) return {}; // a new file
    fs::file_status target = fs::status(path, ec);
    // The regular-file check below would refuse such a link as well; this one comes first to give
    // the real reason.
    if (fs::is_symlink(self) && !fs::exists(target))
        return option + " " + path + " is a link to nothing; name the file itself";
    if (!fs::is_regular_file(target))
        return option + " " + path + " is " + engine::DescribeFileType(path) +
               "; only a regular file is replaced";
    engine::FileReadResult file = engine::ReadWholeFile(path, engine::FileLimit::kLevel);
    if (!file.ok()) return {}; // larger than any level file: not one the game would read
    // Only the top-level keys matter; what lies deeper is dropped as it is parsed.
    json existing = json::parse(
        file.text, [](int depth, json::parse_event_t, json&) { return depth <= 2; },
        /*allow_exceptions=*/false);
    // Text that is not valid JSON is no level file and may be replaced. An earlier carve output
    // may be too: its top-level keys are "terrainSettings" and "meshGridsDatas", so the same
    // command can be run again onto its own result.
    if (!existing.is_discarded() && existing.is_object() &&
        (existing.contains("objects") || existing.contains("levelData")))
        return option + " " + path +
               " is a level file; write the terrain elsewhere and paste it into the level's levelData";
    return {};
}

// A tile value of 1 is sand and anything else counts as dug, so a map of 1, 0, 0, 1 adds 2. A
// record without a map is untouched sand and adds nothing.
int64_t DugTiles(const std::vector<MeshGridData>& records)
{
    int64_t dug = 0;
    for (const MeshGridData& r : records)
        if (r.map)
            for (int32_t v : *r.map) dug += v != 1;
    return dug;
}

} // namespace

// The options write straight into o, and the radius callback keeps a reference to it, so o must
// outlive the parse. The caller asks the returned subcommand whether it was the one given.
CLI::App* CarveCommand::AddTo(CLI::App& cli, CarveOptions& o)
{
    CLI::App* carve = cli.add_subcommand(
        "carve",
        "Carve recorded strokes into a terrain without playing and write the result (docs/carving.md)");
    CLI::Option* terrain =
        carve
            ->add_option("--terrain", o.terrainFile,
                         "Terrain to carve: a terrain JSON file, or a level file (its levelData)")
            ->type_name("FILE");
    CLI::Option* blank =
        carve
            ->add_option("--blank", o.blankArgs,
                         "XSUB YSUB GRIDSIZE SCALE: start from untouched sand of this layout instead")
            ->expected(4)
            ->type_name("VALUE");
    // This rules out giving both; giving neither is left for Run to refuse.
    terrain->excludes(blank);
    carve
        ->add_option("--strokes", o.strokesFile,
                     "Hit points 'x z', one per line (frame); a blank line lifts the finger")
        ->type_name("FILE")
        ->required();
    // The callback leaves o.radius unset until the option is seen. Taking 64 bits lets an
    // oversized value reach the range check in Run unwrapped, where it is refused with the allowed
    // range.
    carve
        ->add_option_function<int64_t>(
            "--radius", [&o](const int64_t& radius) { o.radius = radius; },
            "Dig radius in tiles (0 .. " + std::to_string(kMaxRadius) + ")")
        ->type_name("TILES")
        ->required();
    carve->add_option("--out", o.outFile, "Write the carved terrain here (the form of a level's levelData)")
        ->type_name("FILE")
        ->required();
    carve->add_option("--mesh", o.meshFile, "Also write every mesh grid's surface, walls and outlines here")
        ->type_name("FILE");
    return carve;
}

// Works in memory and writes no files. On an error result.terrain may be empty or already filled,
// so callers must check ok() before using it.
CarveResult CarveCommand::Carve(const TerrainGeneratorData& terrain, std::span<const CarvePoint> points,
                                int32_t radius, std::string_view strokesFile, bool withMeshes)
{
    CarveResult result;
    const TerrainSettings& layout = terrain.terrainSettings;
    if (std::string e = layout.Validate(); !e.empty()) {
        result.error = "the terrain layout is unusable: " + e;
        return result;
    }
    if (radius < 0 || radius > kMaxRadius) {
        result.error =
            "the radius is " + std::to_string(radius) + ", expected 0 .. " + std::to_string(kMaxRadius);
        return result;
    }

    // Set up before the terrain, so that problems logged while building it count. The generator
    // calls below have no result that is checked here; the log is the way trouble is noticed, and
    // a single warning is enough to fail the carve.
    ProblemWatch watch;
    HeadlessTerrain headless(layout);
    TerrainGenerator& generator = headless.generator();
    generator.GenerateTerrain(terrain);
    if (watch.seen()) {
        result.error = "cannot build the terrain: " + watch.first();
        return result;
    }

    // The dig input's stroke rules: a held finger carves from its previous hit point to this one; the
    // first point of a stroke is its own previous point, so it stamps a single disc.
    glm::vec3 previousPos(0.0f);
    for (const CarvePoint& point : points) {
        glm::vec3 hitPoint(point.x, 0.0f, point.z);
        // With points (0,0) and (1,0), a blank line, then (5,5), the edits run (0,0) to (0,0),
        // (0,0) to (1,0) and (5,5) to (5,5). Without this reset the last one would cut a trench
        // from (1,0) to (5,5).
        if (point.startsStroke) previousPos = hitPoint;
        generator.EditMeshGrids(previousPos, hitPoint, radius);
        previousPos = hitPoint;
        // Checked after each point, so the message can name the strokes line that caused the
        // problem; one check after the loop could not.
        if (watch.seen()) {
            result.error = std::string(strokesFile) + ":" + std::to_string(point.line) +
                           ": the terrain did not carve this point as asked: " + watch.first();
            return result;
        }
    }

    // Everything is copied out of the generator here, because headless tears its scene down when
    // this function returns.
    result.terrain.terrainSettings = generator.GetTerrainSettings();
    result.terrain.meshGridsDatas = generator.GetMeshGridDatas();
    if (withMeshes) result.meshes = MeshesJson(generator);
    // Covers both the terrain export and the meshes, as no check stands between them.
    if (watch.seen()) result.error = "cannot export the carved terrain: " + watch.first();
    return result;
}

json CarveCommand::MeshesJson(const TerrainGenerator& generator)
{
    // The settings go through the terrain writer with no records, so the mesh file spells them the
    // same way as the terrain file.
    TerrainGeneratorData settingsOnly;
    settingsOnly.terrainSettings = generator.GetTerrainSettings();
    json out = json::object();
    out["terrainSettings"] = TerrainDataJson::Write(settingsOnly)["terrainSettings"];
    json grids = json::array();
    // Keeps the division and remainder below from dividing by zero when the generator has no rows.
    const int32_t rows = generator.ySubdivisions > 0 ? generator.ySubdivisions : 1;
    for (size_t k = 0; k < generator.meshGrids.size(); ++k) {
        json g = json::object();
        auto index = static_cast<int64_t>(k);
        g["index"] = index;
        // Mesh grids are numbered down one column before the next: with 3 rows, index 7 is column
        // 2, row 1.
        g["column"] = index / rows;
        g["row"] = index % rows;
        const MeshGrid* grid = generator.meshGrids[k].get();
        const MeshGenerator* builder = grid ? grid->GetComponent<MeshGenerator>() : nullptr;
        // An empty slot still gets its entry, so that array places match the indices; it just has
        // no "position" and its shapes are empty.
        if (grid) {
            glm::vec3 p = grid->transform().position();
            g["position"] = {p.x, p.y, p.z};
        }
        g["surface"] = MeshJson(builder && builder->cave ? builder->cave->mesh : nullptr);
        g["walls"] = MeshJson(builder && builder->walls ? builder->walls->mesh : nullptr);
        g["outlines"] = builder ? json(builder->outlines) : json::array();
        grids.push_back(std::move(g));
    }
    out["meshGrids"] = std::move(grids);
    return out;
}

// Lays the document out by hand with one record per line, so a change in one mesh grid shows as
// one changed line. Both keys must be in the document, and other top-level keys are not written.
std::string CarveCommand::Format(const json& document, const char* recordsKey)
{
    std::string text = "{\n  \"terrainSettings\": " + document.at("terrainSettings").dump() + ",\n  \"" +
                       recordsKey + "\": [";
    const json& records = document.at(recordsKey);
    for (size_t i = 0; i < records.size(); ++i) {
        text += i == 0 ? "\n    " : ",\n    ";
        text += records[i].dump();
    }
    // With no records the bracket closes on the same line as "[]"; otherwise it gets a line of its
    // own after the last record.
    text += records.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

// Exit code 2 means the input or options were refused or the carve failed, 1 means the result
// could not be stored, and 0 means it is written. The cheap checks come first and both targets
// stay untouched until the commits at the end.
CarveRunResult CarveCommand::Run(const CarveOptions& o)
{
    // Its "nothing written" is true only until the first successful Commit, so a failure after
    // that must build its own result.
    auto fail = [](int exitCode, const std::string& message) {
        engine::Log::Error(kLog, message + "; nothing written");
        return CarveRunResult{exitCode, message, {}};
    };

    // Options first: a typo must not cost a long carve.
    const bool fromFile = !o.terrainFile.empty(), fromBlank = !o.blankArgs.empty();
    if (fromFile && fromBlank) return fail(2, "give either --terrain or --blank, not both");
    if (!fromFile && !fromBlank)
        return fail(2, "no terrain to carve: give --terrain FILE or --blank XSUB YSUB GRIDSIZE SCALE");
    if (o.strokesFile.empty()) return fail(2, "--strokes FILE is missing");
    if (o.outFile.empty()) return fail(2, "--out FILE is missing");
    if (!o.radius) return fail(2, "--radius is missing");
    if (*o.radius < 0 || *o.radius > kMaxRadius)
        return fail(2, "--radius is " + std::to_string(*o.radius) + ", expected 0 .. " +
                           std::to_string(kMaxRadius) + " tiles");
    if (SameFile(o.outFile, o.meshFile)) return fail(2, "--out and --mesh name the same file " + o.outFile);
    for (const std::string& output : {o.outFile, o.meshFile})
        if (SameFile(output, o.strokesFile))
            return fail(2, "the output " + output + " would overwrite the strokes file");
    // --out has no such check against the terrain: a plain terrain file may be carved in place, as
    // it is fully loaded before anything is written. Level files are refused further down.
    if (SameFile(o.meshFile, o.terrainFile))
        return fail(2, "the mesh output " + o.meshFile + " would overwrite the terrain it carves");

    TerrainGeneratorDataPtr terrain;
    std::string terrainName = fromFile ? o.terrainFile : "--blank";
    if (fromFile) {
        LoadedTerrain loaded = LoadTerrain(o.terrainFile);
        if (!loaded.data) return fail(2, loaded.error);
        // A level file holds more than its terrain; replacing it with the terrain alone would lose that.
        if (loaded.levelFile && SameFile(o.outFile, o.terrainFile))
            return fail(2, "--out " + o.outFile +
                               " is the level file being carved; write the terrain elsewhere and paste it "
                               "into the level's levelData");
        terrain = loaded.data;
    } else {
        auto blank = std::make_shared<TerrainGeneratorData>();
        if (std::string e = ParseBlank(o.blankArgs, blank->terrainSettings); !e.empty()) return fail(2, e);
        // Records without arrays: every mesh grid untouched sand.
        blank->meshGridsDatas.resize(static_cast<size_t>(blank->terrainSettings.meshGridCount()));
        terrain = blank;
    }
    for (const auto& [option, path] : {std::pair{"--out", o.outFile}, std::pair{"--mesh", o.meshFile}})
        if (!path.empty())
            if (std::string e = RefusedOutput(option, path); !e.empty()) return fail(2, e);
    const TerrainSettings& layout = terrain->terrainSettings;
    auto meshGridCount = static_cast<size_t>(layout.meshGridCount());
    // Logged before Carve sets up its watch, so this warning informs the user without failing the
    // carve. With 6 records for a layout of 4 it reports 2 unused ones.
    if (terrain->meshGridsDatas.size() > meshGridCount)
        engine::Log::Warning(kLog, terrainName + " holds " + std::to_string(terrain->meshGridsDatas.size()) +
                                       " mesh grid records; the " +
                                       std::to_string(terrain->meshGridsDatas.size() - meshGridCount) +
                                       " past the layout are not used and not written");

    std::string readError;
    std::optional<std::string> strokesText =
        ReadFile(o.strokesFile, kMaxStrokesFileBytes, "a strokes file", readError);
    if (!strokesText) return fail(2, readError);
    StrokesParseResult strokes = ParseStrokes(*strokesText, o.strokesFile);
    if (!strokes.ok()) return fail(2, strokes.error);

    // The radius was checked against kMaxRadius above, so narrowing it to 32 bits keeps its value.
    // Meshes are built only when a mesh file was asked for.
    CarveResult carved =
        Carve(*terrain, strokes.points, static_cast<int32_t>(*o.radius), o.strokesFile, !o.meshFile.empty());
    if (!carved.ok()) return fail(2, carved.error);

    // What is written must read back as a level's terrain; a field that overflowed would not.
    json stored = TerrainDataJson::Write(carved.terrain);
    TerrainDataReadResult check = TerrainDataJson::Read(stored, o.outFile);
    if (!check.ok()) return fail(1, "the carved terrain would not read back: " + check.error);

    // Both files are written out in full before either is renamed, so a full disk during the
    // second one leaves both old files in place.
    PendingFile out(o.outFile, Format(stored, "meshGridsDatas"));
    if (!out.error().empty()) return fail(1, out.error());
    std::optional<PendingFile> mesh;
    if (!o.meshFile.empty()) {
        mesh.emplace(o.meshFile, Format(carved.meshes, "meshGrids"));
        if (!mesh->error().empty()) return fail(1, mesh->error());
    }
    if (std::string e = out.Commit(); !e.empty()) return fail(1, e);
    if (mesh) {
        // The terrain has already been replaced at this point and is not rolled back, so the
        // message says so instead of using fail.
        if (std::string e = mesh->Commit(); !e.empty()) {
            engine::Log::Error(kLog, e + "; " + o.outFile + " was written all the same");
            return CarveRunResult{1, e, {}};
        }
    }

    // Multiplied in 64 bits so a large layout cannot overflow. For 4 mesh grids of size 50 the
    // total is 4 x 50 x 50 = 10000 tiles.
    int64_t tiles = layout.meshGridCount() * int64_t{layout.gridSize} * int64_t{layout.gridSize};
    CarveRunResult done;
    done.summary = "carved " + std::to_string(strokes.points.size()) + " points in " +
                   std::to_string(strokes.strokeCount) + " strokes (radius " + std::to_string(*o.radius) +
                   ") into " + std::to_string(layout.xSubdivisions) + " x " +
                   std::to_string(layout.ySubdivisions) +
                   " mesh grids: " + std::to_string(DugTiles(carved.terrain.meshGridsDatas)) + " of " +
                   std::to_string(tiles) + " tiles dug; wrote " + o.outFile +
                   (o.meshFile.empty() ? "" : " and " + o.meshFile);
    return done;
}

int CarveCommand::RunFromCommandLine(const CarveOptions& options)
{
    // Exporting a mesh grid logs its array size; a carve of many mesh grids would bury the summary.
    engine::Log::SetQuiet(true);
    CarveRunResult result = Run(options);
    if (result.exitCode == 0) std::cout << result.summary << "\n";
    return result.exitCode;
}

} // namespace sandmarch
