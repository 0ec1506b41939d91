// Feeds arbitrary bytes to the level file reader, against the game's real prefab registry: every
// input must be refused with a message or accepted, never crash, hang or read out of bounds. An
// accepted layout is also built, as the game would on loading it.
#include "content/level_format.h"
#include "content/level_loader.h"
#include "content/prefabs.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

struct Registry
{
    Registry() : templates(engine::Scene::Kind::Templates), prefabs(templates) {}
    engine::Scene templates;
    Prefabs prefabs;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Registry* registry = [] {
        engine::Log::SetQuiet(true);
        return new Registry();
    }();

    std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelReadResult read = LevelFormat::ReadText(text, "00-fuzz.json", registry->prefabs);
    if (read.ok() == !read.error.empty()) std::abort(); // exactly one of a layout and a message
    if (!read.ok()) return 0;

    // Built into a scene of its own, dropped at the end, so one input cannot affect the next.
    engine::Scene layouts(engine::Scene::Kind::Templates);
    LevelLoader::Build(*read.level, registry->prefabs, layouts);
    return 0;
}
