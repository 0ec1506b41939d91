#include "engine/prefs/pref_file_format.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {
namespace {

using Json = nlohmann::json;

// Deeper nesting is cut off while parsing, before a hostile file can cost stack or memory; the file
// itself never needs more than the one top-level object.
constexpr int kMaxPrefNesting = 8;

// Keeps a message to one line whatever the file holds.
std::string Shortened(std::string_view text, std::size_t shown = 60)
{
    if (text.size() <= shown) return std::string(text);
    return std::string(text.substr(0, shown)) + "...";
}

// The value as a 32-bit integer, or what is wrong with it. Integers are range-checked before they are
// converted (get<int>() of an out-of-range number is undefined); a float that is a whole number in
// range, as a hand edit or another tool may write it (2.0), is the number it spells.
std::string ToInt32(const Json& value, std::int32_t& out)
{
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(kMax)) return "the number " + value.dump() + ", beyond 32 bits";
        out = static_cast<std::int32_t>(v);
        return {};
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v < kMin || v > kMax) return "the number " + value.dump() + ", beyond 32 bits";
        out = static_cast<std::int32_t>(v);
        return {};
    }
    if (value.is_number_float()) {
        double v = value.get<double>();
        if (!std::isfinite(v) || std::trunc(v) != v)
            return "the number " + value.dump() + ", not a whole number";
        if (v < kMin || v > kMax) return "the number " + value.dump() + ", beyond 32 bits";
        out = static_cast<std::int32_t>(v);
        return {};
    }
    // Arrays and objects are never printed: they may be large.
    return value.is_boolean() ? "a boolean" : std::string(value.is_null() ? "" : "an ") + value.type_name();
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
    Json root;
    try {
        root = Json::parse(text, limitDepth);
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: ..." without the tag.
        std::string what = e.what();
        if (size_t close = what.find("] "); what.starts_with("[json.exception") && close != std::string::npos)
            what = what.substr(close + 2);
        result.error = "not valid JSON: " + Shortened(what, 200);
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
        } else if (std::string wrong = ToInt32(value, number); wrong.empty()) {
            result.values.emplace(key, number);
        } else {
            result.problems.push_back("\"" + Shortened(key) + "\" holds " + wrong);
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
