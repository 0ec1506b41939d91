#pragma once
// The trace of an automated run: one JSON object per line,
//   {"t":<run seconds, 3 decimals>,"f":<frame>,"ev":"<name>", fields in key order}
// It never holds wall-clock values, so the same seed and input give the same bytes.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

class Trace
{
public:
    // Opens (truncates) the file; false with a logged error when it cannot be written.
    static bool Open(const std::string& path);
    static void Close();
    static bool enabled();
    // `fields` must be a JSON object (or null).
    static void Emit(std::string_view ev, const nlohmann::json& fields = nlohmann::json::object());
    // The line Emit would write at the current time and frame (tests).
    static std::string Format(std::string_view ev, const nlohmann::json& fields);
};

} // namespace engine
