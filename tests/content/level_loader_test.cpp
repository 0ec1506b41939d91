// Building layouts from level files: the sample folder loads in file order into Level templates that
// clone into a live scene and complete there; refused files are left out and logged once; the check
// run reports one line per problem.
#include "content/level_loader.h"
#include "content/prefabs.h"
#include "crowd/amount_effector.h"
#include "crowd/soldier.h"
#include "enemies/enemy.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/services/asset_path.h"
#include "engine/test_support.h"
#include "flow/level.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, and json::parse in SampleJson then throws on it.
std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Owns one folder on disk for the length of a test: made by the constructor, removed with all it
// holds by the destructor, also when an ASSERT returns early.
struct TempFolder
{
    fs::path path;
    TempFolder()
    {
        // The process id keeps test processes that run side by side apart, and the object's
        // address does the same for two folders alive in one process.
        path = fs::temp_directory_path() / ("sandmarch-levels-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(path);
    }
    // remove_all deletes symbolic links themselves and does not follow them, so links placed in
    // the folder never reach files elsewhere.
    ~TempFolder() { fs::remove_all(path); }
    // The temporary stream closes at the end of the statement, so the text is on disk when Write
    // returns. Writing an existing name replaces its content, which the test of files parsed ahead
    // relies on.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
};

// Gives a test a shipped level it can change in one place, so that the one edit is the only fault.
// The tests index into "objects", so reordering that array in the sample files changes which
// object they edit.
json SampleJson(const char* file)
{
    return json::parse(ReadText(engine::AssetPath(std::string("levels/") + file)));
}

// How many level files the shipped folder holds; every one of them loads.
size_t ShippedLevelCount()
{
    size_t count = 0;
    // Counts by extension alone. A .json file in the folder that the loader refuses therefore
    // makes this number larger than the number of layouts, and the tests comparing the two fail.
    for (const auto& entry : fs::directory_iterator(engine::AssetPath("levels")))
        if (entry.path().extension() == ".json") ++count;
    return count;
}

// Returns null when no child has the name. Tests that use the result without an ASSERT first
// depend on the sample file keeping that name.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name)
{
    engine::Transform* t = parent.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

// Each test gets a new fixture object, and with it an empty template scene for its layouts. The
// prefabs are shared, and so are the log counters.
struct LoaderFixture : ::testing::Test
{
    engine::Scene templates{engine::Scene::Kind::Templates};
    const Prefabs& prefabs = Prefabs::Shared();
    LoaderFixture()
    {
        engine::Log::SetQuiet(true);
        // The counters are static and outlive a test. Starting from zero is what lets the tests
        // below compare them with absolute numbers.
        engine::Log::ResetCounts();
    }
};

using LevelLoader_Folder = LoaderFixture;

} // namespace

TEST_F(LevelLoader_Folder, LoadsTheSampleLayoutsInFileOrder)
{
    LevelFolderResult loaded = LevelLoader::LoadFolder(engine::AssetPath("levels"), prefabs, templates);
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(loaded.problems.empty()) << loaded.problems.front();
    ASSERT_EQ(loaded.layouts.size(), ShippedLevelCount());
    // The test indexes the layouts 0 to 2 below, so it has to stop here if there are fewer.
    ASSERT_GE(loaded.layouts.size(), 3u);
    EXPECT_EQ(engine::Log::ErrorCount(), 0);

    Level& first = *loaded.layouts[0];
    EXPECT_EQ(first.gameObject().name, "01-first-march");
    EXPECT_FALSE(first.gameObject().activeInHierarchy()) << "a template, outside the live scene";
    ASSERT_TRUE(first.levelData);
    EXPECT_EQ(first.levelData->meshGridsDatas.size(), 7u);
    engine::GameObject* crowd = Child(first.gameObject(), "Soldiers Parent");
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->transform().childCount(), 10) << "the starting crowd of the count parameter";
    engine::GameObject* gate = Child(first.gameObject(), "Gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->transform().localPosition(), glm::vec3(0, -1, 15));
    EXPECT_EQ(gate->GetComponent<AmountEffector>()->amount, 2);
    // The level completes by its enemy groups, so the path in the file must have become a
    // reference to the built "Enemies" object. Comparing addresses proves that, where comparing
    // names would not.
    ASSERT_EQ(first.enemyParentsThatTriggerLevelComplete.size(), 1u);
    EXPECT_EQ(first.enemyParentsThatTriggerLevelComplete[0].get(),
              &Child(first.gameObject(), "Enemies")->transform());
    EXPECT_EQ(first.CheckBoss(), nullptr);

    Level& second = *loaded.layouts[1];
    EXPECT_EQ(second.gameObject().name, "02-pick-a-gate");
    auto* subtractor = Child(second.gameObject(), "Gate -3")->GetComponent<AmountEffector>();
    EXPECT_EQ(subtractor->effect, AmountEffector::Effect::Subtractor);
    EXPECT_EQ(subtractor->amount, 3);
    EXPECT_EQ(second.CheckBoss(), nullptr);

    Level& third = *loaded.layouts[2];
    EXPECT_EQ(third.gameObject().name, "03-first-boss");
    ASSERT_EQ(third.enemyParentsThatTriggerLevelComplete.size(), 2u);
    // The boss is reached in two ways, by CheckBoss and by the level's own boss reference. Both
    // must give the same object, and levels without a boss must give null, as checked for the
    // first two.
    engine::Transform* boss = third.CheckBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->gameObject().GetComponent<Enemy>()->health, 20);
    EXPECT_TRUE(boss->gameObject().GetComponent<Enemy>()->isBoss);
    EXPECT_EQ(third.boss.get(), boss) << "level.boss names the same object";
}

TEST_F(LevelLoader_Folder, RefusedFilesAreLeftOutAndLoggedOnce)
{
    TempFolder folder;
    json good = SampleJson("01-first-march.json");
    json badParam = good;
    // 1e30 is well-formed JSON, so the parser accepts it and the refusal has to come from checking
    // the parameter's value.
    badParam["objects"][2]["params"]["amount"] = 1e30;
    json badTerrain = good;
    // A grid map with a single value is valid JSON of the right type but the wrong length, so this
    // fault lies in the terrain data and not among the objects.
    badTerrain["levelData"]["meshGridsDatas"][0]["map"] = json::array({1});
    folder.Write("01-good.json", good.dump());
    folder.Write("02-bad-param.json", badParam.dump());
    folder.Write("03-bad-terrain.json", badTerrain.dump());
    folder.Write("04-also-good.json", good.dump());
    // Ends in .json but has no leading number, so it is reported by name. README.txt has another
    // extension and adds no problem, which is why three are expected below and not four.
    folder.Write("notes.json", "{}");
    folder.Write("README.txt", "not a layout");

    LevelFolderResult loaded = LevelLoader::LoadFolder(folder.path.string(), prefabs, templates);
    ASSERT_EQ(loaded.layouts.size(), 2u);
    EXPECT_EQ(loaded.layouts[0]->gameObject().name, "01-good");
    EXPECT_EQ(loaded.layouts[1]->gameObject().name, "04-also-good");
    // The stray name comes first because it is found while the folder is listed. The refused
    // layouts follow in file order, each with the JSON path of its fault.
    ASSERT_EQ(loaded.problems.size(), 3u);
    EXPECT_NE(loaded.problems[0].find("notes.json: not a level file name"), std::string::npos)
        << loaded.problems[0];
    EXPECT_NE(loaded.problems[1].find("02-bad-param.json: /objects/2/params/amount:"), std::string::npos)
        << loaded.problems[1];
    EXPECT_NE(loaded.problems[2].find("03-bad-terrain.json: /levelData/meshGridsDatas/0/map: holds 1 values"),
              std::string::npos)
        << loaded.problems[2];
    // One error per refused layout, whichever reader found the fault; a warning for the stray file.
    EXPECT_EQ(engine::Log::ErrorCount(), 2);
    EXPECT_EQ(engine::Log::WarningCount(), 1);
}

// A start reads and parses the level files on a worker thread while its window opens: what was
// parsed ahead is taken by path, files it did not see are read then, and a refusal reads the same
// whichever did the reading.
TEST_F(LevelLoader_Folder, FilesParsedAheadAreTakenByPath)
{
    TempFolder folder;
    const std::string good = SampleJson("01-first-march.json").dump();
    folder.Write("01-ahead.json", good);
    folder.Write("02-broken.json", "{ not json");
    std::vector<std::string> problems;
    std::vector<ParsedLevelFile> parsed;
    // Parsing does not stop at the broken file: it yields an entry too, so the list holds 01-ahead
    // at index 0 and 02-broken at index 1.
    for (const std::string& path : LevelLoader::ListLevelFiles(folder.path.string(), problems))
        parsed.push_back(LevelFormat::Parse(path));
    ASSERT_EQ(parsed.size(), 2u);
    // Reads the broken file directly to get the wording of its refusal. The folder load, which
    // takes the copy parsed ahead, must report exactly the same text.
    const std::string refusedNow = LevelFormat::ReadFile(parsed[1].path, prefabs).error;
    // A valid level filed under a path the folder does not hold. It must produce no layout, which
    // shows that entries are matched by path and not simply loaded in turn.
    ParsedLevelFile stale = LevelFormat::Parse(parsed[0].path);
    stale.path = (folder.path / "09-gone.json").string();
    parsed.push_back(stale);
    // Spoiled after it was parsed: the parsed copy is the one used.
    folder.Write("01-ahead.json", "[]");
    // Written after the listing, so it has no parsed entry and can only load if the loader reads
    // it from disk.
    folder.Write("03-later.json", good);

    LevelFolderResult loaded = LevelLoader::LoadFolder(folder.path.string(), prefabs, templates, 0, parsed);
    ASSERT_EQ(loaded.layouts.size(), 2u);
    EXPECT_EQ(loaded.layouts[0]->gameObject().name, "01-ahead");
    EXPECT_EQ(loaded.layouts[1]->gameObject().name, "03-later");
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_EQ(loaded.problems[0], refusedNow);
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
}

// A tag given in the level file must reach the whole prefab instance. The object keeps its name,
// so it is still found as "SpinningSaws" after its tag has changed.
TEST_F(LevelLoader_Folder, TagOverrideRetagsEveryPartOfThePrefab)
{
    TempFolder folder;
    json layout = SampleJson("01-first-march.json");
    layout["objects"][4]["tag"] = "PatrolSaw";
    folder.Write("01-retagged.json", layout.dump());
    LevelLoadResult loaded =
        LevelLoader::LoadFile((folder.path / "01-retagged.json").string(), prefabs, templates);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    engine::GameObject* saws = Child(loaded.level->gameObject(), "SpinningSaws");
    ASSERT_NE(saws, nullptr);
    int parts = 0;
    // A std::function, because the lambda calls itself through the captured variable to walk down
    // the children.
    std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& go) {
        if (go.tag == "PatrolSaw") ++parts;
        EXPECT_NE(go.tag, "SpinningSaws") << go.name;
        for (engine::Transform* c : go.transform().children()) visit(c->gameObject());
    };
    visit(*saws);
    // More than two means the root and at least two parts below it, so an override that reached
    // the root alone would fail.
    EXPECT_GT(parts, 2);
}

TEST_F(LevelLoader_Folder, MissingOrEmptyFolderIsAProblem)
{
    TempFolder empty;
    // Runs the same checks on a folder that exists but is empty and on a path that does not exist.
    for (const std::string& folder : {empty.path.string(), (empty.path / "nowhere").string()}) {
        LevelFolderResult loaded = LevelLoader::LoadFolder(folder, prefabs, templates);
        EXPECT_TRUE(loaded.layouts.empty());
        ASSERT_EQ(loaded.problems.size(), 1u);
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the folder's path.
        EXPECT_EQ(loaded.problems[0].rfind(folder + ": ", 0), 0u) << loaded.problems[0];
    }
    EXPECT_EQ(engine::Log::ErrorCount(), 2) << "no playable layout, once per folder";
}

// Entries that cannot be level files are each named once, so none goes missing from play unnoticed;
// a file given where the folder belongs is called what it is.
TEST_F(LevelLoader_Folder, OddEntriesAreEachReportedAndAFileIsNotAFolder)
{
    TempFolder dir;
    std::ifstream sample(engine::AssetPath("levels/01-first-march.json"));
    std::stringstream text;
    text << sample.rdbuf();
    dir.Write("01-good.json", text.str());
    // Opening a FIFO for reading blocks until something opens it for writing. The loader has to
    // look at the entry's type before opening it, or this test hangs instead of failing.
    ASSERT_EQ(::mkfifo((dir.path / "02-fifo.json").c_str(), 0600), 0);
    fs::create_directory(dir.path / "03-folder.json");
    // gone.json is never created, so the link has no target. The link on the next line leads to a
    // regular file and counts as a level.
    fs::create_symlink(dir.path / "gone.json", dir.path / "04-dangling.json");
    fs::create_symlink(dir.path / "01-good.json", dir.path / "05-link.json");

    const int warningsBefore = engine::Log::WarningCount();
    LevelFolderResult loaded = LevelLoader::LoadFolder(dir.path.string(), prefabs, templates);
    EXPECT_EQ(loaded.layouts.size(), 2u) << "the good file and the link to it";
    std::vector<std::string> expected = {(dir.path / "02-fifo.json").string() + ": a FIFO, not a level file",
                                         (dir.path / "03-folder.json").string() +
                                             ": a folder, not a level file",
                                         (dir.path / "04-dangling.json").string() + ": a link to nothing"};
    ASSERT_EQ(loaded.problems.size(), expected.size());
    // Looks for each message anywhere in the list, so the order in which these entries are
    // reported is left open.
    for (const std::string& e : expected)
        EXPECT_TRUE(std::any_of(loaded.problems.begin(), loaded.problems.end(), [&](const std::string& p) {
            return p.rfind(e, 0) == 0;
        })) << e;
    EXPECT_EQ(engine::Log::WarningCount() - warningsBefore, 3);

    std::vector<std::string> problems;
    LevelLoader::ListLevelFiles((dir.path / "01-good.json").string(), problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], (dir.path / "01-good.json").string() + ": is a file, not a folder of levels");
}

TEST(LevelLoader_Play, ClonedLayoutCompletesWhenItsGroupsEmpty)
{
    engine::Log::SetQuiet(true);
    enginetest::SceneFixture f;
    engine::Physics::ResetSettings();
    // Declared after the scene fixture, so it is destroyed before the scene it refers to.
    engine::PhysicsWorld world(f.scene);
    engine::Scene templates(engine::Scene::Kind::Templates);
    LevelFolderResult loaded =
        LevelLoader::LoadFolder(engine::AssetPath("levels"), Prefabs::Shared(), templates);
    ASSERT_GE(loaded.layouts.size(), 3u);

    // The first boss level: a group of guards and the boss's group.
    int completions = 0;
    engine::Subscription s = Level::onLevelComplete.Subscribe([&] { ++completions; });
    engine::GameObject& clone = f.scene.Instantiate(loaded.layouts[2]->gameObject());
    Level& level = *clone.GetComponent<Level>();
    ASSERT_EQ(level.enemyParentsThatTriggerLevelComplete.size(), 2u);
    for (const auto& group : level.enemyParentsThatTriggerLevelComplete) {
        ASSERT_TRUE(group);
        EXPECT_TRUE(group->IsChildOf(clone.transform())) << "the clone's groups, not the template's";
    }
    // Clears what loading may have logged, so the check below covers only the clone's thirty
    // frames of play.
    engine::Log::ResetCounts();
    f.Frames(30);
    EXPECT_EQ(engine::Log::ErrorCount(), 0);
    EXPECT_EQ(completions, 0);
    EXPECT_NE(level.CheckBoss(), nullptr);

    // Outside a frame a destruction is immediate and leaves the group at once: walk a copy.
    for (const auto& group : level.enemyParentsThatTriggerLevelComplete) {
        const std::vector<engine::Transform*> enemies(group->children().begin(), group->children().end());
        for (engine::Transform* enemy : enemies) f.scene.Destroy(&enemy->gameObject());
    }
    // Several frames run after the groups are empty, so a level that announced its completion
    // again on a later frame would give more than 1.
    f.Frames(3);
    EXPECT_EQ(completions, 1);
    f.scene.Clear();
}

TEST_F(LevelLoader_Folder, CheckReportsOneLinePerProblemOrASummary)
{
    std::ostringstream fine;
    EXPECT_EQ(LevelLoader::CheckFolder(engine::AssetPath("levels"), fine), 0);
    EXPECT_EQ(fine.str(), std::to_string(ShippedLevelCount()) + " levels in " + engine::AssetPath("levels") +
                              ": all fine\n");

    TempFolder folder;
    json good = SampleJson("02-pick-a-gate.json");
    json bad = good;
    // No prefab has this name. The edit is at index 6, which the expected message repeats as
    // /objects/6/prefab.
    bad["objects"][6]["prefab"] = "SwingingMace";
    folder.Write("01-good.json", good.dump());
    folder.Write("02-bad.json", bad.dump());
    folder.Write("3-misnamed.json", good.dump());
    std::ostringstream out;
    // The result is 1 although two problems are printed, so callers must not read it as the number
    // of problems.
    EXPECT_EQ(LevelLoader::CheckFolder(folder.path.string(), out), 1);
    std::string text = out.str();
    // One line for each problem: the good file prints nothing, and the summary is left out as soon
    // as there is a problem.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_NE(text.find((folder.path / "3-misnamed.json").string() + ": not a level file name"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find((folder.path / "02-bad.json").string() + ": /objects/6/prefab: unknown prefab"),
              std::string::npos)
        << text;
}
