// Feeds arbitrary bytes to the scripted input reader (--input). A script is either refused with one
// "FILE:LINE: what" line and no events, or read into events in time order with sane values.
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;

    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ScriptParseResult parsed = engine::ParseInputScript(text, "script.txt");
    if (!parsed.error.empty()) {
        if (!parsed.events.empty() || parsed.error.rfind("script.txt:", 0) != 0 || parsed.error.size() > 2000)
            std::abort();
        return 0;
    }
    double last = -1e300;
    for (const engine::ScriptedEvent& e : parsed.events) {
        if (!std::isfinite(e.t) || e.t < last) std::abort();
        if (!std::isfinite(e.a.x) || !std::isfinite(e.a.y) || !std::isfinite(e.b.x) || !std::isfinite(e.b.y))
            std::abort();
        last = e.t;
    }
    return 0;
}
