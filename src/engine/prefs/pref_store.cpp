/*
 * Answers reads from a map loaded once from the backend when the store is built. Writes change
 * that map, mark it dirty only when its contents differ, and then tell the listener; the backend
 * sees them at Flush, which the destructor also calls. A value of the other type reads as the
 * caller's default and is reported once per key, except that text spelling an integer is accepted
 * by GetInt.
 */
#include "engine/prefs/pref_store.h"

#include "engine/core/log.h"
#include "engine/prefs/memory_pref_backend.h"

#include <charconv>

namespace engine {

PrefStore::PrefStore() : PrefStore(std::make_unique<MemoryPrefBackend>()) {}

PrefStore::PrefStore(std::unique_ptr<PrefBackend> storage) : backend(std::move(storage))
{
    // A null backend falls back to memory, so Load and Flush can use the pointer unchecked.
    if (!backend) backend = std::make_unique<MemoryPrefBackend>();
    values = this->backend->Load();
}

// The result is dropped here, so a caller that must know whether the save worked has to call Flush
// first.
PrefStore::~PrefStore() { Flush(); }

std::int32_t PrefStore::GetInt(std::string_view key, std::int32_t def) const
{
    auto it = values.find(key);
    if (it == values.end()) return def;
    if (const auto* number = std::get_if<std::int32_t>(&it->second)) return *number;
    // A hand edit may quote a number ("500"): it is read as the number it spells.
    const std::string& text = std::get<std::string>(it->second);
    if (std::optional<std::int32_t> spelled = SpelledInt(text)) return *spelled;
    ReportOtherType(key, "the text \"" + (text.size() > 40 ? text.substr(0, 40) + "..." : text) +
                             "\", not a number; reading " + std::to_string(def));
    return def;
}

std::optional<std::int32_t> PrefStore::SpelledInt(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "500" gives 500, while "12a" stops at the a and
    // "99999999999" is out of range, so both give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void PrefStore::ReportOtherType(std::string_view key, const std::string& what) const
{
    if (reportedKeys.contains(key)) return;
    reportedKeys.emplace(key);
    Log::Warning(LogChannel::Prefs, "\"" + std::string(key) + "\" holds " + what);
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const
{
    auto it = values.find(key);
    if (it == values.end()) return std::string(def);
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    ReportOtherType(key, "a number, not a text; reading \"" + std::string(def) + "\"");
    return std::string(def);
}

bool PrefStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void PrefStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void PrefStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PrefStore::Set(std::string_view key, PrefValue value)
{
    auto it = values.find(key);
    if (it == values.end()) {
        it = values.emplace(std::string(key), std::move(value)).first;
        // The variant compares type as well as content, so replacing the number 5 with the text
        // "5" counts as a change.
        dirty = true;
    } else if (it->second != value) {
        it->second = std::move(value);
        dirty = true;
    }
    // Writing an equal value is announced too, though it leaves dirty alone. The pointer leads
    // into the map, so it is good only until that entry is changed or removed.
    Notify(PrefWriteKind::Set, key, &it->second);
}

void PrefStore::DeleteKey(std::string_view key)
{
    if (auto it = values.find(key); it != values.end()) {
        values.erase(it);
        dirty = true;
    }
    Notify(PrefWriteKind::DeleteKey, key, nullptr);
}

void PrefStore::DeleteAll()
{
    if (!values.empty()) {
        values.clear();
        dirty = true;
    }
    Notify(PrefWriteKind::DeleteAll, {}, nullptr);
}

bool PrefStore::Flush()
{
    if (!dirty) return true;
    // A failed save leaves dirty set, so the next Flush tries again with the whole current map.
    if (!backend->Save(values)) return false;
    dirty = false;
    return true;
}

void PrefStore::Notify(PrefWriteKind kind, std::string_view key, const PrefValue* value) const
{
    if (writeListener) writeListener(PrefWrite{kind, key, value});
}

} // namespace engine
