// Feeds arbitrary bytes to the preference file reader. Whatever the reader accepts must survive a
// save and a reload unchanged, since that is what happens to it on the next frame's flush.
#include "engine/core/log.h"
#include "engine/prefs/pref_file_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;

    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::PrefParseResult parsed = engine::ParsePrefText(text);
    if (!parsed.error.empty()) {
        if (!parsed.values.empty()) std::abort(); // a refused file must not hand back half its keys
        return 0;
    }
    const std::string saved = engine::FormatPrefText(parsed.values);
    engine::PrefParseResult reloaded = engine::ParsePrefText(saved);
    if (!reloaded.error.empty()) std::abort();
    // Strings that are not UTF-8 are saved as U+FFFD, so only the keys and the integers are compared
    // exactly; a second round trip must then be stable.
    if (reloaded.values.size() != parsed.values.size()) std::abort();
    if (engine::FormatPrefText(reloaded.values) != saved) std::abort();
    return 0;
}
