/*
 * Converts a level's terrain between JSON and TerrainGeneratorData. Reading goes through Check,
 * which takes the settings first because gridSize and the subdivisions decide how long each array
 * and the record list must be. The helpers stop at the first problem by throwing, and Read turns
 * that into the message of its result; ReadText only adds the parsing step in front. Write goes
 * the other way and checks nothing.
 */
#include "terrain/terrain_data_json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

using engine::JsonAt;
using nlohmann::json;

namespace {

TerrainSettings ReadSettings(const JsonAt& levelData)
{
    const JsonAt s = levelData.Required("terrainSettings");
    s.Object();
    TerrainSettings settings;
    settings.xSubdivisions = s.Required("xSubdivisions").Int(1, TerrainSettings::kMaxSubdivisions);
    settings.ySubdivisions = s.Required("ySubdivisions").Int(1, TerrainSettings::kMaxSubdivisions);
    settings.gridSize = s.Required("gridSize").Int(1, TerrainSettings::kMaxGridSize);
    const JsonAt scale = s.Required("gridScale");
    const std::string expected =
        "a number above 0 and at most " + std::to_string(static_cast<int>(TerrainSettings::kMaxGridScale));
    // The range is tested on the double, before narrowing. A value such as 1e-50 lies inside it
    // yet becomes 0.0f, hence the second test on the float.
    settings.gridScale =
        static_cast<float>(scale.Number(0.0, double{TerrainSettings::kMaxGridScale}, expected));
    // A positive value too small for a float reads as 0.
    if (settings.gridScale <= 0.0f)
        scale.Refuse("expected " + expected + ", found " + engine::DescribeJson(scale.value()));
    // The fields have passed one by one at this point; Validate judges them together, so its
    // complaint is placed on the whole settings object instead of a single field.
    if (std::string e = settings.Validate(); !e.empty()) s.Refuse("is unusable: " + e);
    return settings;
}

// A flat array of gridSize^2 values, or nothing when the record leaves it out (untouched).
template <class T, class ReadOne>
void ReadArray(const JsonAt& record, const char* key, size_t tiles,
               std::shared_ptr<const std::vector<T>>& out, ReadOne readOne)
{
    // A missing key and an explicit null mean the same and leave `out` null. An empty array does
    // not: its length 0 fails the check below, since gridSize is at least 1.
    std::optional<JsonAt> field = record.Optional(key);
    if (!field || field->value().is_null()) return;
    size_t size = field->Array();
    // For gridSize 21 the array must hold exactly 441 values. Checking this before the loop means
    // a wrong length is reported before any fault in the values.
    if (size != tiles)
        field->Refuse("holds " + std::to_string(size) + " values, expected " + std::to_string(tiles) +
                      " (gridSize squared)");
    // Filled through a pointer to a non-const vector, then moved into the const one, so the
    // finished array cannot be written through the record. `out` changes only after every value
    // has passed.
    auto values = std::make_shared<std::vector<T>>();
    values->reserve(tiles);
    for (size_t i = 0; i < size; ++i) values->push_back(readOne(*field, i));
    out = std::move(values);
}

int32_t ReadTile(const JsonAt& map, size_t i) { return map.IntAt(i, 0, 1, "0 (dug) or 1 (sand)"); }

float ReadFloat(const JsonAt& percents, size_t i)
{
    // Converting a double beyond float's range is undefined behaviour, so the limit is applied
    // before the cast. The lower limit is -max, because numeric_limits<float>::min() is the
    // smallest positive normal value.
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(percents.NumberAt(i, -kMax, kMax, "a number within the range of a float"));
}

std::vector<MeshGridData> ReadRecords(const JsonAt& levelData, const TerrainSettings& settings)
{
    const JsonAt list = levelData.Required("meshGridsDatas");
    size_t count = list.Array();
    // A layout of 3 x 12 needs 36 records; fewer are refused, more are read as well.
    auto needed = static_cast<size_t>(settings.meshGridCount());
    if (count < needed)
        list.Refuse("holds " + std::to_string(count) + " records, the layout of " +
                    std::to_string(settings.xSubdivisions) + " x " + std::to_string(settings.ySubdivisions) +
                    " mesh grids needs " + std::to_string(needed));
    auto tiles = static_cast<size_t>(settings.gridSize) * static_cast<size_t>(settings.gridSize);
    std::vector<MeshGridData> records;
    records.reserve(count);
    // Records past the layout are kept (the game ignores them) but must be sound all the same.
    for (size_t k = 0; k < count; ++k) {
        const JsonAt r = list[k];
        r.Object();
        MeshGridData record;
        // Each array is optional by itself, so a record with a map but no crossings or field is
        // accepted here.
        ReadArray(r, "map", tiles, record.map, ReadTile);
        ReadArray(r, "xPercents", tiles, record.xPercents, ReadFloat);
        ReadArray(r, "yPercents", tiles, record.yPercents, ReadFloat);
        ReadArray(r, "metaPercents", tiles, record.metaPercents, ReadFloat);
        records.push_back(std::move(record));
    }
    return records;
}

// A null array writes no key, and ReadArray turns a missing key back into null, so untouched sand
// survives a round trip without being spelled out.
template <class T>
void WriteArray(json& record, const char* key, const std::shared_ptr<const std::vector<T>>& values)
{
    if (values) record[key] = *values;
}

} // namespace

TerrainGeneratorDataPtr TerrainDataJson::Check(const JsonAt& levelData)
{
    levelData.Object();
    auto data = std::make_shared<TerrainGeneratorData>();
    data->terrainSettings = ReadSettings(levelData);
    data->meshGridsDatas = ReadRecords(levelData, data->terrainSettings);
    return data;
}

TerrainDataReadResult TerrainDataJson::Read(const json& levelData, std::string_view fileName,
                                            std::string_view jsonPointer)
{
    TerrainDataReadResult result;
    // If Check throws, the assignment to result.data never happens, so a refused layout leaves
    // data null and only the error filled in.
    result.error = engine::CheckJson(
        fileName, [&] { result.data = Check(JsonAt(levelData, std::string(jsonPointer))); });
    return result;
}

TerrainDataReadResult TerrainDataJson::ReadText(std::string_view text, std::string_view fileName)
{
    engine::JsonDocument document = engine::ParseJsonText(text, fileName, kMaxDepth);
    // Text that does not parse returns here with the parser's message; document.json is
    // dereferenced only after this test.
    if (!document.ok()) return {nullptr, document.error};
    return Read(*document.json, fileName);
}

json TerrainDataJson::Write(const TerrainGeneratorData& data)
{
    const TerrainSettings& s = data.terrainSettings;
    json out = json::object();
    out["terrainSettings"] = {{"xSubdivisions", s.xSubdivisions},
                              {"ySubdivisions", s.ySubdivisions},
                              {"gridSize", s.gridSize},
                              {"gridScale", s.gridScale}};
    json records = json::array();
    // Records are written in their stored order, which has to stay the mesh-grid index order
    // because no record carries its own index.
    for (const MeshGridData& record : data.meshGridsDatas) {
        json r = json::object();
        WriteArray(r, "map", record.map);
        WriteArray(r, "xPercents", record.xPercents);
        WriteArray(r, "yPercents", record.yPercents);
        WriteArray(r, "metaPercents", record.metaPercents);
        records.push_back(std::move(r));
    }
    out["meshGridsDatas"] = std::move(records);
    return out;
}
