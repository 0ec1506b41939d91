// Feeds arbitrary bytes to the terrain reader of the level files: it must refuse or accept without
// crashing, and what it accepts must read back the same after being written out.
#include "engine/core/log.h"
#include "terrain/terrain_data_json.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;

    std::string_view text(reinterpret_cast<const char*>(data), size);
    TerrainDataReadResult read = TerrainDataJson::ReadText(text, "fuzz.json");
    if (!read.ok()) return 0;
    const nlohmann::json written = TerrainDataJson::Write(*read.data);
    TerrainDataReadResult again = TerrainDataJson::Read(written, "fuzz.json");
    if (!again.ok()) std::abort();
    if (TerrainDataJson::Write(*again.data) != written) std::abort();
    return 0;
}
