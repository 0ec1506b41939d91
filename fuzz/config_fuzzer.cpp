// Feeds arbitrary bytes to the config reader (assets/config.json), with the game's part of it. It
// must give exactly one of a config or an error, and an error is one short line naming the file,
// whatever the input holds.
#include "engine/core/log.h"
#include "engine/services/config_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;

    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ConfigResult result = engine::ParseConfig(text, "config.json");
    if (result.ads.has_value() == !result.error.empty()) std::abort();
    if (result.ads.has_value() != (result.parts.count("game") == 1)) std::abort();
    if (!result.error.empty() && (result.error.rfind("config.json: ", 0) != 0 || result.error.size() > 2000))
        std::abort();
    return 0;
}
