// `sandmarch --version`, and how a build finds the commit it is made from.
#include "app/program_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

namespace {

using programtest::Read;
using programtest::RunGame;
using programtest::TempDir;

// Runs the build step that writes the commit header for the tree at `source`; returns the commit.
std::string CommitOf(const TempDir& dir, const std::filesystem::path& source)
{
    std::filesystem::path header = dir.path / "commit.h";
    std::string command = std::string(SANDMARCH_CMAKE) + " -DSOURCE_DIR=" + source.string() +
                          " -DOUTPUT=" + header.string() +
                          " -P " SANDMARCH_SOURCE_DIR "/cmake/git_commit.cmake";
    // Both failure results are texts in angle brackets, which equal neither a commit nor
    // "unknown", so the caller's comparison fails and prints the cause.
    if (std::system(command.c_str()) != 0) return "<script failed>";
    std::smatch m;
    std::string text = Read(header);
    static const std::regex define("#define SANDMARCH_GIT_COMMIT \"([^\"]*)\"");
    return std::regex_search(text, m, define) ? m[1].str() : "<no define in: " + text + ">";
}

bool HaveGit() { return std::system("git --version >/dev/null 2>&1") == 0; }

} // namespace

TEST(Version, PrintsTheReleaseAndTheCommitAndExits)
{
    programtest::RunResult run = RunGame("--version");
    EXPECT_EQ(run.exitCode, 0);
    // The dots of the version are escaped so that each matches only a dot: "1.2" becomes "1\.2" in
    // the pattern. The whole output must match, with stderr mixed in, so one extra line from the
    // program fails the test.
    std::regex expected("sandmarch " +
                        std::regex_replace(std::string(SANDMARCH_VERSION), std::regex("\\."), "\\.") +
                        " \\(commit ([0-9a-f]{12,}(-dirty)?|unknown)\\)\n");
    EXPECT_TRUE(std::regex_match(run.output, expected)) << run.output;
}

TEST(Version, ATreeOutsideGitReadsUnknown)
{
    TempDir dir("sandmarch-version-");
    std::filesystem::create_directories(dir.path / "src");
    EXPECT_EQ(CommitOf(dir, dir.path / "src"), "unknown");
}

TEST(Version, ATarballUnpackedInsideAnotherRepositoryReadsUnknown)
{
    if (!HaveGit()) GTEST_SKIP() << "git is not installed";
    TempDir dir("sandmarch-version-");
    // The outer repository has a commit of its own, which must not be taken for the game's.
    std::string git = "git -C " + dir.path.string() + " -c user.name=t -c user.email=t@t ";
    ASSERT_EQ(std::system(("git init -q " + dir.path.string()).c_str()), 0);
    // An empty commit is enough to give the outer repository a HEAD that a search through the
    // parent folders could find.
    ASSERT_EQ(std::system((git + "commit -q --allow-empty -m outer").c_str()), 0);
    std::filesystem::create_directories(dir.path / "unpacked");
    EXPECT_EQ(CommitOf(dir, dir.path / "unpacked"), "unknown");
}

TEST(Version, ACheckoutReadsItsCommitAndMarksLocalChanges)
{
    if (!HaveGit()) GTEST_SKIP() << "git is not installed";
    TempDir dir("sandmarch-version-");
    // The name and address are given on the command line so that the commit works on a machine
    // where git has no user set up.
    std::string git = "git -C " + dir.path.string() + " -c user.name=t -c user.email=t@t ";
    ASSERT_EQ(std::system(("git init -q " + dir.path.string()).c_str()), 0);
    dir.Write("a.txt", "one\n");
    ASSERT_EQ(std::system((git + "add a.txt && " + git + "commit -qm one").c_str()), 0);
    // The header is written outside the checkout, since inside it would be a new file in the very
    // tree whose state is being read.
    TempDir out("sandmarch-version-out-");
    FILE* pipe = popen((git + "rev-parse --short=12 HEAD").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[64] = {};
    // fgets keeps the line end, which is stripped before comparing. If git printed nothing, head
    // is empty and the length check stops the test.
    std::string head = fgets(buffer, sizeof buffer, pipe) ? buffer : "";
    pclose(pipe);
    while (!head.empty() && head.back() == '\n') head.pop_back();
    ASSERT_GE(head.size(), 12u);
    EXPECT_EQ(CommitOf(out, dir.path), head);
    // The tracked file changes without a commit, so HEAD stays the same and only the suffix is
    // new. Both texts are 4 bytes long, so the file's size does not give the change away.
    dir.Write("a.txt", "two\n");
    EXPECT_EQ(CommitOf(out, dir.path), head + "-dirty");
}
