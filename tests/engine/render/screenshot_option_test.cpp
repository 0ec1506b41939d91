// --screenshot-at and the window as the program sees them: run the real binary, headless and (when
// a display exists) windowed, and look at what it leaves behind.
#include "../../../app/app.h"
#include "app/program_run.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using programtest::RunResult;

using programtest::RunGame;

// Runs the game as a separate process and judges it by its exit code, its output and the files it
// leaves; only the option parser is also called directly. Each test makes its own Folder, which
// holds the screenshots and, through prefs(), the game's preferences, and removes everything at
// the end. The process id in the name keeps test programs running side by side apart.
struct Folder
{
    fs::path path = fs::temp_directory_path() / ("sandmarch-shot-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
    std::string prefs() const { return " --prefs-dir " + (path / "prefs").string(); }
};

// An empty DISPLAY counts as none, just like an unset one.
bool HasDisplay()
{
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

} // namespace

TEST(ScreenshotOption, ReadsSecondsAndFile)
{
    struct Case
    {
        const char* text;
        bool ok;
        double seconds;
        const char* path;
    };
    // In the rejected rows the seconds and path are placeholders, compared only when ok is true.
    // "1s" and "nan" are there because the usual number parsers accept them, in part or in full.
    const Case cases[] = {
        {"1:/tmp/a.png", true, 1.0, "/tmp/a.png"},
        {"0.25:shot.png", true, 0.25, "shot.png"},
        {"2:C:/odd:name.png", true, 2.0, "C:/odd:name.png"}, // only the first colon separates
        {"/tmp/a.png", false, 0, ""},
        {"1:", false, 0, ""},
        {":a.png", false, 0, ""},
        {"-1:a.png", false, 0, ""},
        {"soon:a.png", false, 0, ""},
        {"1s:a.png", false, 0, ""},
        {"nan:a.png", false, 0, ""},
    };
    for (const Case& c : cases) {
        sandmarch::ScreenshotRequest r;
        // An empty string means success; otherwise it holds the error text.
        std::string error = sandmarch::ParseScreenshotRequest(c.text, r);
        EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(r.seconds, c.seconds) << c.text;
            EXPECT_EQ(r.path, c.path) << c.text;
        }
    }
    Folder f;
    // The same kind of mistake given to the program itself: it must fail and show the expected
    // form.
    RunResult bad = RunGame("--headless --max-frames 1 --screenshot-at later.png" + f.prefs());
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.output.find("SECONDS:FILE"), std::string::npos) << bad.output;
}

TEST(ScreenshotOption, HeadlessRunsWarnAndWriteNothing)
{
    Folder f;
    fs::path shot = f.path / "shot.png", late = f.path / "late.png";
    // The run lasts 1 s, so the first request falls due and is refused for lack of a picture,
    // while the one at 5 s is never reached. Each needs its own message, and neither makes the run
    // fail.
    RunResult run = RunGame("--headless --scene demo --max-seconds 1 --screenshot-at 0.5:" + shot.string() +
                            " --screenshot-at 5:" + late.string() + f.prefs());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_NE(run.output.find("screenshot " + shot.string() + " not saved"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("headless"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("screenshot " + late.string() + " at 5"), std::string::npos) << run.output;
}

TEST(ScreenshotOption, WindowedDemoWritesPortraitPngs)
{
    // Skipping also leaves the test, so no window is tried without a display.
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    Folder f;
    fs::path a = f.path / "a.png", b = f.path / "b.png";
    RunResult run = RunGame("--scene demo --max-seconds 0.5 --screenshot-at 0.1:" + a.string() +
                            " --screenshot-at 0.4:" + b.string() + f.prefs());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const fs::path& p : {a, b}) {
        int w = 0, h = 0, channels = 0;
        // Reads only the image header, enough to prove a valid file and give its size.
        ASSERT_TRUE(stbi_info(p.c_str(), &w, &h, &channels)) << p << "\n" << run.output;
        EXPECT_EQ(w, 540);
        EXPECT_EQ(h, 960);
    }
    // No partly written file may stay beside the finished one.
    EXPECT_FALSE(fs::exists(a.string() + ".part"));
}

TEST(ScreenshotOption, WithoutADisplayTheGameSaysSoAndStops)
{
    Folder f;
    // The second argument goes in front of the command: env -u removes the variables for the game
    // alone and leaves this process's environment as it was.
    RunResult run =
        RunGame("--max-frames 1" + f.prefs(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cannot open a window"), std::string::npos) << run.output;
    // The message must also name the option that works without a display.
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}
