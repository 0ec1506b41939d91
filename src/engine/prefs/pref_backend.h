#pragma once
// Where a PrefStore keeps its values between runs.
#include "engine/prefs/pref_value.h"

namespace engine {

class PrefBackend
{
public:
    virtual ~PrefBackend() = default;

    // Reads what was saved. A backend deals with a missing or damaged save itself (reporting it), so
    // the result is always usable: at worst it is empty and the game starts from defaults.
    virtual PrefMap Load() = 0;

    // Replaces the saved values with these. Returns false when they could not be saved; the previous
    // save is then still intact and the caller tries again later.
    virtual bool Save(const PrefMap& values) = 0;
};

} // namespace engine
