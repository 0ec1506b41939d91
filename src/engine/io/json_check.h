#pragma once
// Checking a JSON file against what the game reads from it. Every JSON format (levels, terrain,
// config, translation tables) parses and checks through this, so every problem reads the same way,
// on one line, naming the file and the place in JSON pointer form:
//
//   assets/levels/03-gates.json: /objects/4/params/amount: expected an integer from 1 to 100, found 1e+30
//
// The readers stop at the first problem by throwing JsonProblem; the format's reader catches it at its
// edge and turns it into its one message (JsonMessage). Nothing here logs: the caller reports the
// message once, to the log or to the terminal, never to both.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The first problem found; `pointer` is "" for the whole document.
struct JsonProblem
{
    std::string pointer;
    std::string what;
};

// "FILE: /pointer: what", with "/" for the whole document and a pointer of huge keys cut short.
std::string JsonMessage(std::string_view fileName, const JsonProblem& problem);

// JSON pointer of a member or an element ("~" and "/" escaped in keys).
std::string JsonChild(const std::string& pointer, std::string_view key);
std::string JsonChild(const std::string& pointer, std::size_t index);

// A value for a message, never printed whole: "null", "true", the number, "the string \"..\"" cut
// to 40 characters, "an array", "an object".
std::string DescribeJson(const nlohmann::json& value);

// Parses `text`, refusing more than `maxDepth` arrays and objects inside each other while parsing
// (copying or destroying a deeply nested value recurses once per level, so a hostile file would
// overflow the stack). Throws JsonProblem: at "" for text that is not JSON, at the place it went too
// deep otherwise.
nlohmann::json ParseJson(std::string_view text, int maxDepth);

// The outcome of reading a whole JSON document: the value, or the one message.
struct JsonDocument
{
    std::optional<nlohmann::json> json;
    std::string error;
    bool ok() const { return json.has_value(); }
};
JsonDocument ParseJsonText(std::string_view text, std::string_view fileName, int maxDepth);
// ReadWholeFile (regular files only, at most `maxBytes`; `kind` names the file in the size message)
// and then ParseJsonText. A file that cannot be read gives ReadWholeFile's "FILE: what" message.
JsonDocument ReadJsonFile(const std::string& path, std::size_t maxBytes, std::string_view kind, int maxDepth);

// A value of a document and its place, with readers that check the type and the range and refuse
// (throw JsonProblem) at that place. Holds a reference: the document must outlive it.
class JsonAt
{
public:
    explicit JsonAt(const nlohmann::json& value, std::string pointer = {})
        : value_(&value), pointer_(std::move(pointer))
    {}

    const nlohmann::json& value() const { return *value_; }
    const std::string& pointer() const { return pointer_; }

    [[noreturn]] void Refuse(std::string what) const;

    // Containers. `what` completes "expected ..." ("an object of parameters").
    const JsonAt& Object(std::string_view what = "an object") const;
    // The array's length.
    std::size_t Array(std::string_view what = "an array") const;
    // A member that must be there; `why` says what it is for ("missing: the terrain of the layout").
    JsonAt Required(std::string_view key, std::string_view why = {}) const;
    std::optional<JsonAt> Optional(std::string_view key) const;
    // Refuses the first member not in `allowed`, naming the fields that are.
    void OnlyFields(std::initializer_list<std::string_view> allowed) const;
    void OnlyFields(std::span<const std::string_view> allowed) const;
    JsonAt operator[](std::size_t index) const;
    JsonAt Member(std::string_view key) const; // of a member known to be there

    // Scalars. Integers must be whole numbers and are range-checked before any conversion: 1e30 is
    // a float and 99999999999999999999 fits no integer, so neither is ever read as an int.
    int Int(std::int64_t min, std::int64_t max) const;
    // A finite number within [min, max]; `expected` replaces "a number from MIN to MAX" in the message.
    double Number(double min, double max, std::string_view expected = {}) const;
    const std::string& String() const;
    bool Bool() const;

    // The same for element `index` of this array, building its pointer only for a refusal: a terrain
    // holds a hundred thousand values.
    int IntAt(std::size_t index, std::int64_t min, std::int64_t max, std::string_view expected = {}) const;
    double NumberAt(std::size_t index, double min, double max, std::string_view expected = {}) const;

private:
    const nlohmann::json* value_;
    std::string pointer_;
};

// Runs `read` (which reads through JsonAt and may throw JsonProblem) and returns the message of the
// problem it found, or "" when it found none.
template <class Read> std::string CheckJson(std::string_view fileName, Read&& read)
{
    try {
        read();
        return {};
    } catch (const JsonProblem& problem) {
        return JsonMessage(fileName, problem);
    }
}

} // namespace engine
