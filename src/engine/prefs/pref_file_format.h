#pragma once
// The preference file's text: one JSON object mapping each key to an integer or a string, e.g.
// {"COINS": 120, "LEVEL": 3}, so that a player or a test can edit it by hand.
#include "engine/prefs/pref_value.h"

#include <string>
#include <string_view>

namespace engine {

struct PrefParseResult
{
    PrefMap values;
    std::string error; // empty when the text was a valid preference file
};

// Accepts only an object whose values are integers in int32 range or strings; anything else (floats,
// booleans, null, arrays, objects, out-of-range numbers) makes the whole text damaged.
PrefParseResult ParsePrefText(std::string_view text);

// Keys in sorted order, one per line, ending with a newline. Never throws: bytes in a string that
// are not valid UTF-8 are written as U+FFFD, since JSON cannot carry them.
std::string FormatPrefText(const PrefMap& values);

} // namespace engine
