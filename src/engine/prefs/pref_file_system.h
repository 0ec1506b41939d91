#pragma once
// The file operations the preference file needs, one call per step, so that tests can fail any
// single step or stand in for a disk that loses whatever was not synced when the power went.
// Every call reports failure as an error code (empty on success); none throws.
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

class PrefFileSystem
{
public:
    using Handle = int;

    virtual ~PrefFileSystem() = default;

    // Reads a whole file. A missing file gives std::errc::no_such_file_or_directory.
    virtual std::error_code ReadFile(const std::string& path, std::string& contents) = 0;
    // Whether anything (file, folder, link) exists under this name.
    virtual bool Exists(const std::string& path) = 0;
    // Creates a folder and its missing parents; an existing folder is success.
    virtual std::error_code CreateFolder(const std::string& path) = 0;

    // Opens a file for writing, creating it or cutting it to zero length.
    virtual std::error_code CreateFile(const std::string& path, Handle& handle) = 0;
    // Writes all of data (short writes are continued, not reported).
    virtual std::error_code Write(Handle handle, std::string_view data) = 0;
    // Makes the file's data durable.
    virtual std::error_code Sync(Handle handle) = 0;
    // Releases the handle even when it reports an error.
    virtual std::error_code Close(Handle handle) = 0;

    // Replaces `to` with `from` in one step (both in the same folder).
    virtual std::error_code Rename(const std::string& from, const std::string& to) = 0;
    // Makes the folder's entries (a rename into it) durable.
    virtual std::error_code SyncFolder(const std::string& path) = 0;
    virtual std::error_code Remove(const std::string& path) = 0;

    // Takes an exclusive lock on the folder until UnlockFolder; another process holding it gives
    // std::errc::resource_unavailable_try_again at once. Within one process the lock is shared, so
    // a test may open a second store on a folder while the first still lives. A file system that
    // stands in for a disk in tests holds no lock and always succeeds.
    virtual std::error_code LockFolder(const std::string& path, Handle& handle)
    {
        (void)path;
        handle = -1;
        return {};
    }
    virtual void UnlockFolder(Handle handle) { (void)handle; }
    // The names of the entries of a folder (no path); empty when it cannot be listed.
    virtual std::vector<std::string> ListFolder(const std::string& path)
    {
        (void)path;
        return {};
    }
};

} // namespace engine
