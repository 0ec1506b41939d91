// Feeds arbitrary bytes to the translation table reader (assets/i18n/<code>.json). Deep nesting
// once overflowed the stack here; a value once became a multi-megabyte message. A table must map
// ids to texts only, and an error must be one short line naming the file.
#include "engine/core/log.h"
#include "engine/services/json_localization.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;

    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto table = engine::JsonLocalization::ParseTable(text, "en.json", error);
    if (table.has_value() == !error.empty()) std::abort();
    if (!table && (error.rfind("en.json: ", 0) != 0 || error.size() > 2000)) std::abort();
    return 0;
}
