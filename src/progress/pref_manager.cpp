/*
 * Thin static forwarding to the engine's preference store. Nothing is cached here, so each call
 * goes straight through to Prefs.
 */
#include "progress/pref_manager.h"

#include "engine/prefs/prefs.h"

namespace Brackwater {

using engine::Prefs;

void PrefManager::SetInt(std::string_view key, int val) { Prefs::SetInt(key, val); }
int PrefManager::GetInt(std::string_view key, int defVal) { return Prefs::GetInt(key, defVal); }
void PrefManager::SetString(std::string_view key, std::string_view val) { Prefs::SetString(key, val); }
std::string PrefManager::GetString(std::string_view key, std::string_view def)
{
    return Prefs::GetString(key, def);
}
void PrefManager::Clear() { Prefs::DeleteAll(); }
bool PrefManager::HasKey(std::string_view key) { return Prefs::HasKey(key); }
// The default takes the same route as a stored value: true is passed as 1, and the comparison
// turns it back into true.
bool PrefManager::GetBool(std::string_view key, bool def) { return Prefs::GetInt(key, def ? 1 : 0) == 1; }
void PrefManager::SetBool(std::string_view key, bool val) { Prefs::SetInt(key, val ? 1 : 0); }

} // namespace Brackwater
