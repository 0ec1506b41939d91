/*
 * Passes input scripts as text to the parser and checks either the error it returns or the events
 * it yields, then plays parsed events through a running scene. Playback goes from ParseInputScript
 * to a ScriptedInputBackend, which is handed to an InputSystem, and on to the static Input state
 * that a component reads once per frame. That state outlives a test, so both playback tests reset
 * it before they build their system.
 */
#include "engine/input/scripted_input.h"

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ScriptedInput, MalformedLinesNameTheFileAndLine)
{
    struct Case
    {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"0 tap 0.5\n", "in.txt:1: 'tap' takes 2 numbers, got 1"},
        {"# intro\n\n1 jump 0 0\n", "in.txt:3: unknown event 'jump'"},
        {"x tap 0 0\n", "in.txt:1: time 'x' is not a number of seconds >= 0"},
        {"-1 up\n", "in.txt:1: time '-1' is not a number of seconds >= 0"},
        {"0 tap 1.5 0\n", "in.txt:1: position 1.5 is outside 0..1"},
        {"0 key Banana\n", "in.txt:1: unknown key 'Banana'"},
        {"0 up now\n", "in.txt:1: 'up' takes no arguments"},
        {"0 drag 0 0 1 1 -2\n", "in.txt:1: drag length -2 is negative"},
        {"0 tap 0.5 nan\n", "in.txt:1: 'nan' is not a number"},
        // Junk is quoted cut short, and a drag that could never end is refused.
        {std::string(100000, '1') + " up\n",
         "in.txt:1: time '" + std::string(40, '1') + "...' is not a number of seconds >= 0"},
        {"0 drag 0 0 1 1 1e39\n", "in.txt:1: drag length 1e39 is longer than an hour"},
        {"0 button\n", "in.txt:1: 'button' takes the name of a button object"},
        {"2\n", "in.txt:1: missing event after the time"},
    };
    for (const Case& c : cases) {
        // A script is refused as a whole: one bad line leaves the event list empty, so a caller
        // cannot play half a script.
        ScriptParseResult r = ParseInputScript(c.text, "in.txt");
        // The failure text is cut to 60 characters because one case holds 100,000 digits.
        EXPECT_EQ(r.error, c.expected) << c.text.substr(0, 60);
        EXPECT_TRUE(r.events.empty());
    }
    ScriptParseResult ok =
        ParseInputScript("1 up # release\n0.5 button OnClickReviewStar_5\n0 key F1\n", "in.txt");
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    ASSERT_EQ(ok.events.size(), 3u);
    EXPECT_EQ(ok.events[0].key, Key::F1); // sorted by time
    EXPECT_EQ(ok.events[1].name, "OnClickReviewStar_5");
    EXPECT_EQ(ok.events[2].line, 1);
}

namespace {

// Keeps one string per frame: D for pressed in this frame, H for held, U for released in this
// frame. A press frame reads "DH" because the button already counts as held, and a frame with none
// of the three reads "-".
struct PointerLog
{
    std::vector<std::string> frames;
    void Record()
    {
        std::string s;
        if (Input::GetMouseButtonDown(0)) s += "D";
        if (Input::GetMouseButton(0)) s += "H";
        if (Input::GetMouseButtonUp(0)) s += "U";
        frames.push_back(s.empty() ? "-" : s);
    }
};

struct Watcher : ComponentOf<Watcher>
{
    // Must be set before the first frame runs, as Update uses it without a check.
    PointerLog* log = nullptr;
    std::vector<glm::vec2> positions;
    void Update() override
    {
        log->Record();
        positions.push_back(Input::mousePosition());
    }
};

} // namespace

TEST(ScriptedInput, PressHoldAndReleaseLandOnTheRightFrames)
{
    enginetest::SceneFixture f;
    Input::Reset();
    Screen::SetSize(540, 960);
    auto parsed = ParseInputScript("0 tap 0.5 0.25\n"
                                   "0.05 down 0 1\n"
                                   "0.1 up\n"
                                   "0.15 drag 0 0 1 0 0.05\n",
                                   "t");
    ASSERT_TRUE(parsed.error.empty());
    InputSystem input(std::make_unique<ScriptedInputBackend>(parsed.events));
    f.scene.AddSystem(&input);
    PointerLog log;
    auto& w = f.scene.CreateGameObject("w").AddComponent<Watcher>();
    w.log = &log;
    f.Frames(16);
    // Frame k runs at k/60 s: tap on f1 and its release on f2; down at 0.05 s (f3) held until the up at
    // 0.1 s (f6); the drag presses on f9, moves on f10-f12, reaches its end on f12 and releases on f13.
    EXPECT_EQ(log.frames, (std::vector<std::string>{"DH", "U", "DH", "H", "H", "U", "-", "-", "DH", "H", "H",
                                                    "H", "U", "-", "-", "-"}));
    // On the 540 x 960 screen, x is 0.5 * 540 = 270 and y is (1 - 0.25) * 960 = 720.
    EXPECT_EQ(w.positions[0],
              glm::vec2(270.0f, 720.0f)); // fractions from the top left, pixels from the bottom
    EXPECT_EQ(w.positions[2], glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(w.positions[8], glm::vec2(0.0f, 960.0f));
    // The drag takes 0.05 s, which is three frames, so one frame after the press it has covered a
    // third of 540.
    EXPECT_EQ(w.positions[9], glm::vec2(180.0f, 960.0f));
    EXPECT_EQ(w.positions[11], glm::vec2(540.0f, 960.0f));
    // The scene was given the address of a local that is destroyed before the fixture, so it has
    // to be unregistered first.
    f.scene.RemoveSystem(&input);
    Input::Reset();
}

TEST(ScriptedInput, UnknownButtonIsLoggedAsAnError)
{
    enginetest::SceneFixture f;
    Input::Reset();
    // With no locator set, no button name can be resolved.
    ScriptedInputBackend::SetButtonLocator(nullptr);
    auto parsed = ParseInputScript("0 button SetShop\n", "t");
    InputSystem input(std::make_unique<ScriptedInputBackend>(parsed.events));
    f.scene.AddSystem(&input);
    // The count is a running total for the process, so only the difference across the frames is
    // meaningful.
    int errors = Log::ErrorCount();
    f.Frames(2);
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    f.scene.RemoveSystem(&input);
}
