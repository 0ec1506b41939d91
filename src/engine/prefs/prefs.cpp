#include "engine/prefs/prefs.h"

namespace engine {
namespace {

// Never destroyed: a store flushing from a static destructor could log through an already destroyed
// log. The app flushes on quit instead.
std::unique_ptr<PrefStore>& Slot()
{
    static auto* slot = new std::unique_ptr<PrefStore>();
    return *slot;
}

} // namespace

void Prefs::Use(std::unique_ptr<PrefStore> store)
{
    if (!store) store = std::make_unique<PrefStore>();
    Slot() = std::move(store);
}

PrefStore& Prefs::Current()
{
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<PrefStore>();
    return *slot;
}

} // namespace engine
