/*
 * Turns each file step into a system call, or a short loop over one, and hands failures back as
 * error codes. A durable save runs through CreateFile, Write, Sync, Close, Rename and SyncFolder
 * in that order, passing the descriptor along as a plain int. The one state kept here is a
 * process-wide table of folder locks behind a mutex: holders within this process share one flock,
 * while another process is refused at once.
 */
#include "engine/prefs/posix_pref_file_system.h"

#include "engine/io/file_reader.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

// Call this right after the failing call, since a later one may overwrite errno.
std::error_code LastError() { return {errno, std::generic_category()}; }

} // namespace

std::error_code PosixPrefFileSystem::ReadFile(const std::string& path, std::string& contents)
{
    FileReadResult read = ReadWholeFile(path, FileLimit::kPrefs, "a preference file");
    contents = std::move(read.text);
    return read.code;
}

bool PosixPrefFileSystem::Exists(const std::string& path)
{
    struct stat info
    {};
    // lstat does not follow links, so even a dangling link counts as a taken name.
    return ::lstat(path.c_str(), &info) == 0;
}

std::error_code PosixPrefFileSystem::CreateFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) return error;
    // create_directories accepts an existing name without checking that it is a folder.
    if (!std::filesystem::is_directory(path, error) && !error) {
        return std::make_error_code(std::errc::not_a_directory);
    }
    return error;
}

std::error_code PosixPrefFileSystem::CreateFile(const std::string& path, Handle& handle)
{
    handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (handle < 0) return LastError();
    return {};
}

std::error_code PosixPrefFileSystem::Write(Handle handle, std::string_view data)
{
    // write may take fewer bytes than asked: of 10 bytes with a return of 4, the view drops 4 and
    // the next pass writes the other 6. EINTR means nothing was written, so the same bytes go
    // again.
    while (!data.empty()) {
        ssize_t n = ::write(handle, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::error_code PosixPrefFileSystem::Sync(Handle handle)
{
    if (::fsync(handle) != 0) return LastError();
    return {};
}

std::error_code PosixPrefFileSystem::Close(Handle handle)
{
    // Linux releases the descriptor even when close fails, so it is never retried.
    if (::close(handle) != 0) return LastError();
    return {};
}

std::error_code PosixPrefFileSystem::Rename(const std::string& from, const std::string& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0) return LastError();
    return {};
}

std::error_code PosixPrefFileSystem::SyncFolder(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LastError();
    std::error_code result;
    // The error is taken before close, which could change errno.
    if (::fsync(fd) != 0) result = LastError();
    ::close(fd);
    return result;
}

std::error_code PosixPrefFileSystem::Remove(const std::string& path)
{
    if (::unlink(path.c_str()) != 0) return LastError();
    return {};
}

namespace {

// The locks this process holds, by lock file, each with the number of holders.
struct HeldLock
{
    dev_t device;
    ino_t inode;
    int fd;
    int holders;
};
std::mutex gLocksMutex;
std::vector<HeldLock> gLocks;

} // namespace

std::error_code PosixPrefFileSystem::LockFolder(const std::string& path, Handle& handle)
{
    handle = -1;
    int fd = ::open((path + "/prefs.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return LastError();
    struct stat info
    {};
    if (::fstat(fd, &info) != 0) {
        std::error_code error = LastError();
        ::close(fd);
        return error;
    }
    // Held from the search through flock to the new entry, so two threads cannot both miss the
    // entry and then compete for the lock.
    std::lock_guard guard(gLocksMutex);
    for (HeldLock& held : gLocks) {
        // Device and inode identify the lock file however the folder's path is spelled. Without
        // this match, a second lock in the same process would go through a separate open file and
        // be refused by the first.
        if (held.device == info.st_dev && held.inode == info.st_ino) {
            ::close(fd); // closing another descriptor of the file keeps a flock of this one
            ++held.holders;
            handle = held.fd;
            return {};
        }
    }
    // The lock belongs to the open file, so it ends with the process however that ends (a kill
    // included) and never needs cleaning up.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        std::error_code error = errno == EWOULDBLOCK
                                    ? std::make_error_code(std::errc::resource_unavailable_try_again)
                                    : LastError();
        ::close(fd);
        return error;
    }
    gLocks.push_back({info.st_dev, info.st_ino, fd, 1});
    handle = fd;
    return {};
}

void PosixPrefFileSystem::UnlockFolder(Handle handle)
{
    std::lock_guard guard(gLocksMutex);
    for (auto it = gLocks.begin(); it != gLocks.end(); ++it) {
        if (it->fd != handle) continue;
        // With two holders, the first unlock lowers the count to 1 and keeps the lock; the second
        // closes the descriptor, which releases the flock. A handle not in the table, such as -1,
        // is ignored.
        if (--it->holders == 0) {
            ::close(it->fd);
            gLocks.erase(it);
        }
        return;
    }
}

std::vector<std::string> PosixPrefFileSystem::ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code error;
    // An error while stepping ends the loop, and the names gathered so far are returned.
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    return names;
}

} // namespace engine
