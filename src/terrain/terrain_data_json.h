#pragma once
// The stored form of a level's terrain as JSON, named as the fields are:
//   {"terrainSettings": {"xSubdivisions": 3, "ySubdivisions": 12, "gridSize": 21, "gridScale": 0.5},
//    "meshGridsDatas": [{"map": [...], "xPercents": [...], "yPercents": [...], "metaPercents": [...]}, ...]}
// Each array holds gridSize * gridSize values, tile (x, y) at x * gridSize + y; records in mesh-grid
// index order. A record may leave out its arrays (untouched sand).
#include "terrain/terrain_generator_data.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

struct TerrainDataReadResult
{
    TerrainGeneratorDataPtr data; // null when the layout was refused
    std::string error;            // one message naming the file, the mesh grid and the JSON path
    bool ok() const { return data != nullptr; }
};

class TerrainDataJson
{
public:
    // Deepest nesting accepted when parsing text; the stored form needs four levels.
    static constexpr int kMaxDepth = 64;

    // Checks and reads a level file's terrain object (its "levelData"). `fileName` and `jsonPath` (the
    // object's place in the file) only name things in the message. Anything the game would trip over
    // refuses the whole layout: too few records for the layout, an array whose length is not
    // gridSize squared, a value that is not a number, a map value other than 0 or 1, a missing or
    // unusable setting. The refusal is logged once on the "terrain" channel and returned.
    static TerrainDataReadResult Read(const nlohmann::json& levelData, std::string_view fileName,
                                      std::string_view jsonPath = "levelData");
    // The same from the text of the terrain object alone.
    static TerrainDataReadResult ReadText(std::string_view text, std::string_view fileName);

    // The stored form of `data`; arrays a record does not have are left out.
    static nlohmann::json Write(const TerrainGeneratorData& data);
};
