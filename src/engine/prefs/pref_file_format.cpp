#include "engine/prefs/pref_file_format.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace engine {
namespace {

using Json = nlohmann::json;

// Deeper nesting is cut off while parsing, before a hostile file can cost stack or memory; the file
// itself never needs more than the one top-level object.
constexpr int kMaxPrefNesting = 8;

// Checks the type and range before converting: get<int>() of an out-of-range number is undefined.
bool ToInt32(const Json& value, std::int32_t& out)
{
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        out = static_cast<std::int32_t>(v);
        return true;
    }
    return false;
}

} // namespace

PrefParseResult ParsePrefText(std::string_view text)
{
    PrefParseResult result;
    bool tooDeep = false;
    // Discarding what lies too deep keeps the parsed document shallow; the flag makes it damage.
    auto limitDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth <= kMaxPrefNesting) return true;
        tooDeep = true;
        return false;
    };
    Json root = Json::parse(text, limitDepth, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        result.error = "not valid JSON";
        return result;
    }
    if (tooDeep) {
        result.error = "nested deeper than " + std::to_string(kMaxPrefNesting) + " levels";
        return result;
    }
    if (!root.is_object()) {
        result.error = std::string("the top level is ") + root.type_name() + ", not an object";
        return result;
    }
    for (const auto& [key, value] : root.items()) {
        std::int32_t number = 0;
        if (value.is_string()) {
            result.values.emplace(key, value.get<std::string>());
        } else if (ToInt32(value, number)) {
            result.values.emplace(key, number);
        } else {
            result.values.clear();
            result.error = "the value of \"" + key + "\" is not an integer in 32-bit range or a string";
            return result;
        }
    }
    return result;
}

std::string FormatPrefText(const PrefMap& values)
{
    Json root = Json::object();
    for (const auto& [key, value] : values) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            root[key] = *number;
        } else {
            root[key] = std::get<std::string>(value);
        }
    }
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace engine
