#pragma once
// What the preference store holds: string keys mapped to a 32-bit integer or a string.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PrefValue = std::variant<std::int32_t, std::string>;

// Ordered by key, so the saved file lists keys in a stable order; std::less<> lets lookups take a
// string_view without building a std::string.
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

} // namespace engine
