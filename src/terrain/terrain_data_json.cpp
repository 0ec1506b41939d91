#include "terrain/terrain_data_json.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

using nlohmann::json;

namespace {

constexpr engine::LogChannel kLog = engine::LogChannel::Terrain;

// The first problem found; reading stops there.
struct Problem
{
    std::string where; // JSON path
    std::string what;
    int meshGrid = -1; // index of the record it is in, or -1
};

class TooDeep : public std::runtime_error
{
public:
    TooDeep() : std::runtime_error("nested too deeply") {}
};

std::string Describe(const json& value)
{
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "a boolean";
    if (value.is_string()) return "a string";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return value.dump();
}

// An integer field within [min, max], read without converting out-of-range numbers.
std::optional<Problem> ReadInt(const json& object, const char* key, const std::string& path, int64_t min,
                               int64_t max, int32_t& out)
{
    std::string where = path + "." + key;
    auto it = object.find(key);
    if (it == object.end()) return Problem{where, "is missing"};
    if (!it->is_number_integer()) return Problem{where, "is " + Describe(*it) + ", expected an integer"};
    bool inRange;
    if (it->is_number_unsigned()) {
        auto u = it->get<uint64_t>();
        inRange = u <= static_cast<uint64_t>(max) && static_cast<int64_t>(u) >= min;
    } else {
        auto v = it->get<int64_t>();
        inRange = v >= min && v <= max;
    }
    if (!inRange)
        return Problem{where, "is " + it->dump() + ", expected " + std::to_string(min) + " .. " +
                                  std::to_string(max)};
    out = static_cast<int32_t>(it->get<int64_t>());
    return std::nullopt;
}

std::optional<Problem> ReadSettings(const json& levelData, const std::string& path, TerrainSettings& settings)
{
    std::string where = path + ".terrainSettings";
    auto it = levelData.find("terrainSettings");
    if (it == levelData.end()) return Problem{where, "is missing"};
    if (!it->is_object()) return Problem{where, "is " + Describe(*it) + ", expected an object"};
    const json& s = *it;
    if (auto p =
            ReadInt(s, "xSubdivisions", where, 1, TerrainSettings::kMaxSubdivisions, settings.xSubdivisions))
        return p;
    if (auto p =
            ReadInt(s, "ySubdivisions", where, 1, TerrainSettings::kMaxSubdivisions, settings.ySubdivisions))
        return p;
    if (auto p = ReadInt(s, "gridSize", where, 1, TerrainSettings::kMaxGridSize, settings.gridSize)) return p;
    auto scale = s.find("gridScale");
    if (scale == s.end()) return Problem{where + ".gridScale", "is missing"};
    if (!scale->is_number())
        return Problem{where + ".gridScale", "is " + Describe(*scale) + ", expected a number"};
    double gridScale = scale->get<double>();
    if (!std::isfinite(gridScale) || std::fabs(gridScale) > double{TerrainSettings::kMaxGridScale})
        return Problem{where + ".gridScale",
                       "is " + scale->dump() + ", expected above 0 and at most " +
                           std::to_string(static_cast<int>(TerrainSettings::kMaxGridScale))};
    settings.gridScale = static_cast<float>(gridScale);
    if (std::string e = settings.Validate(); !e.empty()) return Problem{where, "is unusable: " + e};
    return std::nullopt;
}

// A flat array of gridSize^2 values; `check` vets each element and converts it.
template <class T, class Check>
std::optional<Problem> ReadArray(const json& record, const char* key, const std::string& path, int meshGrid,
                                 size_t tiles, std::shared_ptr<const std::vector<T>>& out, Check check)
{
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return std::nullopt; // left out: untouched
    std::string where = path + "." + key;
    if (!it->is_array()) return Problem{where, "is " + Describe(*it) + ", expected an array", meshGrid};
    if (it->size() != tiles)
        return Problem{where,
                       "holds " + std::to_string(it->size()) + " values, expected " + std::to_string(tiles) +
                           " (gridSize squared)",
                       meshGrid};
    auto values = std::make_shared<std::vector<T>>();
    values->reserve(tiles);
    for (size_t i = 0; i < it->size(); ++i) {
        const json& v = (*it)[i];
        T converted{};
        if (std::string e = check(v, converted); !e.empty())
            return Problem{where + "[" + std::to_string(i) + "]", e, meshGrid};
        values->push_back(converted);
    }
    out = std::move(values);
    return std::nullopt;
}

std::string CheckTile(const json& v, int32_t& out)
{
    if (!v.is_number_integer()) return "is " + Describe(v) + ", expected 0 (dug) or 1 (sand)";
    if (v.is_number_unsigned() ? v.get<uint64_t>() > 1 : (v.get<int64_t>() < 0 || v.get<int64_t>() > 1))
        return "is " + v.dump() + ", expected 0 (dug) or 1 (sand)";
    out = static_cast<int32_t>(v.get<int64_t>());
    return {};
}

std::string CheckFloat(const json& v, float& out)
{
    if (!v.is_number()) return "is " + Describe(v) + ", expected a number";
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return "is " + v.dump() + ", beyond the range of a float";
    out = static_cast<float>(d);
    return {};
}

std::optional<Problem> ReadRecords(const json& levelData, const std::string& path,
                                   const TerrainSettings& settings, std::vector<MeshGridData>& records)
{
    std::string where = path + ".meshGridsDatas";
    auto it = levelData.find("meshGridsDatas");
    if (it == levelData.end()) return Problem{where, "is missing"};
    if (!it->is_array()) return Problem{where, "is " + Describe(*it) + ", expected an array"};
    auto needed = static_cast<size_t>(settings.meshGridCount());
    if (it->size() < needed)
        return Problem{where, "holds " + std::to_string(it->size()) + " records, the layout of " +
                                  std::to_string(settings.xSubdivisions) + " x " +
                                  std::to_string(settings.ySubdivisions) + " mesh grids needs " +
                                  std::to_string(needed)};
    auto tiles = static_cast<size_t>(settings.gridSize) * static_cast<size_t>(settings.gridSize);
    records.reserve(it->size());
    // Records past the layout are kept (the game ignores them) but must be sound all the same.
    for (size_t k = 0; k < it->size(); ++k) {
        const json& r = (*it)[k];
        std::string at = where + "[" + std::to_string(k) + "]";
        int index = static_cast<int>(k);
        if (!r.is_object()) return Problem{at, "is " + Describe(r) + ", expected an object", index};
        MeshGridData record;
        if (auto p = ReadArray(r, "map", at, index, tiles, record.map, CheckTile)) return p;
        if (auto p = ReadArray(r, "xPercents", at, index, tiles, record.xPercents, CheckFloat)) return p;
        if (auto p = ReadArray(r, "yPercents", at, index, tiles, record.yPercents, CheckFloat)) return p;
        if (auto p = ReadArray(r, "metaPercents", at, index, tiles, record.metaPercents, CheckFloat))
            return p;
        records.push_back(std::move(record));
    }
    return std::nullopt;
}

TerrainDataReadResult Refuse(std::string_view fileName, const Problem& problem)
{
    std::string message = std::string(fileName) + ": ";
    if (problem.meshGrid >= 0)
        message +=
            "mesh grid " + std::to_string(problem.meshGrid) + " (" + problem.where + ") " + problem.what;
    else
        message += problem.where + " " + problem.what;
    message += "; the terrain layout is refused";
    engine::Log::Error(kLog, message);
    return {nullptr, message};
}

template <class T>
void WriteArray(json& record, const char* key, const std::shared_ptr<const std::vector<T>>& values)
{
    if (values) record[key] = *values;
}

} // namespace

TerrainDataReadResult TerrainDataJson::Read(const json& levelData, std::string_view fileName,
                                            std::string_view jsonPath)
{
    std::string path(jsonPath);
    if (!levelData.is_object())
        return Refuse(fileName, {path, "is " + Describe(levelData) + ", expected an object"});
    auto data = std::make_shared<TerrainGeneratorData>();
    if (auto p = ReadSettings(levelData, path, data->terrainSettings)) return Refuse(fileName, *p);
    if (auto p = ReadRecords(levelData, path, data->terrainSettings, data->meshGridsDatas))
        return Refuse(fileName, *p);
    return {std::move(data), {}};
}

TerrainDataReadResult TerrainDataJson::ReadText(std::string_view text, std::string_view fileName)
{
    json parsed;
    try {
        parsed = json::parse(text, [](int depth, json::parse_event_t, json&) {
            if (depth > kMaxDepth) throw TooDeep();
            return true;
        });
    } catch (const TooDeep&) {
        return Refuse(fileName,
                      {"levelData", "is nested more than " + std::to_string(kMaxDepth) + " levels deep"});
    } catch (const json::exception& e) {
        return Refuse(fileName, {"levelData", std::string("is not valid JSON: ") + e.what()});
    }
    return Read(parsed, fileName);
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
