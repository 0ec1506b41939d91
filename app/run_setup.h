#pragma once
// The steps of a game run that come before the runtime: the log file, the input script, the window
// with its render back end, and the choice of what drives the pointer. Each returns what it made or
// the exit code to stop with, after saying why on stderr.
#include "app.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/sdl_event_pump.h"

#include <memory>
#include <vector>

namespace engine {
class InputBackend;
class RenderBackend;
class Window;
} // namespace engine

namespace sandmarch {

// --log, or for a windowed run the log under the state folder. Returns 0, or the exit code.
int OpenLogFile(const AppOptions& options);

// The --input script, checked before anything starts so a typo never runs half a script.
// Returns 0, or the exit code.
int LoadScript(const AppOptions& options, std::vector<engine::ScriptedEvent>& script);

// The window (hidden until its size is known) and what draws into it; headless: the null back end
// and no window.
struct Display
{
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderBackend> render;
    std::unique_ptr<engine::SdlEventPump> pump;
};
// Returns 0, or the exit code when no window can be had.
int OpenDisplay(const AppOptions& options, Display& display);

// What drives the pointer: the script (every applied event goes into the trace), the built-in
// player, or the window's mouse and touches. Null when headless without either.
std::unique_ptr<engine::InputBackend>
ChooseInput(const AppOptions& options, std::vector<engine::ScriptedEvent> script, Display& display);

} // namespace sandmarch
