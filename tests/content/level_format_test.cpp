// Reading level files: a sound layout reads whole; every kind of damage refuses it with one message
// that names the file and the JSON path of the fault.
#include "content/level_format.h"
#include "content/prefabs.h"
#include "engine/core/log.h"
#include "engine/services/asset_path.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using nlohmann::json;

namespace {

// Handed to ReadText along with the text and expected back at the start of the error messages. The
// text itself is read by Sample through AssetPath.
constexpr const char* kFile = "assets/levels/01-first-march.json";

// Parses the file anew on each call, so a case can damage its copy without touching the next
// one's.
json Sample()
{
    std::ifstream in(engine::AssetPath("levels/01-first-march.json"));
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
}

// Nested arrays `depth` deep: [[[...]]].
json Nested(int depth)
{
    // The empty array is already depth 1, so the loop wraps it depth - 1 times: Nested(3) gives
    // [[[]]]. json::array({v}) makes sure of a wrapping array, where plain braces around one value
    // may just copy it.
    json v = json::array();
    for (int i = 1; i < depth; ++i) v = json::array({v});
    return v;
}

const Prefabs& Registry() { return Prefabs::Shared(); }

} // namespace

TEST(LevelFormat, ReadsTheSampleLayout)
{
    engine::Log::SetQuiet(true);
    LevelReadResult read = LevelFormat::ReadText(Sample().dump(), kFile, Registry());
    ASSERT_TRUE(read.ok()) << read.error;
    // Only valid after the ASSERT above: a refused layout has no level to look at.
    const LevelFile& level = *read.level;
    EXPECT_EQ(level.name, "01-first-march");
    ASSERT_EQ(level.objects.size(), 14u);
    ASSERT_EQ(level.enemyGroups.size(), 1u);
    // enemyGroups holds indices into objects, not names.
    EXPECT_EQ(level.objects[static_cast<size_t>(level.enemyGroups[0])].name, "Enemies");
    EXPECT_EQ(level.levelData->terrainSettings.ySubdivisions, 7);
    EXPECT_EQ(level.levelData->meshGridsDatas.size(), 7u);

    const PlacedObject& gate = level.objects[2];
    EXPECT_EQ(gate.prefab, "Gate");
    EXPECT_EQ(gate.params.Int("amount"), 2);
    EXPECT_EQ(gate.params.Choice("effect"), "Multiplier");
    EXPECT_FLOAT_EQ(gate.params.Float("width"), 4.0f) << "a parameter left out reads its default";
    EXPECT_EQ(gate.position, glm::vec3(0, -1, 15));

    const PlacedObject& crowd = level.objects[1];
    EXPECT_EQ(crowd.name, "Soldiers Parent");
    EXPECT_EQ(crowd.position, glm::vec3(0.0f, -0.5f, 0.0f)) << "no position: the prefab's own";
    const PlacedObject& enemy = level.objects[7];
    // The file names a parent, the reader turns the name into an index into objects; 5 is the
    // group "Enemies".
    EXPECT_EQ(enemy.parent, 5);
    EXPECT_EQ(enemy.params.Int("health"), 2);
    EXPECT_EQ(level.objects[12].scale, glm::vec3(1.5f)) << "a single number scales all three axes";
}

TEST(LevelFormat, RefusesBrokenCopiesNamingFileAndPath)
{
    using Edit = std::function<void(json&)>;
    // Writing through a JSON pointer creates a missing last key, so the same helper replaces a
    // value and adds an unknown field such as "positon". The lambda copies the value, because the
    // edit runs long after the temporary is gone.
    auto set = [](const char* pointer, const json& value) -> Edit {
        return [=](json& j) { j[json::json_pointer(pointer)] = value; };
    };
    // Parent and key come apart because erasing is done on the enclosing object. An empty parent
    // pointer means the root, which is how the case without levelData is made.
    auto erase = [](const char* parent, const char* key) -> Edit {
        return [=](json& j) { j[json::json_pointer(parent)].erase(key); };
    };
    struct Case
    {
        const char* what;
        Edit edit;
        // The place the reader must blame, which need not be the edited one: renaming object 1 is
        // reported at "/objects", because then no object at all has the needed name.
        const char* path; // expected right after "<file>: "
        const char* says;
    };
    // Each row damages one thing in an otherwise sound sample. Two numbers need explaining:
    // 4294967296 is 2^32, which would wrap to 0 if it were cut to 32 bits unchecked, and 441 is 21
    // x 21, one map value for each tile of a mesh grid with gridSize 21.
    const Case cases[] = {
        {"wrong type", set("/objects/2/params/amount", "two"), "/objects/2/params/amount",
         "expected an integer from 1 to 100, found the string \"two\""},
        {"1e30 as an integer", set("/objects/7/params/health", 1e30), "/objects/7/params/health",
         "expected an integer from 1 to 1000, found 1e+30"},
        {"integer beyond int32", set("/level/enemyCharacter", 4294967296LL), "/level/enemyCharacter",
         "found 4294967296"},
        {"negative integer", set("/objects/1/params/count", -3), "/objects/1/params/count", "from 0 to 500"},
        {"float out of range", set("/objects/4/params/spin", 90.5), "/objects/4/params/spin",
         "expected a number from -45 to 45, found 90.5"},
        {"vector of two", set("/objects/3/position", json::array({1, 2})), "/objects/3/position",
         "expected an array of three numbers"},
        {"missing object field", erase("/objects/4", "prefab"), "/objects/4/prefab", "missing"},
        {"missing level field", erase("/level", "enemyCharacter"), "/level/enemyCharacter", "missing"},
        {"missing terrain", erase("", "levelData"), "/levelData", "missing"},
        {"unknown field", set("/objects/2/positon", json::array({0, 0, 0})), "/objects/2/positon",
         "unknown field"},
        {"unknown prefab", set("/objects/4/prefab", "SpinningSaw"), "/objects/4/prefab",
         "unknown prefab \"SpinningSaw\""},
        {"prefab in the wrong case", set("/objects/4/prefab", "spinningsaws"), "/objects/4/prefab",
         "did you mean \"SpinningSaws\"?"},
        {"unknown parameter", set("/objects/2/params/amont", 3), "/objects/2/params/amont",
         "unknown parameter of \"Gate\""},
        {"unknown choice", set("/objects/2/params/effect", "Divider"), "/objects/2/params/effect",
         "one of \"Multiplier\", \"Subtractor\""},
        {"unknown tag", set("/objects/4/tag", "Spinningsaws"), "/objects/4/tag",
         "unknown tag \"Spinningsaws\"; did you mean \"SpinningSaws\"?"},
        {"interface tag on a course object", set("/objects/4/tag", "get_2x"), "/objects/4/tag",
         "unknown tag"},
        {"tag on a unit", set("/objects/3/tag", "Water"), "/objects/3/tag",
         "\"Standing Soldier\" keeps its own tag"},
        {"unknown parent", set("/objects/6/parent", "Nobody"), "/objects/6/parent",
         "no object is named \"Nobody\""},
        {"parent after child", set("/objects/3/parent", "Enemies"), "/objects/3/parent", "must come earlier"},
        {"enemy outside its group", erase("/objects/6", "parent"), "/objects/6/parent",
         "an enemy must be a direct child of a group"},
        {"prop inside an enemy group", set("/objects/13/parent", "Enemies"), "/objects/13/parent",
         "only enemies go into an enemy group"},
        {"group that is not an enemy group", set("/level/enemyParentsThatTriggerLevelComplete/0", "Castle"),
         "/level/enemyParentsThatTriggerLevelComplete/0", "is a \"Castle\", not an \"Enemy Group\""},
        {"no crowd container", set("/objects/1/name", "Crowd"), "/objects",
         "no object is named \"Soldiers Parent\""},
        {"slash in a name", set("/objects/5/name", "A/B"), "/objects/5/name", "may not contain '/'"},
        {"bad terrain record", set("/levelData/meshGridsDatas/3/map", json::array({1, 0})),
         "/levelData/meshGridsDatas/3/map", "holds 2 values, expected 441"},
        {"terrain setting of the wrong type", set("/levelData/terrainSettings/gridSize", "21"),
         "/levelData/terrainSettings/gridSize", "expected an integer from 1 to 256, found the string \"21\""},
        {"newer format", set("/format", 2), "/format", "expected 1"},
        {"layout that is not an object", [](json& j) { j = json::array(); }, "/", "expected an object"},
    };
    for (const Case& c : cases) {
        json broken = Sample();
        c.edit(broken);
        // The edited layout goes back to text first, so each case takes the same way through the
        // parser as a file.
        LevelReadResult read = LevelFormat::ReadText(broken.dump(), kFile, Registry());
        ASSERT_FALSE(read.ok()) << c.what;
        const std::string prefix = std::string(kFile) + ": " + c.path;
        // A starts-with test: the message must open with the file and the path, while the wording
        // is only searched for below.
        EXPECT_EQ(read.error.rfind(prefix, 0), 0u) << c.what << ": " << read.error;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.what << ": " << read.error;
        // --check-levels prints one line per problem, which a line break inside a message would
        // spoil.
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.what << ": one line";
    }
}

TEST(LevelFormat, PlacementRulesKeepTheGameFromTripping)
{
    // Each case adds one object to the sample.
    struct Case
    {
        const char* what;
        json object;
        const char* says;
    };
    // Names decide as much as prefabs here. The second crowd gives no name and clashes through the
    // one its prefab brings; the Enemy Group clashes by name alone, although its prefab is
    // another.
    const Case cases[] = {
        {"walker outside the crowd",
         {{"prefab", "Soldier"}},
         "a walking soldier belongs under \"Soldiers Parent\""},
        {"recruit inside the crowd",
         {{"prefab", "Standing Soldier"}, {"parent", "Soldiers Parent"}},
         "only walking soldiers go under \"Soldiers Parent\""},
        {"renamed boss",
         {{"prefab", "Boss"}, {"name", "Chief"}, {"parent", "Enemies"}},
         "the boss must keep the name \"Boss\""},
        {"second crowd", {{"prefab", "Soldiers Parent"}}, "a second object named \"Soldiers Parent\""},
        {"crowd of the wrong prefab",
         {{"prefab", "Enemy Group"}, {"name", "Soldiers Parent"}},
         "a second object named \"Soldiers Parent\""},
    };
    for (const Case& c : cases) {
        json layout = Sample();
        layout["objects"].push_back(c.object);
        LevelReadResult read = LevelFormat::ReadText(layout.dump(), kFile, Registry());
        ASSERT_FALSE(read.ok()) << c.what;
        // The sample has objects 0 to 13, so the added one is /objects/14 and must be the one
        // blamed.
        EXPECT_EQ(read.error.rfind(std::string(kFile) + ": /objects/14", 0), 0u)
            << c.what << ": " << read.error;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.what << ": " << read.error;
    }

    // Needs two additions, since the sample has no boss. Each would be fine alone; the error
    // belongs to the later one, 15, and names the earlier, 14.
    json twoBosses = Sample();
    twoBosses["objects"].push_back({{"prefab", "Boss"}, {"parent", "Enemies"}});
    twoBosses["objects"].push_back({{"prefab", "Boss"}, {"parent", "Enemies"}, {"position", {3, 0, 0}}});
    LevelReadResult read = LevelFormat::ReadText(twoBosses.dump(), kFile, Registry());
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error.find("/objects/15: a layout has one boss; the first is /objects/14"),
              std::string::npos)
        << read.error;
}

TEST(LevelFormat, RefusesTextTheParserMustNotTrust)
{
    json deep = Sample();
    // 40 is far beyond the limit, yet the expected path stops at the first level that breaks it,
    // not at the deepest.
    deep["objects"][2]["comment"] = Nested(40);
    struct Case
    {
        const char* what;
        std::string text;
        const char* prefix; // after "<file>: "
        const char* says;
    };
    // Edited as text, because 99999999999999999999 is larger than an unsigned 64-bit integer and
    // could not be set as one. dump() writes no spaces, so the 10 characters of "amount":2 are
    // found as spelled; if the sample changed, find would return npos and replace would throw.
    std::string huge = Sample().dump();
    huge.replace(huge.find("\"amount\":2"), 10, "\"amount\":99999999999999999999");
    std::string infinite = Sample().dump();
    // 1e400 is beyond the largest double, about 1.8e308. The parser gives up on the whole text, so
    // the path expected below is the root, whereas the oversized integer above still parses, as a
    // floating-point number, and is refused at its own field.
    infinite.replace(infinite.find("[0,-1,15]"), 9, "[0,-1,1e400]");
    const Case cases[] = {
        // Root object, objects, object, comment and 13 arrays in it: the 17th level is refused.
        {"nested too deep", deep.dump(),
         "/objects/2/comment/0/0/0/0/0/0/0/0/0/0/0/0/0: ", "nested more than 16 levels"},
        {"integer too big for any integer type", huge, "/objects/2/params/amount: ", "expected an integer"},
        {"number beyond a double", infinite, "/: ", "number overflow"},
        {"not JSON", "{\"format\": 1,", "/: ", "not valid JSON: "},
        {"empty file", "", "/: ", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // The text goes in as it is, with no parse and dump in between that would fail on it or
        // change it.
        LevelReadResult read = LevelFormat::ReadText(c.text, kFile, Registry());
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error.rfind(std::string(kFile) + ": " + c.prefix, 0), 0u)
            << c.what << ": " << read.error;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.what << ": " << read.error;
    }
}

TEST(LevelFormat, LevelFileNames)
{
    struct Case
    {
        const char* name;
        bool level;
    };
    // Together the rows ask for two or more digits, a hyphen and a name that is not empty and has
    // no space, with .json at the very end. Underscores and digits may appear in the name.
    for (auto [name, level] :
         {Case{"01-first-march.json", true}, Case{"12-boss_2.json", true}, Case{"103-long.json", true},
          Case{"1-short.json", false}, Case{"01-.json", false}, Case{"01first.json", false},
          Case{"01-a b.json", false}, Case{"01-a.json.bak", false}, Case{"ab-cd.json", false}})
        EXPECT_EQ(LevelFormat::IsLevelFileName(name), level) << name;
}

// A layout that passes the check must be playable: 20 000 enemies once did, at 3 frames a second.
TEST(LevelFormat, UnitsAndPropsAreLimitedToWhatCanBePlayed)
{
    engine::Log::SetQuiet(true);
    // The sample holds 13 units (10 in the starting crowd, a recruit, two enemies) and 9 props.
    struct Case
    {
        // How many of each are added to the sample. An added enemy counts as a unit and as an
        // object, an added rock as a prop and as an object.
        int enemies, rocks;
        const char* refusal; // none: read
    };
    // Pairs on both sides of each limit: 1987 + 13 = 2000 units pass and 2001 do not; 491 + 9 =
    // 500 props pass and 501 do not. The fifth row fills both limits at once and passes with 2492
    // objects. In the last, 2987 + 14 = 3001 objects also means 3000 units, and the object count
    // must be the one reported.
    const Case cases[] = {
        {1987, 0, nullptr},   {1988, 0, "/objects: places 2001 units"},
        {0, 491, nullptr},    {0, 492, "/objects: places 501 props, at most 500"},
        {1987, 491, nullptr}, {2987, 0, "/objects: holds 3001 objects, at most 3000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enemies) + " enemies, " + std::to_string(c.rocks) + " rocks");
        json level = Sample();
        // All enemies share one position, so the accepted rows also show that units on the same
        // spot are no reason to refuse.
        for (int i = 0; i < c.enemies; ++i)
            level["objects"].push_back({{"prefab", "Enemy"}, {"parent", "Enemies"}, {"position", {0, 0, 0}}});
        for (int i = 0; i < c.rocks; ++i)
            level["objects"].push_back({{"prefab", "Rock"}, {"position", {7, -1, 44}}});
        LevelReadResult read = LevelFormat::ReadText(level.dump(), kFile, Registry());
        if (!c.refusal) {
            EXPECT_TRUE(read.ok()) << read.error;
        } else {
            EXPECT_FALSE(read.ok());
            // The path is "/objects" as a whole, since no single object is to blame for a total.
            EXPECT_NE(read.error.find(std::string(kFile) + ": " + c.refusal), std::string::npos)
                << read.error;
        }
    }
}
