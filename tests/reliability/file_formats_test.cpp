// Broken copies of every file the game reads, each read the way the game reads it: every refusal is
// one line that starts with the file and the place of the fault, `FILE: /json/pointer: ` for the JSON
// formats and `FILE:LINE: ` for the line formats, and nothing of it is logged by the reader.
#include "../../app/carve_command.h"
#include "app/program_run.h"
#include "content/level_format.h"
#include "content/prefabs.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/services/asset_path.h"
#include "engine/services/config_file.h"
#include "engine/services/json_localization.h"
#include "terrain/terrain_data_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Parsing throws on malformed text, so a damaged shipped asset stops the test here and is not
// mistaken for one of the deliberate faults.
json Asset(const std::string& name) { return json::parse(programtest::Read(engine::AssetPath(name))); }

std::string ReadLevel(const std::string& path)
{
    return LevelFormat::ReadFile(path, Prefabs::Shared()).error;
}

// The text is read first and the path passed along beside it, because the error has to name the
// file.
std::string ReadTerrain(const std::string& path)
{
    return TerrainDataJson::ReadText(programtest::Read(path), path).error;
}

std::string ReadConfig(const std::string& path) { return engine::LoadConfig(path).error; }

// Here the error comes back through an out parameter. The loaded table is dropped, since only the
// refusal matters.
std::string ReadTable(const std::string& path)
{
    std::string error;
    engine::JsonLocalization::LoadTable(path, error);
    return error;
}

std::string ReadScript(const std::string& path) { return engine::LoadInputScript(path).error; }

std::string ReadStrokes(const std::string& path)
{
    return sandmarch::CarveCommand::ParseStrokes(programtest::Read(path), path).error;
}

} // namespace

// Each case writes one faulty text to its own file, reads it with the matching reader and compares
// the start of the error with the path plus the expected place.
TEST(FileFormats, EveryBrokenCopyIsRefusedWithFileAndPlace)
{
    engine::Log::SetQuiet(true);
    programtest::TempDir dir("sandmarch-formats-");
    const json level = Asset("levels/01-first-march.json");
    // Refers into level, which is const and outlives every use. The standalone terrain cases thus
    // start from the same data as the level cases.
    const json& terrain = level["levelData"];
    const json config = Asset("config.json");
    const json table = Asset("i18n/en.json");
    // Taken from the table at run time, so the test does not depend on a particular id being
    // present.
    const std::string firstId = table.begin().key();
    // The outermost array has the empty pointer and each /0 goes one array deeper, so 64 of them
    // lead to the 65th. The case nests 100 arrays and expects the refusal there, which means 64
    // levels are accepted.
    std::string sixtyFifth; // the place of the 65th array inside each other
    for (int i = 0; i < 64; ++i) sixtyFifth += "/0";

    // Takes the document by value, so each case spoils a fresh copy. Assigning through a pointer
    // also creates a missing member, which lets the same helper add unknown fields.
    auto spoiled = [](json document, const char* pointer, json value) {
        document[json::json_pointer(pointer)] = std::move(value);
        return document.dump();
    };
    struct Case
    {
        const char* what;
        std::function<std::string(const std::string&)> read;
        std::string text;
        std::string place; // after "FILE" in the message: ": /pointer: " or ":LINE: "
    };
    const Case cases[] = {
        {"level: a wrong type", ReadLevel, spoiled(level, "/level/enemyCharacter", "0"),
         ": /level/enemyCharacter: "},
        {"level: an unknown field", ReadLevel, spoiled(level, "/objets", json::array()), ": /objets: "},
        {"level: a bad terrain value", ReadLevel, spoiled(level, "/levelData/terrainSettings/gridScale", -1),
         ": /levelData/terrainSettings/gridScale: "},
        {"level: a bad terrain record", ReadLevel, spoiled(level, "/levelData/meshGridsDatas/2/map", 1),
         ": /levelData/meshGridsDatas/2/map: "},
        {"level: not JSON", ReadLevel, level.dump().substr(0, 30), ": /: "},
        {"terrain: a setting out of range", ReadTerrain,
         spoiled(terrain, "/terrainSettings/xSubdivisions", 0), ": /terrainSettings/xSubdivisions: "},
        {"terrain: a value that is no number", ReadTerrain,
         spoiled(terrain, "/meshGridsDatas/3/xPercents", "half"), ": /meshGridsDatas/3/xPercents: "},
        {"terrain: nested too deeply", ReadTerrain, std::string(100, '[') + std::string(100, ']'),
         ": " + sixtyFifth + ": "},
        {"config: a wrong type", ReadConfig, spoiled(config, "/ads/testMode", "yes"), ": /ads/testMode: "},
        {"config: a fraction for a whole number", ReadConfig, spoiled(config, "/bonusScore/4", 1.5),
         ": /bonusScore/4: "},
        {"config: an unknown field", ReadConfig, spoiled(config, "/ads/bannerPos", "TOP"),
         ": /ads/bannerPos: "},
        {"config: not JSON", ReadConfig, "{", ": /: "},
        {"translation: a number for a text", ReadTable, spoiled(table, ("/" + firstId).c_str(), 7),
         ": /" + firstId + ": "},
        {"translation: an id with a slash", ReadTable, R"({"a/b": null})", ": /a~1b: "},
        {"translation: not one object", ReadTable, R"(["menu_play"])", ": /: "},
        {"input script", ReadScript, "0 tap 0.5 0.5\n\n1 tap 2 0\n", ":3: "},
        {"carve strokes", ReadStrokes, "0 0\n1 x\n", ":2: "},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (dir.path / ("case-" + std::to_string(n++) + ".txt")).string();
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the reader opens it.
        std::ofstream(path) << c.text;
        // The log counts are shared, so they are reset right before the read to make the last
        // check cover this reader alone.
        engine::Log::ResetCounts();
        const std::string error = c.read(path);
        const std::string& place = c.place;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test.
        EXPECT_EQ(error.rfind(path + place, 0), 0u) << error;
        EXPECT_GT(error.size(), path.size() + place.size()) << "says what is wrong: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(engine::Log::ErrorCount() + engine::Log::WarningCount(), 0) << "the caller reports it";
    }
}
