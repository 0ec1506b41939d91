/*
 * Parses JSON under a depth limit and checks its values, reporting a problem as a JSON pointer
 * plus a reason. ReadJsonFile reads the text and hands it to ParseJsonText, which runs ParseJson
 * inside CheckJson so that a thrown JsonProblem becomes the document's error string. Callers then
 * walk the value with JsonAt, where each step to a child extends the pointer and each failed check
 * throws JsonProblem at that place. Those checks need a CheckJson around them too, since nothing
 * in JsonAt catches.
 */
#include "engine/io/json_check.h"

#include "engine/io/file_reader.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The stream's default format keeps six significant digits and drops trailing zeros: 0.5 prints as
// "0.5", where std::to_string would give "0.500000".
std::string Number(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

// Follows the parser to know where it is, so a document nested too deeply is refused with the place
// at which it went too deep, before the deep part is ever built. Only the keys and indices are kept;
// the pointer is spelt out for the refusal alone.
class DepthGuard
{
public:
    explicit DepthGuard(int maxDepth) : maxDepth_(maxDepth) {}

    // Called by the parser at each event. Returning true keeps the value just parsed; the only way
    // to stop is the throw.
    bool operator()(int /*depth*/, json::parse_event_t event, json& parsed)
    {
        switch (event) {
        case json::parse_event_t::key:
            if (!frames_.empty()) frames_.back().key = parsed.get<std::string>();
            break;
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            // Must run before the push: the new container counts as an element of its parent, not
            // of itself.
            NextElement();
            frames_.push_back({event == json::parse_event_t::array_start, 0, {}});
            // With maxDepth_ 2, the third opening bracket throws. Its frame is already pushed, so
            // Pointer() names the container that went too deep.
            if (static_cast<int>(frames_.size()) > maxDepth_)
                throw JsonProblem{Pointer(),
                                  "nested more than " + std::to_string(maxDepth_) + " levels deep"};
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            if (!frames_.empty()) frames_.pop_back();
            break;
        case json::parse_event_t::value:
            NextElement();
            break;
        }
        return true;
    }

private:
    struct Frame
    {
        bool array;
        std::size_t next; // index of the next element of an array
        std::string key;
    };

    void NextElement()
    {
        // Members of an object are tracked by key, so only arrays count. Once an element has been
        // counted, its own index is next - 1.
        if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
    }

    // The pointer of the innermost open container.
    std::string Pointer() const
    {
        std::string path;
        // Starts at 1 because the root has no name; each frame is named by the one before it. For
        // {"a":[1,[ the object gives "/a", and the array, having counted two elements, gives
        // "/a/1".
        for (std::size_t i = 1; i < frames_.size(); ++i) {
            const Frame& parent = frames_[i - 1];
            path = parent.array ? JsonChild(path, parent.next - 1) : JsonChild(path, parent.key);
        }
        return path;
    }

    int maxDepth_;
    std::vector<Frame> frames_;
};

// Whole numbers within [min, max], compared before any conversion.
bool IntInRange(const json& v, std::int64_t min, std::int64_t max)
{
    // A float is refused even when its value is whole, such as 1.0.
    if (!v.is_number_integer()) return false;
    // Unsigned values are compared as unsigned: 18446744073709551615 converted to int64_t would
    // become -1 and pass a range of -5 to 5. The tests on the signs of max and min keep a negative
    // bound from being cast to a huge one.
    if (v.is_number_unsigned()) {
        std::uint64_t u = v.get<std::uint64_t>();
        return max >= 0 && u <= static_cast<std::uint64_t>(max) &&
               (min <= 0 || u >= static_cast<std::uint64_t>(min));
    }
    std::int64_t i = v.get<std::int64_t>();
    return i >= min && i <= max;
}

std::string IntExpectation(std::int64_t min, std::int64_t max, std::string_view expected)
{
    if (!expected.empty()) return "expected " + std::string(expected);
    return "expected an integer from " + std::to_string(min) + " to " + std::to_string(max);
}

std::string NumberExpectation(double min, double max, std::string_view expected)
{
    if (!expected.empty()) return "expected " + std::string(expected);
    return "expected a number from " + Number(min) + " to " + Number(max);
}

bool NumberInRange(const json& v, double min, double max)
{
    if (!v.is_number()) return false;
    // Integers are accepted as well and compared as doubles.
    double d = v.get<double>();
    return std::isfinite(d) && d >= min && d <= max;
}

std::string ParseErrorText(const json::exception& e)
{
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 7: ..." without the tag.
    if (std::size_t close = what.find("] ");
        what.starts_with("[json.exception") && close != std::string::npos)
        what = what.substr(close + 2);
    // The parser quotes the last token it read, which may be a whole line of junk.
    constexpr std::size_t kShown = 200;
    if (what.size() > kShown) what = what.substr(0, kShown) + "...";
    return what;
}

} // namespace

std::string JsonChild(const std::string& pointer, std::string_view key)
{
    std::string out = pointer;
    out.reserve(pointer.size() + key.size() + 1);
    out += '/';
    // Escaping in a single pass keeps the "~" of an inserted "~1" from being escaped again: the
    // key a/b~c becomes "/a~1b~0c".
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonChild(const std::string& pointer, std::size_t index)
{
    return pointer + "/" + std::to_string(index);
}

std::string JsonMessage(std::string_view fileName, const JsonProblem& problem)
{
    // A key may be megabytes long; the message stays one readable line.
    constexpr std::size_t kShown = 200;
    // An empty pointer stands for the whole document and is shown as "/" so that the message keeps
    // its three parts.
    std::string pointer = problem.pointer.empty() ? "/" : problem.pointer;
    if (pointer.size() > kShown) pointer = pointer.substr(0, kShown) + "...";
    return std::string(fileName) + ": " + pointer + ": " + problem.what;
}

std::string DescribeJson(const json& v)
{
    if (v.is_null()) return "null";
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        return "the string " + Quoted(s.size() > 40 ? s.substr(0, 40) + "..." : s);
    }
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    // For parsed JSON only numbers get this far, so the dump is short.
    return v.dump();
}

json ParseJson(std::string_view text, int maxDepth)
{
    try {
        DepthGuard guard(maxDepth);
        // std::ref makes the parser call this guard rather than a copy of it. The guard's
        // JsonProblem is not a json::exception, so it passes the catch below with its own pointer
        // intact.
        return json::parse(text.begin(), text.end(), std::ref(guard));
    } catch (const json::exception& e) {
        throw JsonProblem{"", "not valid JSON: " + ParseErrorText(e)};
    }
}

JsonDocument ParseJsonText(std::string_view text, std::string_view fileName, int maxDepth)
{
    JsonDocument document;
    // When ParseJson throws, the assignment never happens: json stays empty and ok() is false
    // exactly when there is an error message.
    document.error = CheckJson(fileName, [&] { document.json = ParseJson(text, maxDepth); });
    return document;
}

JsonDocument ReadJsonFile(const std::string& path, std::size_t maxBytes, std::string_view kind, int maxDepth)
{
    FileReadResult file = ReadWholeFile(path, maxBytes, kind);
    // The error already starts with the path, so it is passed on without JsonMessage.
    if (!file.ok()) return {std::nullopt, file.error};
    return ParseJsonText(file.text, path, maxDepth);
}

void JsonAt::Refuse(std::string what) const { throw JsonProblem{pointer_, std::move(what)}; }

const JsonAt& JsonAt::Object(std::string_view what) const
{
    // Returns itself so that calls can be chained, as in Object().Required(key).
    if (!value_->is_object()) Refuse("expected " + std::string(what) + ", found " + DescribeJson(*value_));
    return *this;
}

std::size_t JsonAt::Array(std::string_view what) const
{
    if (!value_->is_array()) Refuse("expected " + std::string(what) + ", found " + DescribeJson(*value_));
    return value_->size();
}

JsonAt JsonAt::Required(std::string_view key, std::string_view why) const
{
    // find on a value that is not an object gives end(), which would read as "missing" here and as
    // absent in Optional. Call Object() first to have the type refused by name.
    auto it = value_->find(key);
    // The problem is placed at the absent member: key "b" under "/a" is reported at "/a/b".
    if (it == value_->end())
        throw JsonProblem{JsonChild(pointer_, key), why.empty() ? "missing" : "missing: " + std::string(why)};
    return JsonAt(*it, JsonChild(pointer_, key));
}

std::optional<JsonAt> JsonAt::Optional(std::string_view key) const
{
    auto it = value_->find(key);
    // Only absence gives nullopt; a member that is present but null is returned and left to the
    // caller's checks.
    if (it == value_->end()) return std::nullopt;
    return JsonAt(*it, JsonChild(pointer_, key));
}

void JsonAt::OnlyFields(std::initializer_list<std::string_view> allowed) const
{
    // A span is not built directly from an initializer_list here, so its pointer and length are
    // passed on. The list lives until the call returns.
    OnlyFields(std::span<const std::string_view>(allowed.begin(), allowed.size()));
}

void JsonAt::OnlyFields(std::span<const std::string_view> allowed) const
{
    // The object iterates in key order, so with several unknown fields the one reported is the
    // first by name, not the first in the file.
    for (const auto& [key, value] : value_->items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || key == a;
        if (known) continue;
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        throw JsonProblem{JsonChild(pointer_, key), "unknown field; the fields here are " + list};
    }
}

JsonAt JsonAt::operator[](std::size_t index) const
{
    // The index is not checked: call Array() first and stay below the length it returns.
    return JsonAt((*value_)[index], JsonChild(pointer_, index));
}

JsonAt JsonAt::Member(std::string_view key) const
{
    // For an absent key, at() throws the library's own exception, which CheckJson does not catch,
    // so the key must be known to exist.
    return JsonAt(value_->at(std::string(key)), JsonChild(pointer_, key));
}

int JsonAt::Int(std::int64_t min, std::int64_t max) const
{
    if (!IntInRange(*value_, min, max))
        Refuse(IntExpectation(min, max, {}) + ", found " + DescribeJson(*value_));
    // The bounds are 64-bit but the result is an int, so callers must pass limits that fit in an
    // int.
    return static_cast<int>(value_->get<std::int64_t>());
}

double JsonAt::Number(double min, double max, std::string_view expected) const
{
    if (!NumberInRange(*value_, min, max))
        Refuse(NumberExpectation(min, max, expected) + ", found " + DescribeJson(*value_));
    return value_->get<double>();
}

const std::string& JsonAt::String() const
{
    if (!value_->is_string()) Refuse("expected a string, found " + DescribeJson(*value_));
    // Returns a reference into the document, not a copy; it is valid only while the document lives
    // and this value is unchanged.
    return value_->get_ref<const std::string&>();
}

bool JsonAt::Bool() const
{
    if (!value_->is_boolean()) Refuse("expected true or false, found " + DescribeJson(*value_));
    return value_->get<bool>();
}

int JsonAt::IntAt(std::size_t index, std::int64_t min, std::int64_t max, std::string_view expected) const
{
    // As with operator[], the index must be below the array's length. Working on the element
    // directly avoids building a JsonAt, and so a pointer string, for each value that passes.
    const json& v = (*value_)[index];
    if (!IntInRange(v, min, max))
        throw JsonProblem{JsonChild(pointer_, index),
                          IntExpectation(min, max, expected) + ", found " + DescribeJson(v)};
    return static_cast<int>(v.get<std::int64_t>());
}

double JsonAt::NumberAt(std::size_t index, double min, double max, std::string_view expected) const
{
    const json& v = (*value_)[index];
    // The place is spelt out only on refusal: a bad element 7 of "/heights" is reported at
    // "/heights/7".
    if (!NumberInRange(v, min, max))
        throw JsonProblem{JsonChild(pointer_, index),
                          NumberExpectation(min, max, expected) + ", found " + DescribeJson(v)};
    return v.get<double>();
}

} // namespace engine
