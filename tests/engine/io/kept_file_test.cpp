/*
 * Writes blocks of bytes to a file under a numeric key and reads them back, then spoils the file
 * in several ways to show that the reader gets an empty optional instead of altered data. The
 * damage test keeps the raw contents of a good file and puts changed copies in its place before
 * each read. The checksum is also tested directly, without a file.
 */
#include "app/program_run.h"
#include "engine/io/kept_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using programtest::TempDir;

namespace {

// A fixed pattern, the same on each run. The factor 131 is odd, so the values repeat only after
// 256 bytes, and shifted or swapped data would show. It starts 7, 138, 13, as 2 * 131 + 7 = 269
// wraps to 13.
std::vector<uint8_t> Bytes(size_t n)
{
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 131 + 7);
    return b;
}

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file. The temporary stream is closed at the end of the statement, so a read
// that follows sees all the bytes.
void WriteAll(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

} // namespace

TEST(KeptFile, ReadsBackWhatWasKeptUnderItsKey)
{
    TempDir dir("sandmarch-kept-");
    const std::string path = (dir.path / "sub" / "blob.kept").string(); // the folder is made
    for (size_t n : {size_t{0}, size_t{5}, size_t{32}, size_t{1000}}) {
        const std::vector<uint8_t> bytes = Bytes(n);
        ASSERT_TRUE(engine::WriteKept(path, 42, bytes)) << n;
        std::optional<std::vector<uint8_t>> read = engine::ReadKept(path, 42);
        // For n = 0 too: an empty block that was kept is present and empty, which differs from a
        // missing one.
        ASSERT_TRUE(read.has_value()) << n;
        EXPECT_EQ(*read, bytes) << n;
    }
    // Nothing but the file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path / "sub"), fs::directory_iterator()), 1);
}

TEST(KeptFile, AnotherKeyADamagedOrCutFileReadsAsMissing)
{
    TempDir dir("sandmarch-kept-");
    const fs::path path = dir.path / "blob.kept";
    ASSERT_TRUE(engine::WriteKept(path.string(), 7, Bytes(100)));
    const std::string good = ReadAll(path);
    EXPECT_FALSE(engine::ReadKept(path.string(), 8).has_value()) << "another key";
    EXPECT_FALSE(engine::ReadKept((dir.path / "none").string(), 7).has_value()) << "no file";
    // Returns a copy of the good file with one bit changed and the length unchanged. An offset
    // past the end changes nothing, and the case would then fail because the file still reads.
    auto flipped = [&good](size_t at) {
        std::string s = good;
        if (at < s.size()) s[at] = static_cast<char>(s[at] ^ 0x10);
        return s;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"a byte of the data flipped", flipped(40)},
        {"a byte of the checksum flipped", flipped(good.size() - 1)},
        {"another magic", flipped(0)},
        {"cut short", good.substr(0, good.size() - 9)},
        {"longer than its header says", good + "tail"},
        {"only half a header", good.substr(0, 12)},
        {"empty", std::string()},
    };
    for (const auto& [what, spoiled] : cases) {
        WriteAll(path, spoiled);
        // Read with the key it was written under, so only the damage can be the reason for the
        // refusal.
        EXPECT_FALSE(engine::ReadKept(path.string(), 7).has_value()) << what;
    }
    // Restoring the original bytes makes the file readable again, which shows that the refusals
    // came from the contents and not from the path.
    WriteAll(path, good);
    EXPECT_TRUE(engine::ReadKept(path.string(), 7).has_value());
}

TEST(KeptFile, AFolderThatCannotBeWrittenLeavesNoFile)
{
    TempDir dir("sandmarch-kept-");
    // A file where the folder should be.
    WriteAll(dir.path / "taken", "x");
    // No folder can be created at a path that is already a regular file, so the write has to
    // report failure.
    EXPECT_FALSE(engine::WriteKept((dir.path / "taken" / "blob.kept").string(), 1, Bytes(10)));
    EXPECT_FALSE(engine::ReadKept((dir.path / "taken" / "blob.kept").string(), 1).has_value());
}

TEST(KeptFile, ChecksumChangesWithAnyWordAndWithTheLength)
{
    std::vector<uint8_t> bytes = Bytes(96);
    const uint64_t base = engine::KeptChecksum(bytes.data(), bytes.size(), engine::kKeptSeed);
    // Offsets from the first byte to the last, so that neither end of the data is left out of the
    // sum.
    for (size_t at : {size_t{0}, size_t{31}, size_t{64}, size_t{95}}) {
        std::vector<uint8_t> changed = bytes;
        changed[at] ^= 0x80;
        EXPECT_NE(engine::KeptChecksum(changed.data(), changed.size(), engine::kKeptSeed), base) << at;
    }
    std::vector<uint8_t> longer = bytes;
    // A zero byte adds nothing to a plain sum; the result changes only if the length or position
    // counts as well.
    longer.push_back(0);
    EXPECT_NE(engine::KeptChecksum(longer.data(), longer.size(), engine::kKeptSeed), base);
    EXPECT_NE(engine::KeptChecksum(bytes.data(), bytes.size(), engine::kKeptSeed + 1), base);
}
