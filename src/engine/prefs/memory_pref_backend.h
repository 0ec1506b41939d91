#pragma once
// Keeps "saved" values in memory: the store used before the app picks a folder, and in tests.
#include "engine/prefs/pref_backend.h"

namespace engine {

class MemoryPrefBackend : public PrefBackend
{
public:
    MemoryPrefBackend() = default;
    explicit MemoryPrefBackend(PrefMap initial) : saved(std::move(initial)) {}

    PrefMap Load() override { return saved; }
    bool Save(const PrefMap& values) override;

    const PrefMap& Saved() const { return saved; }
    int SaveCount() const { return saveCount; }

private:
    PrefMap saved;
    int saveCount = 0;
};

} // namespace engine
