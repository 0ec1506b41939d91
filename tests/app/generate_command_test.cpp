// `sandmarch generate`: the files it writes load and check like any level, a second run writes the
// same bytes, and it replaces only level files it wrote itself.
#include "../../app/generate_command.h"

#include "app/program_run.h"
#include "engine/core/log.h"
#include "levelgen/level_generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using sandmarch::GenerateCommand;
using sandmarch::GenerateOptions;
using sandmarch::GenerateRunResult;

namespace {

// Runs the generate command inside the test process and judges it both by the exit code, error
// text and lines it returns and by what is on disk afterwards. Each test or case gets a scratch
// folder that is deleted when its object goes out of scope. The accepted runs look for the
// expected file names, and one also hands its folder to the real program's level check. The
// refused runs expect exit code 2, a telling error text and an output folder left as it was.
struct TempDir
{
    fs::path path;
    TempDir()
    {
        // The process id keeps test programs running at the same time apart, and the object's
        // address keeps apart the folders alive together in one process.
        path = fs::temp_directory_path() / ("sandmarch-generate-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(path);
    }
    // This also runs when an ASSERT fails, since that only returns from the test body. A symbolic
    // link is removed as a link, without following it.
    ~TempDir() { fs::remove_all(path); }
};

GenerateRunResult Generate(int64_t from, int64_t count, const fs::path& out)
{
    engine::Log::SetQuiet(true);
    return GenerateCommand::Run(GenerateOptions{from, count, out.string()});
}

} // namespace

TEST(GenerateCommand, WritesLevelFilesThatCheckAndAreTheSameOnASecondRun)
{
    TempDir dir;
    const fs::path out = dir.path / "levels";
    GenerateRunResult first = Generate(13, 3, out);
    ASSERT_EQ(first.exitCode, 0) << first.error;
    const std::vector<std::string> names = {"13-generated.json", "14-generated.json", "15-generated.json"};
    std::vector<std::string> texts;
    for (const std::string& name : names) {
        // This has to stop the test: Read gives empty text for a missing file, so two missing
        // files would later compare as equal.
        ASSERT_TRUE(fs::is_regular_file(out / name)) << name;
        texts.push_back(programtest::Read(out / name));
    }
    // The same folder is used again, so the command must accept its own earlier files as
    // replaceable. Their texts were read before this call because it writes over them.
    GenerateRunResult second = Generate(13, 3, out);
    ASSERT_EQ(second.exitCode, 0) << second.error;
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(programtest::Read(out / names[i]), texts[i]) << names[i];
    EXPECT_EQ(first.lines.back(), "wrote 3 levels to " + out.string());

    const programtest::RunResult check = programtest::RunGame("--check-levels --levels " + out.string());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("3 levels in"), std::string::npos) << check.output;
}

TEST(GenerateCommand, NamesKeepPlayOrderAcrossMoreDigits)
{
    TempDir dir;
    GenerateRunResult run = Generate(98, 3, dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.error;
    // Numbers 98 to 100 are padded to the width of the last one. Sorted as text, an unpadded "98-"
    // would come after "100-".
    for (const char* name : {"098-generated.json", "099-generated.json", "100-generated.json"})
        EXPECT_TRUE(fs::is_regular_file(dir.path / name)) << name;
}

TEST(GenerateCommand, ReplacesNothingItDidNotWrite)
{
    struct Case
    {
        const char* what;
        std::function<void(const fs::path& target, const fs::path& dir)> make;
    };
    const std::vector<Case> cases = {
        {"a hand-written level",
         [](const fs::path& t, const fs::path&) {
             std::ofstream(t) << R"({"format": 1, "comment": "my own level", "level": {}})";
         }},
        {"a file that is not JSON", [](const fs::path& t, const fs::path&) { std::ofstream(t) << "notes"; }},
        {"a symbolic link",
         [](const fs::path& t, const fs::path& d) {
             std::ofstream(d / "elsewhere.txt") << "keep me";
             fs::create_symlink(d / "elsewhere.txt", t);
         }},
        {"a folder", [](const fs::path& t, const fs::path&) { fs::create_directory(t); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path out = dir.path / "out";
        fs::create_directories(out);
        // The obstacle takes the second of the two names, 13 and 14. A command that checked each
        // target only just before writing it would already have left file 13 behind.
        const fs::path target = out / "14-generated.json";
        c.make(target, dir.path);
        // symlink_status looks at the link itself, so a link replaced by a regular file shows as a
        // changed type.
        const fs::file_type before = fs::symlink_status(target).type();
        // Text is kept for regular files only. It stays empty for the link and the folder, which
        // skips the text comparison below; the link's target is compared on its own.
        const std::string text =
            fs::is_regular_file(fs::symlink_status(target)) ? programtest::Read(target) : "";
        GenerateRunResult run = Generate(13, 2, out);
        EXPECT_EQ(run.exitCode, 2) << c.what;
        EXPECT_NE(run.error.find("14-generated.json"), std::string::npos) << c.what << ": " << run.error;
        EXPECT_NE(run.error.find("nothing written"), std::string::npos) << c.what << ": " << run.error;
        EXPECT_FALSE(fs::exists(out / "13-generated.json"))
            << c.what << ": a file was written before the refusal";
        EXPECT_EQ(fs::symlink_status(target).type(), before) << c.what;
        if (!text.empty()) { EXPECT_EQ(programtest::Read(target), text) << c.what; }
        if (before == fs::file_type::symlink) {
            EXPECT_EQ(programtest::Read(dir.path / "elsewhere.txt"), "keep me");
        }
    }
}

TEST(GenerateCommand, RefusesBadOptions)
{
    TempDir dir;
    std::ofstream(dir.path / "plain-file") << "x";
    struct Case
    {
        int64_t from, count;
        fs::path out;
        const char* expected;
    };
    // The fourth case starts 5 below the highest number and asks for 10 levels, so its last would
    // be 4 past the limit although its first is allowed.
    for (const Case& c : {Case{0, 3, dir.path / "a", "--from"}, Case{13, 0, dir.path / "a", "--count"},
                          Case{13, GenerateCommand::kMaxCount + 1, dir.path / "a", "--count"},
                          Case{LevelGenerator::kMaxNumber - 5, 10, dir.path / "a", "past the last level"},
                          Case{13, 2, dir.path / "plain-file", "is not a folder"}}) {
        GenerateRunResult run = Generate(c.from, c.count, c.out);
        EXPECT_EQ(run.exitCode, 2) << c.expected;
        EXPECT_NE(run.error.find(c.expected), std::string::npos) << run.error;
    }
    // The first four cases share this folder name, so one look after the loop shows that none of
    // them created it before refusing.
    EXPECT_FALSE(fs::exists(dir.path / "a"));
}
