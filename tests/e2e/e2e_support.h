#pragma once
// Runs the real game the way a player would, only headless and scripted, and reads back what it
// left behind: the trace of game events and the saved preferences.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A folder of its own for one test, removed with everything in it when the test ends.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path Write(const std::string& name, std::string_view text) const;

private:
    fs::path path_;
};

// The scripted input of one run: one event per line at absolute run seconds (docs/automation.md).
class Script
{
public:
    Script& Tap(double t, double x, double y);
    Script& Drag(double t, double x1, double y1, double x2, double y2, double seconds);
    Script& Button(double t, const std::string& name);
    Script& Key(double t, const std::string& name);
    Script& Quit(double t);

    // The tap on the sand that starts play, then one stroke up the middle that digs a lane through
    // a single band of sand (the fixture levels' terrain). Takes 2.3 s from `t`.
    Script& StartAndDigLane(double t);

    const std::string& text() const { return text_; }

private:
    Script& Line(double t, const std::string& event);
    std::string text_;
};

// The trace of one run, every line parsed. Filters take the event name and, optionally, a test on
// the whole event.
class Trace
{
public:
    using Match = std::function<bool(const Json&)>;

    // A line that is not a JSON object fails the current test.
    static Trace Read(const fs::path& file);

    const std::vector<Json>& events() const { return events_; }
    std::vector<Json> All(std::string_view ev, const Match& match = {}) const;
    std::optional<Json> First(std::string_view ev, const Match& match = {}) const;
    std::optional<Json> Last(std::string_view ev, const Match& match = {}) const;
    int Count(std::string_view ev, const Match& match = {}) const;
    // Position of the first matching event in the trace, or -1.
    int IndexOf(std::string_view ev, const Match& match = {}) const;

    // The screen states entered, in order ("MENU", "GAME", ...).
    std::vector<std::string> Screens() const;
    // The "log" events of level "error", as "channel: message" lines.
    std::vector<std::string> Errors() const;
    // Every value "pref" events wrote under `key`, in order.
    std::vector<Json> PrefWrites(const std::string& key) const;

private:
    std::vector<Json> events_;
};

// Matches an event whose `field` equals `value`.
Trace::Match Where(const std::string& field, const Json& value);

struct GameRun
{
    int exitCode = -1;
    std::string output; // stdout and stderr
    Trace trace;
};

// Runs `sandmarch --headless --seed 1` on the preference folder `prefsDir` and the level folder
// `levelsDir` (empty: the shipped levels). `adResult` ends every advert (finished, skipped or
// failed; empty: adverts run their own course). The script and the trace are kept in `dir` as
// `name`.txt and `name`.jsonl, so a failing test can point at them.
GameRun RunGame(const ScratchDir& dir, const std::string& name, const fs::path& prefsDir,
                const fs::path& levelsDir, const Script& script, const std::string& adResult = {});

// prefs.json of a preference folder, parsed; an empty object when there is none.
Json ReadPrefs(const fs::path& prefsDir);
// Writes prefs.json by hand, as a player may.
void WritePrefs(const fs::path& prefsDir, const Json& prefs);

// A folder of fixture levels under tests/e2e/levels.
fs::path FixtureLevels(const std::string& folder);
// A file of the source tree, by its path from the top.
fs::path SourceFile(const std::string& relative);
// The coin reward of each stair score index, as the shipped configuration sets it.
std::vector<int> BonusScore();
// The reward the stairs earn in a trace: the score index of the highest step a soldier settled on.
int StairReward(const Trace& trace);

// What a fixture run looks like from the script's side, in run seconds (the start tap at 0.3 s).
inline constexpr double kStart = 0.3;
// The quick win: the level-complete screen is up at about 5.7 s and its plain next button takes
// clicks 3.3 s later; the double button works from 1.3 s after the screen.
inline constexpr double kQuickWinDoubleAt = 8.5;
inline constexpr double kQuickWinNextAt = 11.0;
// The full stairs: 101 soldiers on the stairs, the level-complete screen up at about 6.6 s.
inline constexpr double kFullStairsNextAt = 12.0;
// After the plain next click: paid 1.5 s later, the next screen 0.5 s after that.
inline constexpr double kAfterNextSeconds = 2.5;
// The moat: the crowd has drowned at about 3.1 s; the game-over panel shows a second later.
inline constexpr double kMoatPanelAt = 5.0;

} // namespace e2e
