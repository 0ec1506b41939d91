/*
 * Runs the real game binary without a window for the end-to-end tests and reads back what it did.
 * A Script collects timed input lines; RunGame writes them into a ScratchDir, starts the game
 * through the shell and parses the trace file it leaves into a Trace. Tests then query that trace
 * by event name, with an optional Match for the fields. Preferences travel as prefs.json, so
 * WritePrefs belongs before a run and ReadPrefs after it. Malformed traces or preferences and runs
 * that do not start or time out are recorded as test failures, and the helper still returns a
 * result.
 */
#include "e2e/e2e_support.h"

#include "app/program_run.h"
#include "crowd/stair_steps.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

namespace {

// A soldier settles on a step while the step holds at most this many (the stairs' capacity).
constexpr int kStepCapacity = 10;
constexpr int kHangSeconds = 180;
constexpr int kTimedOut = 124; // the exit code of timeout(1) when it had to stop the game

// A file that cannot be opened gives an empty string, which the JSON callers then reject as
// unparsable.
std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One shell word, whatever the path holds.
std::string Quoted(const std::string& word)
{
    // Nothing is special to the shell inside single quotes except the quote itself, so each one
    // closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Six significant digits hide the rounding noise of sums such as t + 0.3, and trailing zeros are
// dropped: 2.0 is written as 2.
std::string Number(double v)
{
    std::ostringstream s;
    s << std::setprecision(6) << v;
    return s.str();
}

// An event without a text "ev" field is no match rather than an error, and an empty match function
// accepts every event of the right name.
bool Matches(const Json& event, std::string_view ev, const Trace::Match& match)
{
    auto it = event.find("ev");
    if (it == event.end() || !it->is_string() || it->get<std::string>() != ev) return false;
    return !match || match(event);
}

} // namespace

// ---------------------------------------------------------------------------------------- ScratchDir

ScratchDir::ScratchDir()
{
    // The process id keeps test programs that run side by side apart, and the counter does the
    // same for directories within one program.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("sandmarch-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a directory left by an earlier run may have this name and must
    // not lend its files to the test.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir()
{
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path ScratchDir::Write(const std::string& name, std::string_view text) const
{
    fs::path file = path_ / name;
    // The name may include subfolders, which are created here.
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// -------------------------------------------------------------------------------------------- Script

Script& Script::Line(double t, const std::string& event)
{
    // Lines are kept in the order of the calls and are not sorted by time. A key press at half a
    // second becomes "0.5 key Escape".
    text_ += Number(t) + " " + event + "\n";
    return *this;
}

Script& Script::Tap(double t, double x, double y) { return Line(t, "tap " + Number(x) + " " + Number(y)); }

Script& Script::Drag(double t, double x1, double y1, double x2, double y2, double seconds)
{
    return Line(t, "drag " + Number(x1) + " " + Number(y1) + " " + Number(x2) + " " + Number(y2) + " " +
                       Number(seconds));
}

Script& Script::Button(double t, const std::string& name) { return Line(t, "button " + name); }

Script& Script::Key(double t, const std::string& name) { return Line(t, "key " + name); }

Script& Script::Quit(double t) { return Line(t, "quit"); }

Script& Script::StartAndDigLane(double t)
{
    // The tap meets the sand beyond the menu's dead area; the stroke runs from near the crowd to
    // the far end of the band while the camera follows.
    Tap(t, 0.5, 0.45);
    // The stroke starts 0.3 s after the tap and lasts two seconds, so with t = 1 it runs from 1.3
    // to 3.3.
    return Drag(t + 0.3, 0.5, 0.62, 0.5, 0.05, 2.0);
}

// --------------------------------------------------------------------------------------------- Trace

Trace Trace::Read(const fs::path& file)
{
    // A file that cannot be opened yields an empty trace without a failure of its own.
    Trace trace;
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines are counted as well, so the number in a failure message is the line's place
        // in the file.
        ++number;
        if (line.empty()) continue;
        // With exceptions off, bad JSON comes back as a discarded value, so one broken line is
        // reported and the rest are still read.
        Json event = Json::parse(line, nullptr, false);
        if (event.is_discarded() || !event.is_object()) {
            ADD_FAILURE() << file.string() << ":" << number << ": not a JSON object: " << line;
            continue;
        }
        trace.events_.push_back(std::move(event));
    }
    return trace;
}

// Returns copies in the order of the trace, so they stay valid after the Trace is gone.
std::vector<Json> Trace::All(std::string_view ev, const Match& match) const
{
    std::vector<Json> found;
    for (const Json& e : events_)
        if (Matches(e, ev, match)) found.push_back(e);
    return found;
}

std::optional<Json> Trace::First(std::string_view ev, const Match& match) const
{
    for (const Json& e : events_)
        if (Matches(e, ev, match)) return e;
    return std::nullopt;
}

std::optional<Json> Trace::Last(std::string_view ev, const Match& match) const
{
    // Searches from the end, so it stops at the latest match.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (Matches(*it, ev, match)) return *it;
    return std::nullopt;
}

int Trace::Count(std::string_view ev, const Match& match) const
{
    int n = 0;
    for (const Json& e : events_) n += Matches(e, ev, match) ? 1 : 0;
    return n;
}

// The index counts all events, not just the matching ones, so two results can be compared to see
// which event came first. It is -1 when nothing matches.
int Trace::IndexOf(std::string_view ev, const Match& match) const
{
    for (size_t i = 0; i < events_.size(); ++i)
        if (Matches(events_[i], ev, match)) return static_cast<int>(i);
    return -1;
}

// Repeated screens are kept, so the list shows the whole path through the game and not just the
// set of screens seen.
std::vector<std::string> Trace::Screens() const
{
    std::vector<std::string> states;
    for (const Json& e : All("screen")) states.push_back(e.value("state", ""));
    return states;
}

std::vector<std::string> Trace::Errors() const
{
    std::vector<std::string> lines;
    for (const Json& e : All("log", Where("level", "error")))
        lines.push_back(e.value("channel", "") + ": " + e.value("message", ""));
    return lines;
}

std::vector<Json> Trace::PrefWrites(const std::string& key) const
{
    std::vector<Json> values;
    // A write event that carries no value is left out, so the list can be shorter than the number
    // of writes.
    for (const Json& e : All("pref", Where("key", key)))
        if (e.contains("value")) values.push_back(e["value"]);
    return values;
}

Trace::Match Where(const std::string& field, const Json& value)
{
    // Field and value are captured by copy, because the returned function outlives the arguments
    // of this call.
    return [field, value](const Json& e) {
        auto it = e.find(field);
        return it != e.end() && *it == value;
    };
}

// ------------------------------------------------------------------------------------------ running

GameRun RunGame(const ScratchDir& dir, const std::string& name, const fs::path& prefsDir,
                const fs::path& levelsDir, const Script& script, const std::string& adResult)
{
    // The input and trace files are both named after the run, so two runs in one directory need
    // different names or the second overwrites the first.
    fs::path input = dir.Write(name + ".txt", script.text());
    fs::path traceFile = dir.path() / (name + ".jsonl");
    // A hung game is stopped rather than holding the suite; a normal run takes seconds.
    std::string command = "timeout --kill-after=5 " + std::to_string(kHangSeconds) + " " +
                          Quoted(SANDMARCH_BINARY) + " --headless --seed 1 --prefs-dir " +
                          Quoted(prefsDir.string()) + " --input " + Quoted(input.string()) + " --trace " +
                          Quoted(traceFile.string());
    // An empty path or ad result leaves its option off the command line altogether.
    if (!levelsDir.empty()) command += " --levels " + Quoted(levelsDir.string());
    if (!adResult.empty()) command += " --ad-result " + Quoted(adResult);
    // Error output joins the normal output, so run.output shows both when a test prints it.
    command += " 2>&1";

    GameRun run;
    const programtest::RunResult result = programtest::RunCommand(command);
    if (!result.started) ADD_FAILURE() << "cannot start " << command;
    run.exitCode = result.exitCode;
    run.output = result.output;
    if (run.exitCode == kTimedOut)
        ADD_FAILURE() << name << ": the game was stopped after " << kHangSeconds << " s";
    // The trace is read even after a failed or stopped run, so the events written up to then can
    // still be looked at.
    run.trace = Trace::Read(traceFile);
    return run;
}

Json ReadPrefs(const fs::path& prefsDir)
{
    fs::path file = prefsDir / "prefs.json";
    // A missing file is a valid state, a player with nothing saved, and gives an empty object. A
    // file that exists but is no JSON object is a failure.
    if (!fs::exists(file)) return Json::object();
    Json prefs = Json::parse(ReadText(file), nullptr, false);
    if (prefs.is_discarded() || !prefs.is_object()) {
        ADD_FAILURE() << file.string() << " is not a JSON object: " << ReadText(file);
        return Json::object();
    }
    return prefs;
}

void WritePrefs(const fs::path& prefsDir, const Json& prefs)
{
    fs::create_directories(prefsDir);
    std::ofstream(prefsDir / "prefs.json", std::ios::binary) << prefs.dump(2);
}

// ------------------------------------------------------------------------------------- the source tree

fs::path SourceFile(const std::string& relative) { return fs::path(SANDMARCH_SOURCE_DIR) / relative; }

fs::path FixtureLevels(const std::string& folder) { return SourceFile("tests/e2e/levels/" + folder); }

std::vector<int> BonusScore()
{
    // A missing config file reads as empty text, which does not parse, so it ends in the same
    // failure as a missing bonusScore.
    Json config = Json::parse(ReadText(SourceFile("assets/config.json")), nullptr, false);
    if (config.is_discarded() || !config.contains("bonusScore")) {
        ADD_FAILURE() << "assets/config.json holds no bonusScore";
        return {};
    }
    return config["bonusScore"].get<std::vector<int>>();
}

// Works out from the stair events alone which reward the run should have paid, so a test can
// compare it with what the game gave.
int StairReward(const Trace& trace)
{
    int highestSettled = 0;
    bool liftedOffTop = false;
    for (const Json& e : trace.All("stair")) {
        const int step = e.value("step", 0), count = e.value("count", 0);
        // An arrival numbered up to ten found room and settled; a higher number was lifted. With
        // 13 soldiers, step 1 counts to 13 and step 2 to 3, so the highest settled step is 2.
        if (count <= kStepCapacity) highestSettled = std::max(highestSettled, step);
        if (step == StairSteps::kCount && count > kStepCapacity) liftedOffTop = true;
    }
    const StairStep* settled = StairSteps::Find(highestSettled);
    // A soldier lifted off the top step outranks any settled one. If nobody settled, Find(0) gives
    // null and the index is 0.
    const int index = liftedOffTop ? StairSteps::kTopScoreIndex : settled ? settled->scoreIndex : 0;
    std::vector<int> rewards = BonusScore();
    // Also catches the empty list that BonusScore returns after its own failure.
    if (index >= static_cast<int>(rewards.size())) {
        ADD_FAILURE() << "no reward for stair score index " << index;
        return 0;
    }
    return rewards[static_cast<size_t>(index)];
}

} // namespace e2e
