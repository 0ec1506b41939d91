#include "engine/prefs/posix_pref_file_system.h"

#include "engine/io/file_reader.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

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
    if (::fsync(fd) != 0) result = LastError();
    ::close(fd);
    return result;
}

std::error_code PosixPrefFileSystem::Remove(const std::string& path)
{
    if (::unlink(path.c_str()) != 0) return LastError();
    return {};
}

} // namespace engine
