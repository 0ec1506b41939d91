/*
 * Turns the text of a strokes file into hit points grouped by stroke. ParseStrokes walks the text
 * line by line, trims each line, splits it with Fields and reads both numbers with ParseFloat. The
 * first bad line ends the parse with an error that names file and line. The helpers keep no state,
 * and an empty error string means success throughout.
 */
#include "carve_command.h"
#include "carve_text.h"

#include <charconv>
#include <cmath>

// Kept apart from the carve itself so that the strokes reader can be fuzzed on its own.
namespace sandmarch {
namespace carvetext {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

} // namespace

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> Fields(std::string_view s)
{
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !IsBlank(s[i])) ++i;
        if (i > start) fields.push_back(s.substr(start, i - start));
    }
    return fields;
}

std::string Quote(std::string_view text)
{
    // Counts bytes: a 50-byte text shows its first 40 and then "...".
    constexpr size_t kShown = 40;
    if (text.size() <= kShown) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, kShown)) + "...'";
}

std::string ParseFloat(std::string_view token, float& out)
{
    std::string_view digits = token;
    // std::from_chars takes no leading plus, so "+3" is read as "3"; a lone "+" is kept and fails
    // as not a number.
    if (digits.size() > 1 && digits.front() == '+') digits.remove_prefix(1);
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    std::string quoted = Quote(token);
    if (ec == std::errc::result_out_of_range) return quoted + " is beyond the range of a float";
    // from_chars stops at the first character it can't use, so "1.5abc" yields a value but is
    // refused because ptr isn't at the end.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return quoted + " is not a number";
    // from_chars also accepts "inf" and "nan".
    if (!std::isfinite(value)) return quoted + " is not a finite number";
    out = value;
    return {};
}

} // namespace carvetext

using namespace carvetext;

// Empty text, or text of comments only, succeeds with no points.
StrokesParseResult CarveCommand::ParseStrokes(std::string_view text, std::string_view fileName)
{
    StrokesParseResult result;
    bool inStroke = false;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(start, end - start));
        // On a last line without a newline this goes past the size, which ends the loop.
        start = end + 1;
        ++lineNumber;
        auto fail = [&](const std::string& what) {
            // Points read before the bad line are dropped, so a failed result never carries part
            // of a file.
            result.points.clear();
            result.strokeCount = 0;
            result.error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + what;
            return result;
        };
        if (line.empty()) {
            inStroke = false; // the finger is lifted
            continue;
        }
        if (line.front() == '#') continue;
        std::vector<std::string_view> fields = Fields(line);
        if (fields.size() != 2)
            return fail("expected a hit point 'x z' (two numbers), got " + std::to_string(fields.size()) +
                        (fields.size() == 1 ? " value: " : " values: ") + Quote(line));
        CarvePoint point;
        if (std::string e = ParseFloat(fields[0], point.x); !e.empty()) return fail("x " + e);
        if (std::string e = ParseFloat(fields[1], point.z); !e.empty()) return fail("z " + e);
        point.line = lineNumber;
        // The lines "1 2", "3 4", "", "5 6" give true, false, true here, two strokes, and line
        // numbers 1, 2 and 4.
        point.startsStroke = !inStroke;
        if (point.startsStroke) ++result.strokeCount;
        inStroke = true;
        result.points.push_back(point);
    }
    return result;
}

} // namespace sandmarch
