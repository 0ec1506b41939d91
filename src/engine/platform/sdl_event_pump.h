#pragma once
// The one reader of SDL's event queue. Window matters are handled here (close → quit, F11 →
// fullscreen); every other event goes to the input listener, when there is one. With live input
// the SDL input backend pumps at the start of each frame; with scripted input the loop pumps itself
// so the window still answers.
#include <functional>

union SDL_Event;

namespace engine {

class Window;

class SdlEventPump
{
public:
    using Listener = std::function<void(const SDL_Event&)>;

    explicit SdlEventPump(Window* window) : window_(window) {}

    void SetInputListener(Listener listener) { listener_ = std::move(listener); }
    // Refreshes the window's size, handles every pending event, then sets Screen to the drawable size.
    void Pump();
    // Handles one event as Pump does.
    void Handle(const SDL_Event& event);
    bool quitRequested() const { return quit_; }

private:
    Window* window_;
    Listener listener_;
    bool quit_ = false;
};

} // namespace engine
