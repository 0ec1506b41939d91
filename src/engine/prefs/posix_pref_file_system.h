#pragma once
// PrefFileSystem over the POSIX calls, the one the game uses.
#include "engine/prefs/pref_file_system.h"

namespace engine {

class PosixPrefFileSystem : public PrefFileSystem
{
public:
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
    // flock on <folder>/prefs.lock, a file that stays (it holds nothing).
    std::error_code LockFolder(const std::string& path, Handle& handle) override;
    void UnlockFolder(Handle handle) override;
    std::vector<std::string> ListFolder(const std::string& path) override;
};

} // namespace engine
