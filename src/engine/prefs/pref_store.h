#pragma once
// The preference store: string keys mapped to 32-bit integers or strings, kept by a backend between
// runs. Setters only change memory and mark the store dirty; Flush() writes when dirty, so the frame
// loop can call it every frame and a burst of changes costs one write. Main thread only.
#include "engine/prefs/pref_backend.h"
#include "engine/prefs/pref_value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

enum class PrefWriteKind
{
    Set,
    DeleteKey,
    DeleteAll
};

// One call of a setter or a delete, as the write listener sees it.
struct PrefWrite
{
    PrefWriteKind kind;
    std::string_view key;   // empty for DeleteAll
    const PrefValue* value; // the value set; null for the deletes
};

class PrefStore
{
public:
    // Called after every setter and delete call, including those that change nothing (setting the
    // value a key already has, deleting a missing key), so a trace sees each call the game makes.
    using WriteListener = std::function<void(const PrefWrite&)>;

    // An in-memory store that forgets everything when destroyed.
    PrefStore();
    // Loads the backend's saved values.
    explicit PrefStore(std::unique_ptr<PrefBackend> storage);
    // Writes pending changes, so nothing set is lost when a store is replaced or the game ends.
    ~PrefStore();

    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // A key that is missing or holds the other type reads as the default (an other type is logged
    // once per key); a text that spells a 32-bit integer ("500") reads as that number.
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    bool HasKey(std::string_view key) const;

    // A setter replaces a value of the other type.
    void SetInt(std::string_view key, std::int32_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Saves when something changed since the last successful save. Returns false when the save
    // failed; the store then stays dirty and the next Flush tries again.
    bool Flush();
    bool IsDirty() const { return dirty; }

    void SetWriteListener(WriteListener listener) { writeListener = std::move(listener); }

    const PrefMap& Values() const { return values; }
    PrefBackend& Backend() { return *backend; }

    // The integer a whole text spells ("500", "-3", " 7 "), if any.
    static std::optional<std::int32_t> SpelledInt(std::string_view text);

private:
    void Set(std::string_view key, PrefValue value);
    void ReportOtherType(std::string_view key, const std::string& what) const;
    void Notify(PrefWriteKind kind, std::string_view key, const PrefValue* value) const;

    std::unique_ptr<PrefBackend> backend;
    PrefMap values;
    bool dirty = false;
    WriteListener writeListener;
    mutable std::set<std::string, std::less<>> reportedKeys;
};

} // namespace engine
