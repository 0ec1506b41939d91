#pragma once
// The stored form of a level's terrain as JSON, named as the fields are:
//   {"terrainSettings": {"xSubdivisions": 3, "ySubdivisions": 12, "gridSize": 21, "gridScale": 0.5},
//    "meshGridsDatas": [{"map": [...], "xPercents": [...], "yPercents": [...], "metaPercents": [...]}, ...]}
// Each array holds gridSize * gridSize values, tile (x, y) at x * gridSize + y; records in mesh-grid
// index order. A record may leave out its arrays (untouched sand).
#include "engine/io/json_check.h"
#include "terrain/terrain_generator_data.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

struct TerrainDataReadResult
{
    TerrainGeneratorDataPtr data; // null when the layout was refused
    std::string error;            // "FILE: /json/pointer: what is wrong"
    bool ok() const { return data != nullptr; }
};

class TerrainDataJson
{
public:
    // Deepest nesting accepted when parsing text; the stored form needs four levels.
    static constexpr int kMaxDepth = 64;

    // Checks and reads a terrain object (a level file's "levelData", or a terrain file of its own).
    // `fileName` and `jsonPointer` (the object's place in the file) only name things in the message.
    // Anything the game would trip over refuses the whole layout: too few records for the layout, an
    // array whose length is not gridSize squared, a value that is not a number, a map value other
    // than 0 or 1, a missing or unusable setting. Nothing is logged: the caller reports the message.
    static TerrainDataReadResult Read(const nlohmann::json& levelData, std::string_view fileName,
                                      std::string_view jsonPointer = "");
    // The same from the text of the terrain object alone.
    static TerrainDataReadResult ReadText(std::string_view text, std::string_view fileName);
    // The same inside the reader of a larger document: refuses by throwing engine::JsonProblem.
    static TerrainGeneratorDataPtr Check(const engine::JsonAt& levelData);

    // The stored form of `data`; arrays a record does not have are left out.
    static nlohmann::json Write(const TerrainGeneratorData& data);
};
