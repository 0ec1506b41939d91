// Where the program finds its data when it is installed or unpacked somewhere: always from its own
// location, never from the folder it is started in.
#include "app/program_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace {

using programtest::RunResult;
using programtest::TempDir;

struct Layout
{
    TempDir dir{"sandmarch-layout-"};
    fs::path cwd = dir.path / "cwd";

    Layout()
    {
        // The folder the program is started in holds broken data files of its own.
        fs::create_directories(cwd / "assets" / "levels");
        dir.Write("cwd/assets/config.json", "{ not json");
        dir.Write("cwd/assets/levels/level_1.json", "{ not json");
    }
    fs::path Install(const fs::path& binary, const fs::path& data) const
    {
        fs::create_directories(binary.parent_path());
        fs::copy_file(SANDMARCH_BINARY, binary);
        fs::create_directories(data.parent_path());
        fs::copy(fs::path(SANDMARCH_SOURCE_DIR) / "assets", data, fs::copy_options::recursive);
        return binary;
    }
    RunResult CheckLevels(const fs::path& binary) const
    {
        return programtest::RunCommand("cd " + cwd.string() + " && env -u SANDMARCH_ASSETS " +
                                       binary.string() + " --check-levels 2>&1");
    }
};

} // namespace

TEST(InstalledLayout, TheProgramReadsTheDataBesideItNotTheWorkingFolders)
{
    struct Case
    {
        const char* name;
        const char* binary; // below the scratch folder
        const char* data;   // where the data files go
    };
    const Case cases[] = {
        {"installed under a prefix", "prefix/bin/sandmarch", "prefix/share/sandmarch"},
        {"unpacked in one folder", "game/sandmarch", "game/assets"},
    };
    for (const Case& c : cases) {
        Layout layout;
        fs::path binary = layout.Install(layout.dir.path / c.binary, layout.dir.path / c.data);
        RunResult run = layout.CheckLevels(binary);
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.output;
        EXPECT_NE(run.output.find("in " + (layout.dir.path / c.data / "levels").string() + ": all fine"),
                  std::string::npos)
            << c.name << "\n"
            << run.output;
        EXPECT_EQ(run.output.find(layout.cwd.string()), std::string::npos) << c.name << "\n" << run.output;
    }
}
