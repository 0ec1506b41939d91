#pragma once
// The small text readers of `sandmarch carve`: the strokes file and the numbers of its options.
#include <string>
#include <string_view>
#include <vector>

namespace sandmarch::carvetext {

// Without the blanks (space, tab, CR, VT, FF) at either end.
std::string_view Trim(std::string_view s);
// The blank-separated fields of a line.
std::vector<std::string_view> Fields(std::string_view s);
// Quoted for a message; a line of binary junk must not become a megabyte of log.
std::string Quote(std::string_view text);
// A whole token as a finite float; the error says what is wrong with it, empty on success.
std::string ParseFloat(std::string_view token, float& out);

} // namespace sandmarch::carvetext
