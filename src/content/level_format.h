#pragma once
// The level file: one JSON file per layout (assets/levels/NN-name.json, played in file-name order).
// docs/levels.md describes it with an example. In short:
//
//   {"format": 1,
//    "level": {"enemyCharacter": 0, "enemyParentsThatTriggerLevelComplete": ["Enemies"]},
//    "levelData": {"terrainSettings": {...}, "meshGridsDatas": [...]},
//    "objects": [{"prefab": "Soldiers Parent", "params": {"count": 12}},
//                {"prefab": "Gate", "position": [0, -1, 20], "params": {"effect": "Multiplier", "amount":
//                3}},
//                {"prefab": "Enemy Group", "name": "Enemies", "position": [0, 0, 60]},
//                {"prefab": "Enemy", "parent": "Enemies", "position": [1, -0.5, 0]}, ...]}
//
// Reading checks everything before anything is built: a wrong type, a missing field, an unknown field,
// prefab, parameter or tag, a number out of range (integers are range-checked before conversion,
// numbers must be finite), too deep nesting, a bad terrain record, or a placement the game would trip
// over (an enemy outside an enemy group, no "Soldiers Parent") refuses the layout with ONE message
// naming the file and the JSON path: "assets/levels/03-gates.json: /objects/4/params/amount: expected
// an integer from 1 to 100, found 1e+30".
#include "content/prefabs.h"
#include "content/prefabs_params.h"
#include "engine/io/file_reader.h"
#include "terrain/terrain_generator_data.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One object of the layout, as the file places it.
struct PlacedObject
{
    std::string prefab;
    std::string name; // the prefab's own name unless the file gives one
    std::optional<std::string> tag;
    // Local pose under the parent; what the file leaves out is the prefab template's own.
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f}; // Euler angles, degrees
    glm::vec3 scale{1.0f};
    int parent = -1; // index of an earlier object, or -1 for the layout's root
    PrefabParams params;
    std::string jsonPath; // "/objects/4", for messages
};

// A checked layout, ready to be built.
struct LevelFile
{
    std::string fileName; // as given, for messages
    std::string name;     // the layout root's name: the file name without ".json"
    int enemyCharacter = 0;
    std::vector<int> enemyGroups; // object indices, in the file's order
    int boss = -1;                // object index of level.boss, or -1
    TerrainGeneratorDataPtr levelData;
    std::vector<PlacedObject> objects;
};

struct LevelReadResult
{
    std::optional<LevelFile> level; // none when the layout was refused
    std::string error;              // the one message: "<file>: <JSON pointer>: <what is wrong>"
    bool ok() const { return level.has_value(); }
};

// A level file read and parsed as JSON but not yet checked against the prefabs: the part of reading
// a level that needs nothing but the file, so it can be done ahead on another thread.
struct ParsedLevelFile
{
    std::string path;
    std::shared_ptr<const nlohmann::json> json; // null when the file could not be read or parsed
    std::string error;                          // then the one message, as LevelReadResult's
};

class LevelFormat
{
public:
    static constexpr int kVersion = 1;
    static constexpr int kMaxDepth = 16; // arrays and objects inside each other
    static constexpr std::size_t kMaxFileBytes = engine::FileLimit::kLevel;
    // What the game can play at a steady frame rate: units (soldiers, recruits, enemies, the boss and
    // the starting crowd's count) and props (everything that is neither a unit nor a container).
    static constexpr std::size_t kMaxUnits = 2000;
    static constexpr std::size_t kMaxProps = 500;
    // Bounds the work of reading a list before it is counted by kind.
    static constexpr std::size_t kMaxObjects = 3000;
    static constexpr std::size_t kMaxNameLength = 100;
    static constexpr double kMaxCoordinate = 100000.0; // world units, and degrees
    static constexpr double kMaxScale = 1000.0;
    static constexpr int kMaxEnemyCharacter = 1023;
    static constexpr const char* kCrowdName = "Soldiers Parent";
    static constexpr const char* kBossName = "Boss";

    // `enemyCharacters`: how many enemy looks the game has, to range-check level.enemyCharacter;
    // 0 checks only that it is not negative.
    static LevelReadResult ReadText(std::string_view text, std::string_view fileName, const Prefabs& prefabs,
                                    int enemyCharacters = 0);
    static LevelReadResult Read(const nlohmann::json& document, std::string_view fileName,
                                const Prefabs& prefabs, int enemyCharacters = 0);
    static LevelReadResult ReadFile(const std::string& path, const Prefabs& prefabs, int enemyCharacters = 0);
    // ReadFile in two steps: Parse needs only the file (any thread); Read checks and converts.
    static ParsedLevelFile Parse(const std::string& path);
    static LevelReadResult Read(const ParsedLevelFile& parsed, const Prefabs& prefabs,
                                int enemyCharacters = 0);

    // "NN-name.json": two or more digits, a dash, a name of letters, digits, '-' and '_'.
    static bool IsLevelFileName(std::string_view fileName);
};
