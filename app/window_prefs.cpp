/*
 * Carries the window's size and fullscreen state between the command line, the preferences and the
 * window itself. One range check guards a size wherever it comes from, both when it is read and
 * when it is saved.
 */
#include "window_prefs.h"

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"

#include <charconv>

namespace sandmarch {
namespace {

bool SideInRange(int side) { return side >= kMinWindowSide && side <= kMaxWindowSide; }

void SetIfChanged(const char* key, int value)
{
    // The HasKey test makes the first save store a value even if reading an absent key happens to
    // give the same number.
    if (!engine::Prefs::HasKey(key) || engine::Prefs::GetInt(key) != value) engine::Prefs::SetInt(key, value);
}

} // namespace

std::string ParseWindowSize(const std::string& text, glm::ivec2& out)
{
    std::string wanted = "--window wants WIDTHxHEIGHT in window units, each " +
                         std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                         " (e.g. 540x960), got '" + text + "'";
    size_t x = text.find('x');
    if (x == std::string::npos) return wanted;
    glm::ivec2 size(0);
    const char* begin = text.data();
    const char* end = begin + text.size();
    // Each number must fill its whole half of the text: "540x960" gives 540 and 960, while "540
    // x960" stops at the space and "540x960x2" at the second x, so both are refused, as is a
    // number too big for an int.
    auto [widthEnd, widthError] = std::from_chars(begin, begin + x, size.x);
    auto [heightEnd, heightError] = std::from_chars(begin + x + 1, end, size.y);
    if (widthError != std::errc() || widthEnd != begin + x || heightError != std::errc() ||
        heightEnd != end || !SideInRange(size.x) || !SideInRange(size.y))
        return wanted;
    // Written only after every check, so a refused text leaves the caller's value alone.
    out = size;
    return {};
}

void ShowWindowAsChosen(engine::Window& window, const WindowRequest& request)
{
    using engine::Prefs;
    glm::ivec2 size(engine::WindowSettings{}.width, engine::WindowSettings{}.height);
    bool fullscreen = request.fullscreen;
    if (request.size) {
        size = *request.size;
    } else {
        // Both sides must be in range or neither is used: a saved 800x20 is dropped whole. The
        // warning needs at least one stored key, which keeps a first run quiet.
        glm::ivec2 saved(Prefs::GetInt(kWindowWidthKey), Prefs::GetInt(kWindowHeightKey));
        if (SideInRange(saved.x) && SideInRange(saved.y))
            size = saved;
        else if (Prefs::HasKey(kWindowWidthKey) || Prefs::HasKey(kWindowHeightKey))
            engine::Log::Warning(engine::LogChannel::Platform,
                                 "the saved window size " + std::to_string(saved.x) + "x" +
                                     std::to_string(saved.y) + " is out of range; using the default");
        // Reached only without a size on the command line, so --window alone opens windowed even
        // if the last run ended fullscreen.
        fullscreen = fullscreen || Prefs::GetInt(kWindowFullscreenKey) == 1;
    }
    // A size asked for on the command line is taken as it is; a remembered or default one is made
    // to fit the display the game starts on, which may be smaller than the one it was saved on.
    window.SetWindowedSize(size, !request.size);
    // Size and state are set before Show, so the window first appears in its final form.
    window.SetFullscreen(fullscreen);
    window.Show();
    glm::ivec2 shown = window.windowSize();
    engine::Log::Info(engine::LogChannel::Platform, "window shown at " + std::to_string(shown.x) + "x" +
                                                        std::to_string(shown.y) +
                                                        (window.fullscreen() ? ", fullscreen" : ""));
}

void SaveWindowState(const engine::Window& window)
{
    // The windowed size is saved even while fullscreen, so the display's size does not replace it.
    glm::ivec2 size = window.windowedSize();
    if (SideInRange(size.x) && SideInRange(size.y)) {
        SetIfChanged(kWindowWidthKey, size.x);
        SetIfChanged(kWindowHeightKey, size.y);
    }
    SetIfChanged(kWindowFullscreenKey, window.fullscreen() ? 1 : 0);
}

} // namespace sandmarch
