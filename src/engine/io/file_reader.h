#pragma once
// The one way the game reads a whole file: regular files only (a folder, a FIFO, a device or a link
// to one is refused before it is opened for reading, so /dev/zero cannot fill memory and a FIFO
// cannot hang the start), never more than a limit chosen per kind of file, and an error that names
// the file and says what is wrong with it.
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

inline constexpr std::size_t kMiB = std::size_t{1} << 20;

// Size limits per kind of file. Each is far above what the game writes or ships, and low enough that
// a wrong file is refused at once instead of being parsed for minutes.
namespace FileLimit {
inline constexpr std::size_t kPrefs = 1 * kMiB;
inline constexpr std::size_t kConfig = 1 * kMiB;
inline constexpr std::size_t kTranslation = 4 * kMiB;
inline constexpr std::size_t kLevel = 16 * kMiB;
inline constexpr std::size_t kScript = 64 * kMiB;
inline constexpr std::size_t kFont = 64 * kMiB;
} // namespace FileLimit

// Why a read failed, beyond what errno can say.
enum class FileReadErrc
{
    NotRegularFile = 1,
    TooLarge,
};
const std::error_category& FileReadCategory();
std::error_code make_error_code(FileReadErrc e);

struct FileReadResult
{
    std::string text;
    std::error_code code; // empty on success; no_such_file_or_directory for a missing file
    std::string error;    // "PATH: what is wrong", empty on success

    bool ok() const { return !code; }
};

// Reads all of `path`, refusing anything but a regular file of at most `maxBytes` bytes. `kind`
// names the file in the size message ("a level file").
FileReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string_view kind = "a file");

// What lies at `path`, for messages: "a folder", "a FIFO", "a device", "a socket", "a file", or
// "nothing" (a dangling link counts as nothing). Links are followed.
std::string DescribeFileType(const std::string& path);

} // namespace engine

template <> struct std::is_error_code_enum<engine::FileReadErrc> : std::true_type
{};
