#pragma once
// The game's way to the current preference store. Until the app installs one (a file store in the
// player's folder), an in-memory store stands in, so code and tests that never install one still
// work and touch no file.
#include "engine/prefs/pref_store.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Prefs
{
public:
    // Installs a store; the previous one is flushed and destroyed. Null installs a fresh in-memory one.
    // The new store has loaded its file already, so to reopen the same folder flush the old one first.
    static void Use(std::unique_ptr<PrefStore> store);
    static PrefStore& Current();

    static std::int32_t GetInt(std::string_view key, std::int32_t def = 0)
    {
        return Current().GetInt(key, def);
    }
    static void SetInt(std::string_view key, std::int32_t value) { Current().SetInt(key, value); }
    static std::string GetString(std::string_view key, std::string_view def = "")
    {
        return Current().GetString(key, def);
    }
    static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    static bool Flush() { return Current().Flush(); }
};

} // namespace engine
