/*
 * Replaces the whole saved map, counts the call and reports success.
 */
#include "engine/prefs/memory_pref_backend.h"

namespace engine {

bool MemoryPrefBackend::Save(const PrefMap& values)
{
    saved = values;
    ++saveCount;
    return true;
}

} // namespace engine
