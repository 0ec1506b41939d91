#pragma once
// A generic wrapper over the same preference store as PlayerPrefsManager, with booleans stored as
// the integers 1 and 0.
#include <string>
#include <string_view>

namespace Brackwater {

class PrefManager
{
public:
    static void SetInt(std::string_view key, int val);
    static int GetInt(std::string_view key, int defVal);
    static void SetString(std::string_view key, std::string_view val);
    static std::string GetString(std::string_view key, std::string_view def);
    // Deletes every key of the store, the game's and everyone else's.
    static void Clear();
    static bool HasKey(std::string_view key);
    // True exactly when the stored integer is 1: a stored 5 reads as false. A missing key reads as def.
    static bool GetBool(std::string_view key, bool def);
    static void SetBool(std::string_view key, bool val);
};

} // namespace Brackwater
