#pragma once
// An in-memory disk for the preference file that behaves like a real one when the power goes: file
// data reaches the disk only when the file is synced, and new names (a created file, a rename) only
// when their folder is synced. PowerCut() throws away everything that was not synced, the way the
// next boot would find the disk. CutBefore() makes the chosen step and every one after it fail, as a
// process that died at that moment would never run them.
#include "engine/pref_save_step.h"
#include "engine/prefs/pref_file_system.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace reliability {

class PowerCutFileSystem : public engine::PrefFileSystem
{
public:
    using Step = enginetest::PrefSaveStep;

    // When true, PowerCut keeps names that were never synced (some file systems write a rename out
    // early on their own), while still dropping file data that was not synced.
    explicit PowerCutFileSystem(bool keepNames = false) : keepUnsyncedNames(keepNames) {}

    void CutBefore(Step step) { cutAt = step; }
    // The disk after a reboot: only synced data under synced names (or any names, see above).
    void PowerCut();
    // A file's text as a reader would see it now; empty optional-like flag when missing.
    bool Read(const std::string& path, std::string& text) const;
    std::vector<std::string> Names() const;

    std::error_code ReadFile(const std::string& path, std::string& contents) override;
    bool Exists(const std::string& path) override;
    std::error_code CreateFolder(const std::string& path) override;
    std::error_code CreateFile(const std::string& path, Handle& handle) override;
    std::error_code Write(Handle handle, std::string_view data) override;
    std::error_code Sync(Handle handle) override;
    std::error_code Close(Handle handle) override;
    std::error_code Rename(const std::string& from, const std::string& to) override;
    std::error_code SyncFolder(const std::string& path) override;
    std::error_code Remove(const std::string& path) override;

private:
    struct Inode
    {
        std::string data;   // what a reader sees
        std::string synced; // what survives a power cut
    };

    // Once the cut step is reached the process is gone: that step and all later ones do nothing.
    bool Dead(Step step);

    bool keepUnsyncedNames;
    Step cutAt = Step::None;
    bool dead = false;
    std::map<std::string, std::shared_ptr<Inode>> names;       // the folder as a reader sees it
    std::map<std::string, std::shared_ptr<Inode>> syncedNames; // the folder as the disk holds it
    std::map<Handle, std::shared_ptr<Inode>> open;
    Handle nextHandle = 3;
};

} // namespace reliability
