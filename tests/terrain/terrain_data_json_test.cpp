/*
 * Feeds small JSON layouts to the terrain reader and writer and checks both what is accepted and
 * how a refusal is worded. Each accepted or spoiled layout starts from the same tiny sound one,
 * which a test alters before reading it, either as parsed JSON or as text. A refusal comes back as
 * an error string inside the read result, while the error log must stay untouched, so the log
 * counters are cleared before each read that is checked against them. Messages must begin with the
 * file name and then point to the offending place with a slash-separated path.
 */
#include "terrain/terrain_data_json.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

using nlohmann::json;

namespace {

// Used purely as a label: the layouts are built in memory, and each refusal message has to start
// with this text.
constexpr const char* kFile = "levels/level_07.json";

// A sound 2 x 1 layout of 3-tile mesh grids: record 0 carved, record 1 untouched (no arrays).
json Sound()
{
    // Built anew on each call, so a test can damage its copy without affecting the next case.
    // Arrays hold gridSize squared values, here 3 * 3 = 9, in flat order. The percent arrays mix
    // whole numbers with fractions, so the reader has to take both as floats.
    return json{
        {"terrainSettings",
         {{"xSubdivisions", 2}, {"ySubdivisions", 1}, {"gridSize", 3}, {"gridScale", 0.5}}},
        {"meshGridsDatas", json::array({{{"map", {1, 1, 0, 1, 0, 0, 1, 1, 1}},
                                         {"xPercents", {0, 0.25, 0.5, 0, 1, 0, 0, 0, 0}},
                                         {"yPercents", {0, 0, 0.75, 0, 0, 0, 0, 0, 0}},
                                         {"metaPercents", {0.1, 0.2, 1.5, 0.3, 1.2, 2.5, 0, 0, 0.01}}},
                                        json::object()})}};
}

// Put one at the start of a test or loop turn, before the read whose logging is to be counted.
struct ScopedQuietLog
{
    ScopedQuietLog()
    {
        engine::Log::SetQuiet(true);
        // Without this, errors counted in an earlier test or loop turn would show up in the later
        // ErrorCount() checks.
        engine::Log::ResetCounts();
    }
};

} // namespace

// Goes from JSON to data, to JSON, to text and back to data, checking the values at each end.
TEST(TerrainDataJson, ReadsTheStoredFormAndWritesItBack)
{
    ScopedQuietLog quiet;
    TerrainDataReadResult read = TerrainDataJson::Read(Sound(), kFile);
    ASSERT_TRUE(read.ok()) << read.error;
    // Refers into `read`, so `read` has to stay alive for as long as `data` is used.
    const TerrainGeneratorData& data = *read.data;
    EXPECT_EQ(data.terrainSettings.xSubdivisions, 2);
    EXPECT_EQ(data.terrainSettings.gridSize, 3);
    EXPECT_EQ(data.terrainSettings.gridScale, 0.5f);
    ASSERT_EQ(data.meshGridsDatas.size(), 2u);
    // The arrays are held by pointer and are null when a record leaves them out, so the test
    // dereferences only those that record 0 supplies.
    EXPECT_EQ(*data.meshGridsDatas[0].map, (std::vector<int32_t>{1, 1, 0, 1, 0, 0, 1, 1, 1}));
    EXPECT_EQ((*data.meshGridsDatas[0].metaPercents)[8], 0.01f);
    EXPECT_FALSE(data.meshGridsDatas[1].HasMap()) << "a record without arrays is untouched sand";

    // Written and read again, through text, every value comes back exactly.
    json written = TerrainDataJson::Write(data);
    // The untouched record must stay untouched in storage: writing a full map of ones instead
    // would turn "no arrays" into a stored map.
    EXPECT_FALSE(written["meshGridsDatas"][1].contains("map"));
    TerrainDataReadResult again = TerrainDataJson::ReadText(written.dump(), kFile);
    ASSERT_TRUE(again.ok()) << again.error;
    // Compared with the first written form and not with Sound(), because values such as 0.1 have
    // been narrowed to float and need not equal the original double.
    EXPECT_EQ(TerrainDataJson::Write(*again.data), written);
    // Dereferenced on both sides: the pointers would compare identity, and the two reads are
    // separate.
    EXPECT_EQ(*again.data->meshGridsDatas[0].xPercents, *data.meshGridsDatas[0].xPercents);
    EXPECT_EQ(engine::Log::ErrorCount(), 0);
}

// Each case breaks one thing in an otherwise sound layout, so the message can only be about that
// one thing.
TEST(TerrainDataJson, RefusesALayoutWithOneMessageNamingFileMeshGridAndPath)
{
    struct Case
    {
        const char* what;
        // Changes the sound layout in place; it may also replace the whole value, as the last case
        // does.
        std::function<void(json&)> spoil;
        std::vector<std::string> expected; // pieces of the message besides the file name
    };
    // Paths count from zero: erasing one entry of record 0's map leaves 8 of 9 values and is
    // reported at /meshGridsDatas/0/map, while a bad fifth value is reported at map/4.
    const Case cases[] = {
        {"too few records",
         [](json& j) { j["meshGridsDatas"].erase(1); },
         {": /meshGridsDatas: holds 1 records", "needs 2"}},
        {"records not an array",
         [](json& j) { j["meshGridsDatas"] = 3; },
         {": /meshGridsDatas: expected an array, found 3"}},
        {"record not an object",
         [](json& j) { j["meshGridsDatas"][1] = "sand"; },
         {": /meshGridsDatas/1: expected an object, found the string \"sand\""}},
        {"short map",
         [](json& j) { j["meshGridsDatas"][0]["map"].erase(0); },
         {": /meshGridsDatas/0/map: holds 8 values, expected 9"}},
        {"long field in the second record",
         [](json& j) { j["meshGridsDatas"][1]["metaPercents"] = json(std::vector<float>(10, 0.0f)); },
         {": /meshGridsDatas/1/metaPercents: holds 10 values, expected 9"}},
        {"map value 2",
         [](json& j) { j["meshGridsDatas"][0]["map"][4] = 2; },
         {": /meshGridsDatas/0/map/4: expected 0 (dug) or 1 (sand), found 2"}},
        {"map value -1", [](json& j) { j["meshGridsDatas"][0]["map"][0] = -1; }, {"/map/0: ", "found -1"}},
        {"map value huge",
         [](json& j) { j["meshGridsDatas"][0]["map"][1] = 18446744073709551615ull; },
         {"/map/1: "}},
        {"map value fractional",
         [](json& j) { j["meshGridsDatas"][0]["map"][2] = 0.5; },
         {"/map/2: ", "found 0.5"}},
        {"map value 1e30", [](json& j) { j["meshGridsDatas"][0]["map"][3] = 1e30; }, {"/map/3: "}},
        {"percent a string",
         [](json& j) { j["meshGridsDatas"][0]["xPercents"][5] = "half"; },
         {": /meshGridsDatas/0/xPercents/5: expected a number", "found the string \"half\""}},
        {"field beyond float",
         [](json& j) { j["meshGridsDatas"][0]["metaPercents"][6] = 1e300; },
         {"/metaPercents/6: ", "float"}},
        {"percents an object",
         [](json& j) { j["meshGridsDatas"][0]["yPercents"] = json::object(); },
         {"/yPercents: ", "found an object"}},
        {"no settings", [](json& j) { j.erase("terrainSettings"); }, {": /terrainSettings: missing"}},
        {"grid size zero",
         [](json& j) { j["terrainSettings"]["gridSize"] = 0; },
         {": /terrainSettings/gridSize: expected an integer from 1 to 256, found 0"}},
        {"grid size absurd",
         [](json& j) { j["terrainSettings"]["gridSize"] = 100000; },
         {"/gridSize: ", "100000"}},
        {"grid size fractional",
         [](json& j) { j["terrainSettings"]["gridSize"] = 21.5; },
         {"/gridSize: ", "integer"}},
        {"columns negative",
         [](json& j) { j["terrainSettings"]["xSubdivisions"] = -3; },
         {"/xSubdivisions: ", "-3"}},
        {"rows missing",
         [](json& j) { j["terrainSettings"].erase("ySubdivisions"); },
         {"/ySubdivisions: missing"}},
        {"scale negative",
         [](json& j) { j["terrainSettings"]["gridScale"] = -0.5; },
         {"/gridScale: expected a number above 0"}},
        {"scale a string",
         [](json& j) { j["terrainSettings"]["gridScale"] = "0.5"; },
         {"/gridScale: ", "a number"}},
        {"layout too big",
         [](json& j) {
             // Each count passes its own check, but 1000 * 1000 mesh grids of 3 * 3 tiles make
             // 9,000,000 tiles, so the message names the settings as a whole. Two records are also
             // far too few for this layout, which means the settings have to be judged before the
             // record count.
             j["terrainSettings"]["xSubdivisions"] = 1000;
             j["terrainSettings"]["ySubdivisions"] = 1000;
         },
         {": /terrainSettings: is unusable", "tiles"}},
        {"not an object", [](json& j) { j = json::array(); }, {": /: expected an object, found an array"}},
    };
    for (const Case& c : cases) {
        ScopedQuietLog quiet;
        json j = Sound();
        c.spoil(j);
        TerrainDataReadResult read = TerrainDataJson::Read(j, kFile);
        EXPECT_FALSE(read.ok()) << c.what;
        // A reverse search limited to position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(read.error.rfind(kFile, 0), 0u) << c.what << ": " << read.error;
        for (const std::string& piece : c.expected)
            EXPECT_NE(read.error.find(piece), std::string::npos)
                << c.what << ": '" << piece << "' in " << read.error;
        // The reader hands the message back and logs nothing; if it logged as well, a caller that
        // reports the error would show it twice.
        EXPECT_EQ(engine::Log::ErrorCount(), 0) << c.what << ": the caller reports the message, once";
    }
}

// Covers what goes wrong before there is a layout to check: text that does not parse, and nesting
// past the limit.
TEST(TerrainDataJson, RefusesTextThatIsNotJsonOrNestedTooDeeply)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::string expected;
    };
    // The 65th array inside each other is refused at its own place: 64 "/0" steps in.
    std::string sixtyFifth;
    for (int i = 0; i < 64; ++i) sixtyFifth += "/0";
    // The deep text closes all of its 1000 brackets, so it is well-formed and only its depth can
    // be refused. The truncated text stops after 40 characters, inside an object that is still
    // open.
    const Case cases[] = {
        {"truncated", Sound().dump().substr(0, 40), ": /: not valid JSON"},
        {"empty", "", ": /: not valid JSON"},
        {"deep", std::string(1000, '[') + std::string(1000, ']'),
         ": " + sixtyFifth + ": nested more than 64 levels deep"},
    };
    for (const Case& c : cases) {
        ScopedQuietLog quiet;
        TerrainDataReadResult read = TerrainDataJson::ReadText(c.text, kFile);
        EXPECT_FALSE(read.ok()) << c.what;
        EXPECT_NE(read.error.find(c.expected), std::string::npos) << c.what << ": " << read.error;
        EXPECT_EQ(read.error.rfind(kFile, 0), 0u) << c.what;
        EXPECT_EQ(engine::Log::ErrorCount(), 0) << c.what;
    }
}

// An absent array and a null one mean the same, and surplus records do not make a layout unusable.
TEST(TerrainDataJson, AcceptsRecordsThatLeaveOutArraysOrAreBeyondTheLayout)
{
    ScopedQuietLog quiet;
    json j = Sound();
    j["meshGridsDatas"][0].erase("yPercents");
    j["meshGridsDatas"][1]["map"] = nullptr;
    j["meshGridsDatas"].push_back(json::object()); // a third record for a 2 x 1 layout: kept, unused
    // The third argument is the path of this layout inside a larger document; it is put in front
    // of the paths in messages, as the check at the end shows.
    TerrainDataReadResult read = TerrainDataJson::Read(j, kFile, "/levels/3/levelData");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.data->meshGridsDatas.size(), 3u);
    EXPECT_TRUE(read.data->meshGridsDatas[0].HasMap());
    EXPECT_EQ(read.data->meshGridsDatas[0].yPercents, nullptr);
    EXPECT_FALSE(read.data->meshGridsDatas[1].HasMap());

    // A surplus record may be unused, but its arrays still have to fit: one value where 3 * 3 = 9
    // are needed refuses the entire layout.
    j["meshGridsDatas"][2]["map"] = {1};
    TerrainDataReadResult bad = TerrainDataJson::Read(j, kFile, "/levels/3/levelData");
    // Compares the full message, so a change of wording, prefix or path order fails here and not
    // just a missing piece.
    EXPECT_EQ(bad.error,
              std::string(kFile) +
                  ": /levels/3/levelData/meshGridsDatas/2/map: holds 1 values, expected 9 (gridSize squared)")
        << bad.error;
}
