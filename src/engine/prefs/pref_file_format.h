#pragma once
// The preference file's text: one JSON object mapping each key to an integer or a string, e.g.
// {"COINS": 120, "LEVEL": 3}, so that a player or a test can edit it by hand.
#include "engine/prefs/pref_value.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PrefParseResult
{
    PrefMap values;
    std::string error; // empty when the text was a valid preference file
    // Keys left out of `values` because their value is neither an integer nor a string, one line each
    // ("\"COINS\" holds null"); the other keys are read all the same.
    std::vector<std::string> problems;
};

// Accepts an object whose values are integers in int32 range (a whole float such as 2.0 counts) or
// strings. A key holding anything else (null, a boolean, a fraction, an array, an object, a number
// beyond 32 bits) is left out and listed in `problems`; text that is not such an object at all is
// damaged as a whole (`error`, with the line and column for a syntax error).
PrefParseResult ParsePrefText(std::string_view text);

// Keys in sorted order, one per line, ending with a newline. Never throws: bytes in a string that
// are not valid UTF-8 are written as U+FFFD, since JSON cannot carry them.
std::string FormatPrefText(const PrefMap& values);

} // namespace engine
