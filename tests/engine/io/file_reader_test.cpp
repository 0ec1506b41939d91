/*
 * Checks that reading a whole file returns the contents of a regular file and refuses other kinds
 * of path with an error that names them. Both tests work in a temporary folder that ReaderFolder
 * creates and removes, filled with real files, links and a FIFO. ReadWholeFile gets a path, a byte
 * limit and a phrase for its messages, and the tests look at the text, error and code of its
 * result.
 */
#include "engine/io/file_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

class ReaderFolder
{
public:
    ReaderFolder()
    {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        path = fs::path(::testing::TempDir()) / ("sandmarch_reader_" + std::to_string(::getpid()));
        // Clears anything an earlier run with the same process id left behind.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ReaderFolder()
    {
        // With an error code, remove_all reports a failure instead of throwing out of the
        // destructor, which would end the program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string At(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

TEST(FileReader, ReadsRegularFilesAndRefusesEverythingElseByName)
{
    ReaderFolder dir;
    std::ofstream(dir.At("small.json"), std::ios::binary) << "{\"a\": 1}";
    std::ofstream(dir.At("big.json"), std::ios::binary) << std::string(2048, 'x');
    ASSERT_EQ(::mkfifo(dir.At("fifo").c_str(), 0600), 0);
    fs::create_directory(dir.At("folder"));
    // Reading /dev/zero never reaches an end, so the reader has to judge what the link leads to
    // before it reads.
    fs::create_symlink("/dev/zero", dir.At("zero"));
    fs::create_symlink(dir.At("small.json"), dir.At("link.json"));
    fs::create_symlink(dir.At("gone.json"), dir.At("dangling"));

    struct Case
    {
        const char* name;
        std::string path;
        std::string expected; // the text, or part of the error
        bool ok;
    };
    const std::vector<Case> cases = {
        {"regular file", dir.At("small.json"), "{\"a\": 1}", true},
        {"link to a regular file", dir.At("link.json"), "{\"a\": 1}", true},
        {"exactly at the limit", dir.At("big.json"), std::string(2048, 'x'), true},
        {"missing", dir.At("none.json"), "none.json: no such file", false},
        {"dangling link", dir.At("dangling"), "dangling: no such file", false},
        {"folder", dir.At("folder"), "folder: is a folder, not a regular file", false},
        // Opening a FIFO for reading would wait for a writer; the test would hang here.
        {"FIFO", dir.At("fifo"), "fifo: is a FIFO, not a regular file", false},
        {"link to /dev/zero", dir.At("zero"), "zero: is a device, not a regular file", false},
        {"a device itself", "/dev/null", "/dev/null: is a device, not a regular file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit equals the size of big.json, which shows that a file of exactly the limit is
        // still accepted.
        FileReadResult r = ReadWholeFile(c.path, 2048, "a test file");
        EXPECT_EQ(r.ok(), c.ok) << r.error;
        if (c.ok) {
            EXPECT_EQ(r.text, c.expected);
        } else {
            EXPECT_TRUE(r.text.empty());
            // Only a part is compared, because the full message also holds the temporary folder's
            // path.
            EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
        }
    }
    EXPECT_EQ(ReadWholeFile(dir.At("none.json"), 10).code, std::errc::no_such_file_or_directory);
}

TEST(FileReader, AFileOverItsLimitIsRefusedWithBothSizes)
{
    ReaderFolder dir;
    // One byte over: 1048576 + 1 = 1048577, the size the message has to give.
    std::ofstream(dir.At("big.json"), std::ios::binary) << std::string(kMiB + 1, 'x');
    FileReadResult r = ReadWholeFile(dir.At("big.json"), kMiB, "a preference file");
    EXPECT_EQ(r.code, FileReadErrc::TooLarge);
    EXPECT_NE(r.error.find("holds 1048577 bytes; a preference file may hold at most 1 MiB"),
              std::string::npos)
        << r.error;
}

} // namespace
} // namespace engine
