// Feeds arbitrary bytes to the strokes reader of `sandmarch carve --strokes`. A refused file yields
// no points; an accepted one gives finite points on increasing lines, with the stroke count matching
// the points that start a stroke.
#include "carve_command.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    sandmarch::StrokesParseResult parsed = sandmarch::CarveCommand::ParseStrokes(text, "strokes.txt");
    if (!parsed.ok()) {
        if (!parsed.points.empty() || parsed.strokeCount != 0 || parsed.error.rfind("strokes.txt:", 0) != 0 ||
            parsed.error.size() > 2000)
            std::abort();
        return 0;
    }
    int strokes = 0, lastLine = 0;
    for (const sandmarch::CarvePoint& p : parsed.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.z) || p.line <= lastLine) std::abort();
        if (p.startsStroke) ++strokes;
        lastLine = p.line;
    }
    if (!parsed.points.empty() && !parsed.points.front().startsStroke) std::abort();
    if (strokes != parsed.strokeCount) std::abort();
    return 0;
}
