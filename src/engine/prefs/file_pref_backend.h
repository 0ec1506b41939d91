#pragma once
// Keeps preferences in one JSON file, prefs.json, in a folder of its own.
//
// Saving replaces the file atomically: the new text goes to a temporary file in the same folder,
// which is synced, renamed over prefs.json, and then the folder is synced. A crash or a failed step
// at any point leaves either the old file or the new one, never a mix or an empty file.
//
// A file that cannot be read or is not a valid preference file is moved aside as
// prefs.json.bad-<unix seconds> (never overwriting an earlier one), reported once, and the game
// starts from defaults; a missing file is simply a fresh install. A file that is fine but for some
// keys (a hand edit that wrote null or true) keeps every other key: those keys start from their
// defaults, and a copy of the file as it was is kept under the same .bad- name. When the damaged
// file cannot be moved or copied aside, nothing is saved in this run, so it survives as it is.
//
// One process at a time owns the folder: Load takes an exclusive lock (prefs.lock) and keeps it
// while the backend lives. A second one finds it taken, reads nothing and never saves
// (HeldByAnotherCopy); the app then stops. Each writer also has a temporary file of its own.
#include "engine/prefs/pref_backend.h"
#include "engine/prefs/pref_file_system.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FilePrefBackend : public PrefBackend
{
public:
    static constexpr const char* kFileName = "prefs.json";

    // The folder used when the command line names none: $XDG_DATA_HOME/sandmarch, or
    // ~/.local/share/sandmarch when that is unset or not an absolute path.
    static std::string DefaultFolder();

    // Whether another process holds the lock of this folder now (an empty folder means the default
    // one), so that a second copy can stop before it opens a window. Load decides for good.
    static bool InUseByAnotherCopy(const std::string& folder);

    // An empty folder means DefaultFolder(); fileSystem defaults to the real one.
    explicit FilePrefBackend(std::string saveFolder, std::shared_ptr<PrefFileSystem> fileSystem = nullptr);
    ~FilePrefBackend() override;
    FilePrefBackend(const FilePrefBackend&) = delete;
    FilePrefBackend& operator=(const FilePrefBackend&) = delete;

    // Seconds since 1970 for naming a damaged file; tests replace it to force a name collision.
    void SetClock(std::function<std::int64_t()> unixSeconds) { clock = std::move(unixSeconds); }

    PrefMap Load() override;
    bool Save(const PrefMap& values) override;

    const std::string& Folder() const { return folder; }
    const std::string& FilePath() const { return filePath; }
    const std::string& TempPath() const { return tempPath; }
    // Another running copy holds the folder's lock: this backend neither read nor will write it.
    bool HeldByAnotherCopy() const { return heldElsewhere; }
    // Nothing is written in this run (the folder is another copy's, or a damaged file could not be
    // set aside); Save then fails without touching the disk.
    bool SavingDisabled() const { return savingDisabled; }

private:
    bool MoveAside(const std::string& reason);
    bool CopyAside(const std::string& text, const std::vector<std::string>& problems);
    std::string FreeAsideName();
    void RemoveStaleTempFiles();
    bool FailSave(const char* step, const std::string& path, std::error_code error, bool replaced = false);

    std::string folder;
    std::string filePath;
    std::string tempPath;
    std::shared_ptr<PrefFileSystem> fs;
    std::function<std::int64_t()> clock;
    // A save that keeps failing (a full or read-only disk) is retried every frame; only the first
    // failure of a run is logged so the log is not flooded.
    bool lastSaveFailed = false;
    bool savingDisabled = false;
    bool heldElsewhere = false;
    PrefFileSystem::Handle lockHandle = -1;
};

} // namespace engine
