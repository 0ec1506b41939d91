#pragma once
// Turns level files into the level manager's layout templates: every "NN-name.json" of the levels
// folder, in file-name order, read and checked (LevelFormat), then built as an inactive tree in a
// Templates scene: a root with the Level component, the placed prefabs below it, the enemy groups
// and the boss wired into Level. A refused file is left out of the play order and logged once.
//
//   levelManager.levelLayouts = LevelLoader::Shared().layouts; // loaded once per run
//
// `sandmarch --check-levels [--levels DIR]` runs CheckFolder; `--levels DIR` sets Folder().
#include "content/level_format.h"
#include "content/prefabs.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "flow/level.h"

#include <iosfwd>
#include <string>
#include <vector>

struct LevelLoadResult
{
    engine::Ref<Level> level; // empty when the file was refused
    std::string error;
    bool ok() const { return static_cast<bool>(level); }
};

struct LevelFolderResult
{
    std::string folder;
    std::vector<engine::Ref<Level>> layouts; // play order
    std::vector<std::string> files;          // the file of each layout
    // One line each: refused layouts, stray files, a missing or empty folder.
    std::vector<std::string> problems;
};

class LevelLoader
{
public:
    static constexpr engine::LogChannel kLogChannel = engine::LogChannel::Levels;

    // assets/levels.
    static std::string DefaultFolder();
    // The folder the game plays: --levels, else the default. Set it before Shared() is first used.
    static const std::string& Folder();
    static void SetFolder(std::string folder); // empty: the default again
    // The game's own levels are played (not a folder of someone's choosing): generated layouts
    // follow the last of them.
    static bool PlaysShippedFolder();

    // The level files of `folder` in play order; other .json files and a missing or empty folder are
    // reported in `problems`.
    static std::vector<std::string> ListLevelFiles(const std::string& folder,
                                                   std::vector<std::string>& problems);

    // Builds a checked layout as a Level template in `templates` (a Templates scene).
    static Level& Build(const LevelFile& file, const Prefabs& prefabs, engine::Scene& templates);
    // Reads, checks and builds one file; a refusal is logged once and returned.
    static LevelLoadResult LoadFile(const std::string& path, const Prefabs& prefabs, engine::Scene& templates,
                                    int enemyCharacters = 0);
    // `parsed`: files of the folder already read and parsed (LevelFormat::Parse), taken by path
    // instead of reading them again; the others are read here.
    static LevelFolderResult LoadFolder(const std::string& folder, const Prefabs& prefabs,
                                        engine::Scene& templates, int enemyCharacters = 0,
                                        std::vector<ParsedLevelFile> parsed = {});
    // Starts reading and parsing Folder()'s level files on a worker thread, so a start does it while
    // it opens its window; Shared() then takes them instead of reading them itself.
    static void PrepareInBackground();

    // Folder() loaded once into the shared prefab registry's templates, checked against the game's
    // enemy looks. When it holds no layout, its problems say why.
    static const LevelFolderResult& Shared();

    // Checks every layout of `folder` without playing: one line per problem on `out` and 1, or a
    // one-line summary and 0.
    static int CheckFolder(const std::string& folder, std::ostream& out, int enemyCharacters = -1);
};
