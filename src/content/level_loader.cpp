/*
 * Finds the level files of a folder, has LevelFormat check them, and builds each accepted layout
 * as a tree of game objects in a scene of templates. Shared() does this once for the folder in
 * play and keeps the result; PrepareInBackground() can read and parse the files ahead on a worker
 * thread, leaving checks and building to Shared(). SetFolder therefore comes first, then the
 * preparation, then Shared(). A refused layout is reported and skipped, and the others still load.
 */
#include "content/level_loader.h"

#include "content/character_library.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/file_reader.h"
#include "engine/services/asset_path.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Empty stands for the default folder.
std::string& FolderSetting()
{
    static std::string folder;
    return folder;
}

// Adds a slash where one is needed: "levels" and "03-gates.json" give "levels/03-gates.json". The
// result is also the path that gets opened, and the key by which LoadFolder finds a file parsed
// ahead.
std::string Display(const std::string& folder, const std::string& file)
{
    return folder.empty() || folder.ends_with('/') ? folder + file : folder + "/" + file;
}

// A tag override replaces the prefab's tag on every part that carries it, so a trap's moving blades
// change along with its root.
void Retag(engine::GameObject& root, const std::string& from, const std::string& to)
{
    // A part with a different tag keeps it, but its children are still visited. std::function lets
    // the lambda call itself.
    std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& go) {
        if (go.tag == from) go.tag = to;
        for (engine::Transform* child : go.transform().children()) visit(child->gameObject());
    };
    visit(root);
}

} // namespace

std::string LevelLoader::DefaultFolder() { return engine::AssetPath("levels"); }

const std::string& LevelLoader::Folder()
{
    // Worked out anew on each call, so a reference kept by a caller changes with the next call
    // after SetFolder; copy the string to hold on to it.
    static std::string resolved;
    resolved = FolderSetting().empty() ? DefaultFolder() : FolderSetting();
    return resolved;
}

// Comes too late for Shared() once that has run, because its result is kept.
void LevelLoader::SetFolder(std::string folder) { FolderSetting() = std::move(folder); }

bool LevelLoader::PlaysShippedFolder()
{
    if (FolderSetting().empty()) return true;
    std::error_code ec;
    // Compares the folders themselves and not their spelling, so a relative path or a link to the
    // default folder counts as the same. A folder that cannot be examined gives false.
    return fs::equivalent(FolderSetting(), DefaultFolder(), ec) && !ec;
}

std::vector<std::string> LevelLoader::ListLevelFiles(const std::string& folder,
                                                     std::vector<std::string>& problems)
{
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        const std::string found = engine::DescribeFileType(folder);
        problems.push_back(folder + (found == "nothing" ? ": no such folder of levels"
                                                        : ": is " + found + ", not a folder of levels"));
        return {};
    }
    // The error_code forms are used so that a failing listing does not throw; the loop stops, the
    // names found so far are kept, and the failure is reported below.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Separate from ec, so trouble with one entry does not end the whole listing.
        std::error_code fileEc;
        std::string name = it->path().filename().string();
        if (!it->is_regular_file(fileEc)) {
            // Said once each, so a level file that is really a folder or a broken link is not
            // silently missing from play.
            const std::string found = engine::DescribeFileType(it->path().string());
            problems.push_back(Display(folder, name) + ": " +
                               (found == "nothing" ? "a link to nothing" : found) +
                               ", not a level file; not played");
            continue;
        }
        if (!name.ends_with(".json")) continue;
        if (LevelFormat::IsLevelFileName(name))
            names.push_back(name);
        else
            problems.push_back(
                Display(folder, name) +
                ": not a level file name (NN-name.json: two digits or more, a dash, a name); not played");
    }
    if (ec) problems.push_back(folder + ": cannot be listed: " + ec.message());
    // A directory comes in no particular order, and this order becomes the order of the layouts.
    // It compares characters, not numbers: "100-a.json" sorts before "20-b.json".
    std::sort(names.begin(), names.end());
    if (names.empty() && !ec) problems.push_back(folder + ": holds no level file (NN-name.json)");
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(Display(folder, name));
    return paths;
}

// Expects a file that LevelFormat accepted: the indices are used without a range check, and a
// parent must stand earlier in the list than its children.
Level& LevelLoader::Build(const LevelFile& file, const Prefabs& prefabs, engine::Scene& templates)
{
    engine::GameObject& root = templates.CreateGameObject(file.name);
    Level& level = root.AddComponent<Level>();
    level.levelData = file.levelData;
    level.enemyCharacter = file.enemyCharacter;

    std::vector<engine::GameObject*> placed;
    placed.reserve(file.objects.size());
    for (const PlacedObject& o : file.objects) {
        engine::Transform* parent =
            o.parent >= 0 ? &placed[static_cast<size_t>(o.parent)]->transform() : &root.transform();
        engine::GameObject* go = prefabs.Place(o.prefab, templates, parent, o.params);
        // The reader only lets registered prefabs through; keep the indices right all the same.
        if (!go) go = &templates.CreateGameObject(o.name, parent);
        go->name = o.name;
        // The old tag is copied into a string first: Retag overwrites the root's tag before it
        // visits the children, and a reference to that tag would change along with it.
        if (o.tag) Retag(*go, std::string(go->tag), *o.tag);
        engine::Transform& t = go->transform();
        // Set after Place, so the file's pose replaces the one the prefab came with.
        t.SetLocalPosition(o.position);
        t.SetLocalEulerAngles(o.rotation);
        t.SetLocalScale(o.scale);
        placed.push_back(go);
    }
    for (int g : file.enemyGroups)
        level.enemyParentsThatTriggerLevelComplete.push_back(&placed[static_cast<size_t>(g)]->transform());
    if (file.boss >= 0) level.boss = &placed[static_cast<size_t>(file.boss)]->transform();
    return level;
}

namespace {

LevelLoadResult LoadParsed(const ParsedLevelFile& parsed, const Prefabs& prefabs, engine::Scene& templates,
                           int enemyCharacters)
{
    LevelReadResult read = LevelFormat::Read(parsed, prefabs, enemyCharacters);
    if (!read.ok()) {
        engine::Log::Error(LevelLoader::kLogChannel, read.error + "; the layout is refused");
        return {{}, read.error};
    }
    return {&LevelLoader::Build(*read.level, prefabs, templates), {}};
}

// The level files being read ahead for Shared(). Never deleted: a run that ends before the worker
// is done must not wait for it at its exit.
struct PreparedFolder
{
    // The folder as it was when reading began; Shared() drops the files if the setting has changed
    // since.
    std::string folder;
    std::future<std::vector<ParsedLevelFile>> files;
};

PreparedFolder*& ThePreparedFolder()
{
    static PreparedFolder* prepared = nullptr;
    return prepared;
}

} // namespace

LevelLoadResult LevelLoader::LoadFile(const std::string& path, const Prefabs& prefabs,
                                      engine::Scene& templates, int enemyCharacters)
{
    return LoadParsed(LevelFormat::Parse(path), prefabs, templates, enemyCharacters);
}

void LevelLoader::PrepareInBackground()
{
    // A second call does nothing, even if the folder has changed in between.
    if (ThePreparedFolder()) return;
    auto prepared = std::make_unique<PreparedFolder>();
    prepared->folder = Folder();
    try {
        // The worker gets its own copy of the folder name and touches neither the setting nor a
        // scene.
        prepared->files = std::async(std::launch::async, [folder = prepared->folder] {
            // The listing's problems are said by LoadFolder, which lists the folder again.
            std::vector<std::string> problems;
            std::vector<ParsedLevelFile> files;
            for (const std::string& path : ListLevelFiles(folder, problems))
                files.push_back(LevelFormat::Parse(path));
            return files;
        });
    } catch (const std::system_error&) {
        return; // no thread to spare: Shared() reads the files itself
    }
    // Published only after the thread has started; on the early return above, the unique_ptr frees
    // the struct and the pointer stays null.
    ThePreparedFolder() = prepared.release();
}

LevelFolderResult LevelLoader::LoadFolder(const std::string& folder, const Prefabs& prefabs,
                                          engine::Scene& templates, int enemyCharacters,
                                          std::vector<ParsedLevelFile> parsed)
{
    LevelFolderResult result;
    result.folder = folder;
    std::vector<std::string> listing;
    std::vector<std::string> files = ListLevelFiles(folder, listing);
    for (const std::string& problem : listing) {
        engine::Log::Warning(kLogChannel, problem);
        result.problems.push_back(problem);
    }
    for (const std::string& path : files) {
        // Matched by path, so `parsed` may be empty or incomplete; a file that is not in it is
        // read now.
        auto ahead = std::find_if(parsed.begin(), parsed.end(),
                                  [&](const ParsedLevelFile& p) { return p.path == path; });
        LevelLoadResult loaded = ahead != parsed.end()
                                     ? LoadParsed(*ahead, prefabs, templates, enemyCharacters)
                                     : LoadFile(path, prefabs, templates, enemyCharacters);
        if (loaded.ok()) {
            // layouts and files grow together, so entry i of one belongs to entry i of the other.
            result.layouts.push_back(loaded.level);
            result.files.push_back(path);
        } else {
            // Recorded without logging, because LoadParsed has already logged it.
            result.problems.push_back(loaded.error);
        }
    }
    if (result.layouts.empty())
        engine::Log::Error(kLogChannel,
                           "no playable layout in " + folder + "; the game has no level to spawn");
    else
        engine::Log::Info(kLogChannel, std::to_string(result.layouts.size()) + " layouts from " + folder);
    return result;
}

const LevelFolderResult& LevelLoader::Shared()
{
    // The static runs the lambda on the first call alone; later calls return the same result.
    static const LevelFolderResult shared = [] {
        Prefabs& prefabs = Prefabs::Shared();
        const std::string& folder = Folder();
        std::vector<ParsedLevelFile> parsed;
        if (PreparedFolder* prepared = ThePreparedFolder(); prepared && prepared->files.valid()) {
            // Waits for the worker if it is still reading, and passes on an exception it ended
            // with.
            std::vector<ParsedLevelFile> files = prepared->files.get();
            if (prepared->folder == folder) parsed = std::move(files);
        }
        return LoadFolder(folder, prefabs, prefabs.templates(), CharacterLibrary::Shared().enemyCount(),
                          std::move(parsed));
    }();
    return shared;
}

// Prints what it finds and returns 0 if nothing is wrong, otherwise 1. Listing problems count too,
// so a misnamed .json file or an empty folder fails the check. A negative enemyCharacters asks the
// character library for the count.
int LevelLoader::CheckFolder(const std::string& folder, std::ostream& out, int enemyCharacters)
{
    if (enemyCharacters < 0) enemyCharacters = CharacterLibrary::Shared().enemyCount();
    std::vector<std::string> problems;
    std::vector<std::string> files = ListLevelFiles(folder, problems);
    const Prefabs& prefabs = Prefabs::Shared();
    // Each layout is also built, into a scratch scene that goes when the check ends.
    engine::Scene scratch(engine::Scene::Kind::Templates);
    int fine = 0;
    for (const std::string& path : files) {
        LevelReadResult read = LevelFormat::ReadFile(path, prefabs, enemyCharacters);
        if (!read.ok()) {
            problems.push_back(read.error);
            continue;
        }
        Build(*read.level, prefabs, scratch);
        ++fine;
    }
    for (const std::string& problem : problems) out << problem << "\n";
    if (!problems.empty()) return 1;
    out << fine << (fine == 1 ? " level" : " levels") << " in " << folder << ": all fine\n";
    return 0;
}
