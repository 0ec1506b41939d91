/*
 * Prepares a run from the parsed options, each step reporting on stderr why it cannot go on. A log
 * file or script that was asked for but cannot be used gives exit code 2, and a missing window or
 * renderer gives 1. ChooseInput reads the Display that OpenDisplay fills, so OpenDisplay has to
 * run first.
 */
#include "run_setup.h"

#include "autoplay/autoplay_input.h"
#include "engine/audio/audio_system.h"
#include "engine/automation/trace.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/sdl_input_backend.h"
#include "engine/platform/window.h"
#include "engine/render/gles_render_backend.h"
#include "engine/render/null_render_backend.h"

#include <cstdlib>
#include <iostream>

namespace sandmarch {
namespace {

// The folder of the windowed run's log; empty when there is no home to put it in (a log under
// whatever folder the game was started from would be a surprise).
std::string StateFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // Only an absolute path counts: /var/s gives /var/s/sandmarch, while an empty or relative
    // value falls through to HOME.
    if (state && state[0] == '/') return std::string(state) + "/sandmarch";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    return std::string(home) + "/.local/state/sandmarch";
}

// Used only to pick the advice printed after a window could not be opened; a variable that is set
// but empty counts as no display.
bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && value[0] != '\0') return true;
    }
    return false;
}

// Writes only the fields that mean something for the event's kind: a tap at 3,4 carries x and y,
// while a drag adds its end point and its duration.
void TraceAppliedEvent(const engine::ScriptedEvent& e)
{
    using K = engine::ScriptedEvent::Kind;
    nlohmann::json fields = {{"kind", engine::ToString(e.kind)}, {"line", e.line}};
    if (e.kind == K::Down || e.kind == K::Move || e.kind == K::Tap || e.kind == K::Drag)
        fields["x"] = e.a.x, fields["y"] = e.a.y;
    if (e.kind == K::Drag) fields["x2"] = e.b.x, fields["y2"] = e.b.y, fields["seconds"] = e.seconds;
    if (e.kind == K::Key) fields["key"] = engine::KeyName(e.key);
    if (e.kind == K::Button) fields["name"] = e.name;
    engine::Trace::Emit("input", fields);
}

} // namespace

int OpenLogFile(const AppOptions& o)
{
    using engine::Log;
    // A log file named by the user has to open or the run stops; failing to open the default one
    // only costs a warning. A headless run without --log opens none.
    if (!o.logFile.empty()) {
        if (std::string error = Log::OpenFile(o.logFile, false); !error.empty()) {
            std::cerr << "error: cannot write the log file " << o.logFile << ": " << error << "\n";
            return 2;
        }
    } else if (!o.headless) {
        // The folder declared in this condition stays in scope for the else branch, which builds
        // the path from it.
        if (std::string folder = StateFolder(); folder.empty())
            Log::Warning(engine::LogChannel::App,
                         "neither XDG_STATE_HOME nor HOME names a folder: this run keeps no log file");
        else if (std::string error = Log::OpenFile(folder + "/sandmarch.log", true); !error.empty())
            Log::Warning(engine::LogChannel::App,
                         "cannot write the log file " + folder + "/sandmarch.log: " + error);
    }
    return 0;
}

int LoadScript(const AppOptions& o, std::vector<engine::ScriptedEvent>& script)
{
    // Having no script is not an error, and the caller's list is left as it was, as it also is
    // when parsing fails.
    if (o.inputFile.empty()) return 0;
    engine::ScriptParseResult parsed = engine::LoadInputScript(o.inputFile);
    if (!parsed.error.empty()) {
        std::cerr << "error: " << parsed.error << "\n";
        return 2;
    }
    script = std::move(parsed.events);
    return 0;
}

int OpenDisplay(const AppOptions& o, Display& display)
{
    if (o.headless) {
        display.render = std::make_unique<engine::NullRenderBackend>();
    } else {
        std::string error;
        // Hidden until its size is known: the saved one comes with the preferences.
        engine::WindowSettings settings;
        settings.hidden = true;
        display.window = engine::Window::Create(settings, error);
        std::unique_ptr<engine::GlesRenderBackend> gles;
        // The renderer is tried only once there is a window, so the single null test below covers
        // both failures and prints the error string they share.
        if (display.window) gles = engine::GlesRenderBackend::Create(error);
        if (!gles) {
            std::cerr << "error: " << error << "\n";
            if (HasDisplay()) {
                std::cerr << "Sandmarch needs a display with OpenGL ES 3.0; to run without a window use "
                             "--headless.\n";
            } else {
                // No display at all: say how to play anyway.
                std::cerr << "Play without a window, e.g. scripted:  " << o.program
                          << " --headless --max-seconds 60 [--input FILE] [--trace FILE]\n"
                          << "or under a virtual display:           xvfb-run -s '-screen 0 1080x1920x24' "
                          << o.program << "\n";
            }
            return 1;
        }
        // The back end shows each frame when it starts the next (see SetPresent); the window outlives
        // it, as it is declared before it.
        gles->SetPresent([w = display.window.get()] { w->SwapBuffers(); });
        display.render = std::move(gles);
        // The sound device opens meanwhile, on a worker thread; AudioSystem::Create takes it.
        engine::AudioSystem::PrepareDevice();
        // The screen takes the drawable size, in pixels, which can differ from the window size on
        // a high-density display.
        glm::ivec2 drawable = display.window->drawableSize();
        engine::Screen::SetSize(drawable.x, drawable.y);
    }
    // The pump is made in both modes; a headless run gives it a null window.
    display.pump = std::make_unique<engine::SdlEventPump>(display.window.get());
    return 0;
}

// The order of the tests is the priority: a script wins over autoplay, and autoplay wins over the
// window's own input.
std::unique_ptr<engine::InputBackend> ChooseInput(const AppOptions& o,
                                                  std::vector<engine::ScriptedEvent> script, Display& display)
{
    if (!o.inputFile.empty()) {
        // The choice rests on the option and not on the events, so a script without events still
        // keeps the mouse out.
        auto scripted = std::make_unique<engine::ScriptedInputBackend>(std::move(script));
        scripted->SetAppliedListener(TraceAppliedEvent);
        return scripted;
    }
    if (o.autoplay) return std::make_unique<AutoplayInput>();
    if (display.window) return std::make_unique<engine::SdlInputBackend>(*display.pump, display.window.get());
    return nullptr;
}

} // namespace sandmarch
