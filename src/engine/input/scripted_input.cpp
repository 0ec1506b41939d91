/*
 * Turns a text script of timed pointer, key, button and quit lines into events, then plays them
 * into Input as run time passes. Parsing stops at the first bad line and otherwise sorts the
 * events by time, which Poll depends on because it walks them with a single forward index. Taps
 * and drags outlast the call that starts them: Apply leaves a pending release or an active drag
 * behind, and later Polls carry it on before applying new events. Script positions stay window
 * fractions until they are applied, so they follow the screen size of that moment.
 */
#include "engine/input/scripted_input.h"

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/io/file_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Any run of whitespace separates words, so a blank line gives an empty list and the carriage
// return of a Windows line ending disappears.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// A word of the script in a message, cut short: a line of junk must not become a huge log line.
std::string Cut(const std::string& word)
{
    constexpr std::size_t kShown = 40;
    return word.size() <= kShown ? word : word.substr(0, kShown) + "...";
}
std::string Quoted(const std::string& word) { return "'" + Cut(word) + "'"; }

// Longer drags would not end within any run; beyond a float's range they would not even convert.
constexpr double kMaxDragSeconds = 3600.0;

std::optional<double> Number(const std::string& word)
{
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, which rejects "1.5s", and the finite check turns away "inf"
    // and "nan", which from_chars accepts.
    if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

// The words match the verbs ParseInputScript accepts.
const char* ToString(ScriptedEvent::Kind kind)
{
    switch (kind) {
    case ScriptedEvent::Kind::Down:
        return "down";
    case ScriptedEvent::Kind::Move:
        return "move";
    case ScriptedEvent::Kind::Up:
        return "up";
    case ScriptedEvent::Kind::Tap:
        return "tap";
    case ScriptedEvent::Kind::Drag:
        return "drag";
    case ScriptedEvent::Kind::Key:
        return "key";
    case ScriptedEvent::Kind::Button:
        return "button";
    case ScriptedEvent::Kind::Quit:
        return "quit";
    }
    return "?";
}

ScriptParseResult ParseInputScript(const std::string& text, const std::string& fileName)
{
    ScriptParseResult result;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Drops the events parsed so far, so a script with an error yields none of them, and puts the
    // file name and line number before the message.
    auto fail = [&](const std::string& what) {
        result.events.clear();
        result.error = fileName + ":" + std::to_string(number) + ": " + what;
        return result;
    };
    while (std::getline(in, line)) {
        ++number;
        // A # starts a comment wherever it stands, even within a button name.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto w = Split(line);
        if (w.empty()) continue;
        ScriptedEvent e;
        e.line = number;
        auto t = Number(w[0]);
        if (!t || *t < 0) return fail("time " + Quoted(w[0]) + " is not a number of seconds >= 0");
        e.t = *t;
        if (w.size() < 2) return fail("missing event after the time");
        const std::string& verb = w[1];
        // Reads `count` numbers after the verb, each a window fraction 0..1 unless `anyRange`.
        auto numbers = [&](size_t count, std::vector<double>& out) -> std::string {
            // The time and the verb are the first two words, so "0.5 tap 0.2 0.3" has four words
            // and two numbers.
            if (w.size() != 2 + count)
                return Quoted(verb) + " takes " + std::to_string(count) + " numbers, got " +
                       std::to_string(w.size() - 2);
            for (size_t i = 0; i < count; ++i) {
                auto v = Number(w[2 + i]);
                if (!v) return Quoted(w[2 + i]) + " is not a number";
                out.push_back(*v);
            }
            return {};
        };
        // Checks the first `count` values; a drag passes 4 of its 5, because the last is a length
        // in seconds. v[i] came from word 2 + i, which is the word quoted in the message.
        auto fractions = [&](const std::vector<double>& v, size_t count) -> std::string {
            for (size_t i = 0; i < count; ++i)
                if (v[i] < 0.0 || v[i] > 1.0) return "position " + Cut(w[2 + i]) + " is outside 0..1";
            return {};
        };
        std::vector<double> v;
        std::string err;
        if (verb == "down" || verb == "move" || verb == "tap") {
            e.kind = verb == "down"   ? ScriptedEvent::Kind::Down
                     : verb == "move" ? ScriptedEvent::Kind::Move
                                      : ScriptedEvent::Kind::Tap;
            // The order matters: fractions indexes v without a size check and runs after numbers
            // has succeeded in filling it.
            if (!(err = numbers(2, v)).empty() || !(err = fractions(v, 2)).empty()) return fail(err);
            e.a = {static_cast<float>(v[0]), static_cast<float>(v[1])};
        } else if (verb == "drag") {
            e.kind = ScriptedEvent::Kind::Drag;
            if (!(err = numbers(5, v)).empty() || !(err = fractions(v, 4)).empty()) return fail(err);
            if (v[4] < 0.0) return fail("drag length " + Cut(w[6]) + " is negative");
            if (v[4] > kMaxDragSeconds) return fail("drag length " + Cut(w[6]) + " is longer than an hour");
            e.a = {static_cast<float>(v[0]), static_cast<float>(v[1])};
            e.b = {static_cast<float>(v[2]), static_cast<float>(v[3])};
            e.seconds = static_cast<float>(v[4]);
        } else if (verb == "up" || verb == "quit") {
            e.kind = verb == "up" ? ScriptedEvent::Kind::Up : ScriptedEvent::Kind::Quit;
            if (w.size() != 2) return fail(Quoted(verb) + " takes no arguments");
        } else if (verb == "key") {
            e.kind = ScriptedEvent::Kind::Key;
            if (w.size() != 3) return fail("'key' takes one key name");
            auto key = KeyFromName(w[2]);
            if (!key) return fail("unknown key " + Quoted(w[2]));
            e.key = *key;
        } else if (verb == "button") {
            e.kind = ScriptedEvent::Kind::Button;
            if (w.size() < 3) return fail("'button' takes the name of a button object");
            // Object names may contain spaces: the rest of the line is the name.
            std::string name = w[2];
            // Split has already dropped the original spacing, so several spaces in a row within a
            // name become one.
            for (size_t i = 3; i < w.size(); ++i) name += " " + w[i];
            e.name = name;
        } else {
            return fail("unknown event " + Quoted(verb));
        }
        result.events.push_back(e);
    }
    // Lines may be written out of time order. The sort is stable so that events with equal times,
    // such as a down and an up, keep their order in the file.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.t < b.t; });
    return result;
}

ScriptParseResult LoadInputScript(const std::string& path)
{
    FileReadResult file = ReadWholeFile(path, FileLimit::kScript, "an input script");
    if (!file.ok()) {
        ScriptParseResult r;
        r.error = file.error;
        return r;
    }
    return ParseInputScript(file.text, path);
}

// One locator shared by all backends, created on first use. While it is unset, button events end
// in the error logged by Apply.
ScriptedInputBackend::ButtonLocator& ScriptedInputBackend::locator_()
{
    static ButtonLocator locator;
    return locator;
}

// Script fractions count y from the top, Input counts pixels from the bottom: (0.25, 0.25) on an
// 800 by 600 screen becomes (200, 450).
glm::vec2 ScriptedInputBackend::ToPixels(glm::vec2 f) const
{
    return {f.x * static_cast<float>(Screen::width()), (1.0f - f.y) * static_cast<float>(Screen::height())};
}

void ScriptedInputBackend::Poll()
{
    // Ends the tap begun in an earlier Poll, so game code gets a frame with the pointer held.
    // Doing it before new events are applied lets another tap due now register as a fresh press.
    if (tapRelease_) {
        Input::PointerUp();
        tapRelease_ = false;
    }
    double now = Time::unscaledTimeAsDouble();
    if (drag_) {
        double progress = drag_->seconds > 0.0f ? (now - drag_->t) / drag_->seconds : 1.0;
        // Lifting needs the time to be past the end and the pointer to stand at the end position
        // already. A slow frame that jumps past the end therefore moves the pointer first, and
        // game code can see it held there before the release.
        if (progress >= 1.0 + 1e-9 && Input::pointer().position == ToPixels(drag_->b)) {
            Input::PointerUp();
            drag_.reset();
        } else {
            // Halfway through a drag from x 0.2 to 0.6 the pointer is at 0.4; the clamp keeps a
            // late frame from overshooting.
            float f = static_cast<float>(std::clamp(progress, 0.0, 1.0));
            Input::PointerMove(ToPixels(drag_->a + (drag_->b - drag_->a) * f));
        }
    }
    // Events are due once run time reaches them; 1e-6 absorbs the rounding of frames / 60.
    while (next_ < events_.size() && events_[next_].t <= now + 1e-6) Apply(events_[next_++]);
}

void ScriptedInputBackend::Apply(const ScriptedEvent& e)
{
    using K = ScriptedEvent::Kind;
    switch (e.kind) {
    case K::Down:
        Input::PointerDown(ToPixels(e.a));
        break;
    case K::Move:
        Input::PointerMove(ToPixels(e.a));
        break;
    case K::Up:
        Input::PointerUp();
        break;
    case K::Tap:
        Input::PointerDown(ToPixels(e.a));
        tapRelease_ = true;
        break;
    case K::Drag:
        Input::PointerDown(ToPixels(e.a));
        drag_ = e;
        // Progress counts from the actual press, not the scripted time, so a drag that starts a
        // little late still runs for its full length.
        drag_->t = Time::unscaledTimeAsDouble();
        break;
    case K::Key:
        // Because KeyUp keeps the mark of a new press, GetKeyDown reports this key until the next
        // BeginFrame, while GetKey does not see it as held.
        Input::KeyDown(e.key);
        Input::KeyUp(e.key); // a key press lasts one frame
        break;
    case K::Button: {
        std::optional<glm::vec2> at;
        // The name is looked up when the event plays, so the button may appear long after the
        // script was loaded. The result is used as pixels, without ToPixels.
        if (locator_()) at = locator_()(e.name);
        if (!at) {
            Log::Error(LogChannel::Input, "line " + std::to_string(e.line) +
                                              ": no visible, interactable button named '" + e.name + "'");
            break;
        }
        Input::PointerDown(*at);
        tapRelease_ = true;
        break;
    }
    case K::Quit:
        // Just sets a flag; other events due in the same Poll are still applied.
        quit_ = true;
        break;
    }
    // Also runs for a button that was not found, so the call does not prove that a press took
    // place.
    if (applied_) applied_(e);
}

} // namespace engine
