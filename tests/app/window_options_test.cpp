// --window and --fullscreen, and the window's size and state as the next run finds them.
#include "../../app/window_prefs.h"
#include "app/program_run.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace {

using programtest::Read;
using programtest::RunGame;
using programtest::RunResult;
using programtest::TempDir;

// Checks the window options mostly from outside: it starts the real game, then reads the size of
// the frame it saved and the preferences it left. Runs that share a scratch folder pass state on
// only through its preference folder, so their order within a test matters. Size parsing is also
// tested by a direct call. Tests that need a real window are skipped without a display, and the
// others run headless or start no game.
bool HasDisplay()
{
    // A DISPLAY that is set but empty counts as no display, hence the test of the first character
    // as well.
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

glm::ivec2 DisplaySize()
{
    SDL_Rect bounds{};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return glm::ivec2(0);
    SDL_GetDisplayBounds(0, &bounds);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return {bounds.w, bounds.h};
}

glm::ivec2 PngSize(const fs::path& path)
{
    int w = 0, h = 0, channels = 0;
    // Only the image's header is read for its size. A missing or unreadable file gives 0x0.
    if (!stbi_info(path.c_str(), &w, &h, &channels)) return glm::ivec2(0);
    return {w, h};
}

// One short windowed run of the demo scene in `dir`'s preference folder; the frame it saved.
glm::ivec2 ShotOfARun(const TempDir& dir, const std::string& options, std::string* output = nullptr)
{
    fs::path shot = dir.path / "shot.png";
    // The shot of an earlier run must go first, or a run that saved none would be credited with
    // the old frame's size. Removing a file that is not there is no error.
    fs::remove(shot);
    RunResult run = RunGame("--scene demo --max-seconds 0.3 --screenshot-at 0.1:" + shot.string() +
                            " --prefs-dir " + (dir.path / "prefs").string() + " " + options);
    if (output) *output = run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return PngSize(shot);
}

nlohmann::json SavedPrefs(const TempDir& dir)
{
    // With the last argument false, bad or empty text gives a discarded value instead of throwing.
    return nlohmann::json::parse(Read(dir.path / "prefs" / "prefs.json"), nullptr, false);
}

} // namespace

namespace glm {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in glm, the namespace of
// the type. Failed comparisons then print sizes as 540x960.
static void PrintTo(const ivec2& v, std::ostream* os) { *os << v.x << "x" << v.y; }
} // namespace glm

TEST(WindowOptions, ReadsWidthByHeight)
{
    struct Case
    {
        const char* text;
        bool ok;
        glm::ivec2 size;
    };
    // The limits themselves are accepted: 64 and 16384 pass, while 63 and 16385 are refused.
    const Case cases[] = {
        {"540x960", true, {540, 960}},
        {"64x16384", true, {64, 16384}},
        {"1080x1920", true, {1080, 1920}},
        {"63x960", false, {}},
        {"540x16385", false, {}},
        {"540", false, {}},
        {"540x", false, {}},
        {"x960", false, {}},
        {"540x960x2", false, {}},
        {"-540x960", false, {}},
        {" 540x960", false, {}},
        {"540X960", false, {}},
        {"540.5x960", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        glm::ivec2 size(0);
        std::string error = sandmarch::ParseWindowSize(c.text, size);
        EXPECT_EQ(error.empty(), c.ok) << "'" << c.text << "': " << error;
        if (c.ok) { EXPECT_EQ(size, c.size) << c.text; }
    }
    // The same kind of refusal is now checked through the program, which must exit with an error
    // and name the expected form.
    TempDir dir;
    RunResult bad = RunGame("--headless --max-frames 1 --window 540by960 --prefs-dir " + dir.path.string());
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.output.find("--window wants WIDTHxHEIGHT"), std::string::npos) << bad.output;
}

TEST(WindowOptions, HeadlessRunsSaveNoWindowState)
{
    TempDir dir;
    RunResult run = RunGame("--headless --max-frames 2 --prefs-dir " + (dir.path / "prefs").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json prefs = SavedPrefs(dir);
    EXPECT_FALSE(prefs.contains(sandmarch::kWindowWidthKey)) << prefs.dump();
    EXPECT_FALSE(prefs.contains(sandmarch::kWindowFullscreenKey)) << prefs.dump();
}

TEST(WindowOptions, TheNextRunOpensTheWindowAsThePlayerLeftIt)
{
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    const glm::ivec2 display = DisplaySize();
    TempDir dir;
    EXPECT_EQ(ShotOfARun(dir, ""), glm::ivec2(540, 960)); // a first run: the default
    EXPECT_EQ(ShotOfARun(dir, "--window 720x1280"), glm::ivec2(720, 1280));
    EXPECT_EQ(SavedPrefs(dir)[sandmarch::kWindowWidthKey], 720);
    EXPECT_EQ(SavedPrefs(dir)[sandmarch::kWindowHeightKey], 1280);
    // No option is given, so this size can only come from what the run before saved.
    EXPECT_EQ(ShotOfARun(dir, ""), glm::ivec2(720, 1280));

    EXPECT_EQ(ShotOfARun(dir, "--fullscreen"), display);
    EXPECT_EQ(SavedPrefs(dir)[sandmarch::kWindowFullscreenKey], 1);
    EXPECT_EQ(SavedPrefs(dir)[sandmarch::kWindowWidthKey], 720); // the size to come back to
    // Fullscreen now comes from the saved flag alone, as the run has no option for it.
    EXPECT_EQ(ShotOfARun(dir, ""), display);

    // Asking for a window size leaves fullscreen.
    EXPECT_EQ(ShotOfARun(dir, "--window 600x1000"), glm::ivec2(600, 1000));
    EXPECT_EQ(SavedPrefs(dir)[sandmarch::kWindowFullscreenKey], 0);
}

TEST(WindowOptions, ASavedSizeOutOfRangeGivesTheDefaultAndAWarning)
{
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    TempDir dir;
    // Write does not create folders, so this one must exist before the file is put in it.
    fs::create_directories(dir.path / "prefs");
    // Width 5 is below the minimum of 64 while height 960 is in range.
    dir.Write("prefs/prefs.json", R"({"window.width": 5, "window.height": 960, "LEVEL": 2})");
    std::string output;
    EXPECT_EQ(ShotOfARun(dir, "", &output), glm::ivec2(540, 960));
    EXPECT_NE(output.find("saved window size 5x960 is out of range"), std::string::npos) << output;
    // The run saves the size it really opened with over the bad one, so the next start finds a
    // valid width.
    EXPECT_EQ(SavedPrefs(dir)[sandmarch::kWindowWidthKey], 540);
    EXPECT_EQ(SavedPrefs(dir)["LEVEL"], 2); // the game's own keys are left alone
}
