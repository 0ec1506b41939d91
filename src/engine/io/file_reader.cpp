/*
 * Reads a whole file into a string within a size limit, or returns an error code with a message
 * that starts with the path. ReadWholeFile opens first and then checks the type and size on the
 * open descriptor, before it reads in blocks up to the end. Failures go through Fail, which fills
 * in code and message together. System errors keep their errno value in the generic category,
 * while the two refusals decided here have an error category of their own.
 */
#include "engine/io/file_reader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

class FileReadCategoryImpl : public std::error_category
{
public:
    const char* name() const noexcept override { return "file read"; }
    // The fallback after the switch serves values outside the enum, since an error_code can carry
    // any int.
    std::string message(int value) const override
    {
        switch (static_cast<FileReadErrc>(value)) {
        case FileReadErrc::NotRegularFile:
            return "not a regular file";
        case FileReadErrc::TooLarge:
            return "larger than the size limit";
        }
        return "unknown error";
    }
};

std::string TypeOf(mode_t mode)
{
    if (S_ISREG(mode)) return "a file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Uses MiB only when nothing is lost: 16777216 gives "16 MiB", but 1048577 gives "1048577 bytes".
std::string Size(std::size_t bytes)
{
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

FileReadResult Fail(const std::string& path, std::error_code code, std::string what)
{
    FileReadResult r;
    r.code = code;
    r.error = path + ": " + std::move(what);
    return r;
}

} // namespace

const std::error_category& FileReadCategory()
{
    // Error categories are compared by address, so there must be exactly one instance for codes to
    // compare equal.
    static const FileReadCategoryImpl category;
    return category;
}

// Found by argument-dependent lookup; together with the is_error_code_enum specialisation it lets
// a FileReadErrc be passed directly where Fail takes a std::error_code.
std::error_code make_error_code(FileReadErrc e) { return {static_cast<int>(e), FileReadCategory()}; }

std::string DescribeFileType(const std::string& path)
{
    struct stat info
    {};
    // Uses stat rather than open, so looking at a FIFO cannot block.
    if (::stat(path.c_str(), &info) != 0) return "nothing";
    return TypeOf(info.st_mode);
}

FileReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string_view kind)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever. It changes
    // nothing for a regular file.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // errno is copied at once because later calls may overwrite it. For the same reason the
        // failure branches below build the code before they close the descriptor.
        const std::error_code code(errno, std::generic_category());
        if (code == std::errc::no_such_file_or_directory) return Fail(path, code, "no such file");
        return Fail(path, code, "cannot be read (" + code.message() + ")");
    }
    struct stat info
    {};
    // fstat asks about the file already open, so the answer holds for what is read below even if
    // the path is replaced in the meantime.
    if (::fstat(fd, &info) != 0) {
        const std::error_code code(errno, std::generic_category());
        ::close(fd);
        return Fail(path, code, "cannot be read (" + code.message() + ")");
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fail(path, FileReadErrc::NotRegularFile,
                    "is " + TypeOf(info.st_mode) + ", not a regular file");
    }
    auto tooLarge = [&](std::size_t bytes, bool atLeast) {
        return Fail(path, FileReadErrc::TooLarge,
                    "holds " + std::string(atLeast ? "more than " : "") + std::to_string(bytes) + " bytes; " +
                        std::string(kind) + " may hold at most " + Size(maxBytes));
    };
    // The sign is tested before the cast, as a negative size would turn into a huge unsigned one.
    // A file of exactly maxBytes passes.
    if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge(static_cast<std::size_t>(info.st_size), false);
    }

    FileReadResult result;
    // Only a hint to save reallocations; the loop reads to the real end of the file, whatever size
    // was reported.
    result.text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        // A read interrupted by a signal (EINTR) matches none of the branches below and is simply
        // tried again.
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // A file that grows while it is read is held to the same limit.
            if (result.text.size() + static_cast<std::size_t>(n) > maxBytes) {
                ::close(fd);
                // The final size is unknown here, hence "more than" the limit instead of a number
                // of bytes. The text read so far is discarded.
                return tooLarge(maxBytes, true);
            }
            result.text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            const std::error_code code(errno, std::generic_category());
            ::close(fd);
            return Fail(path, code, "cannot be read (" + code.message() + ")");
        }
    }
    ::close(fd);
    return result;
}

} // namespace engine
