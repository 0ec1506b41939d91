#pragma once
// Keeps preferences in one JSON file, prefs.json, in a folder of its own.
//
// Saving replaces the file atomically: the new text goes to a temporary file in the same folder,
// which is synced, renamed over prefs.json, and then the folder is synced. A crash or a failed step
// at any point leaves either the old file or the new one, never a mix or an empty file.
//
// A file that cannot be read or is not a valid preference file is moved aside as
// prefs.json.bad-<unix seconds> (never overwriting an earlier one), reported once, and the game
// starts from defaults; a missing file is simply a fresh install.
#include "engine/prefs/pref_backend.h"
#include "engine/prefs/pref_file_system.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class FilePrefBackend : public PrefBackend
{
public:
    static constexpr const char* kFileName = "prefs.json";

    // The folder used when the command line names none: $XDG_DATA_HOME/sandmarch, or
    // ~/.local/share/sandmarch when that is unset or not an absolute path.
    static std::string DefaultFolder();

    // An empty folder means DefaultFolder(); fileSystem defaults to the real one.
    explicit FilePrefBackend(std::string folder, std::shared_ptr<PrefFileSystem> fileSystem = nullptr);

    // Seconds since 1970 for naming a damaged file; tests replace it to force a name collision.
    void SetClock(std::function<std::int64_t()> clock) { this->clock = std::move(clock); }

    PrefMap Load() override;
    bool Save(const PrefMap& values) override;

    const std::string& Folder() const { return folder; }
    const std::string& FilePath() const { return filePath; }
    const std::string& TempPath() const { return tempPath; }

private:
    void MoveAside(const std::string& reason);
    bool FailSave(const char* step, const std::string& path, std::error_code error, bool replaced = false);

    std::string folder;
    std::string filePath;
    std::string tempPath;
    std::shared_ptr<PrefFileSystem> fs;
    std::function<std::int64_t()> clock;
    // A save that keeps failing (a full or read-only disk) is retried every frame; only the first
    // failure of a run is logged so the log is not flooded.
    bool lastSaveFailed = false;
};

} // namespace engine
