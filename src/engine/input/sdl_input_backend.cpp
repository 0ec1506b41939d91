/*
 * Turns SDL events into calls on the engine's Input. The constructor hooks HandleEvent into the
 * event pump, so Poll only has to run the pump and the events come back through that listener.
 * Mouse and touch share one pointer: mouseHeld_ and finger_ record which of them holds it, and a
 * press from the other is dropped meanwhile. Positions are converted with sizes fetched from
 * space_ for each event, so a resize needs no notice here. Held keys are remembered so that losing
 * focus can release them.
 */
#include "engine/input/sdl_input_backend.h"

#include "engine/core/screen.h"
#include "engine/platform/sdl_event_pump.h"
#include "engine/platform/window.h"

#include <SDL.h>

namespace engine {

std::optional<Key> KeyFromSdl(int32_t k)
{
    // The offset arithmetic needs Key to declare its letters, digits and function keys in the same
    // unbroken order as SDL: SDLK_c is SDLK_a + 2 and becomes Key::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    default:
        return std::nullopt;
    }
}

SdlInputBackend::SdlInputBackend(SdlEventPump& pump, const Window* window)
    : SdlInputBackend(pump, [window]() -> PointerSpace {
          // The lambda keeps the raw window pointer and reads the sizes at each call, so a window
          // passed here must outlive the backend. Without one, equal sizes make the scale 1.
          if (!window) {
              glm::vec2 screen(Screen::width(), Screen::height());
              return {screen, screen};
          }
          return {glm::vec2(window->windowSize()), glm::vec2(window->drawableSize())};
      })
{}

SdlInputBackend::SdlInputBackend(SdlEventPump& pump, PointerSpaceSource space)
    : pump_(pump), space_(std::move(space))
{
    // The listener captures this, so the backend must stay at one address while it is registered.
    pump_.SetInputListener([this](const SDL_Event& e) { HandleEvent(e); });
}

// Unhooks the listener, which would otherwise call into a destroyed object. The pump must
// therefore outlive the backend.
SdlInputBackend::~SdlInputBackend() { pump_.SetInputListener(nullptr); }

void SdlInputBackend::Poll() { pump_.Pump(); }

bool SdlInputBackend::quitRequested() const { return pump_.quitRequested(); }

glm::vec2 SdlInputBackend::FromWindow(float x, float y) const
{
    PointerSpace s = space_();
    // The lower bound of 1 keeps a window of size zero from dividing by zero. With an 800x600
    // window and a 1600x1200 drawable, (100, 50) becomes (200, 1100).
    glm::vec2 win = glm::max(s.windowSize, glm::vec2(1.0f)), drawable = s.drawableSize;
    // High-DPI: window units are scaled up to drawable pixels; the origin moves to the bottom left.
    return {x * drawable.x / win.x, drawable.y - y * drawable.y / win.y};
}

glm::vec2 SdlInputBackend::FromNormalized(float x, float y) const
{
    glm::vec2 drawable = space_().drawableSize;
    return {x * drawable.x, (1.0f - y) * drawable.y};
}

void SdlInputBackend::ReleaseAll()
{
    // Mouse and finger never hold the pointer together, so one PointerUp covers both. With the
    // state cleared, a late button or finger release is ignored.
    if (mouseHeld_ || finger_) Input::PointerUp();
    mouseHeld_ = false;
    finger_.reset();
    for (Key k : heldKeys_) Input::KeyUp(k);
    heldKeys_.clear();
}

void SdlInputBackend::HandleEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) return;
        mouseHeld_ = true;
        Input::PointerDown(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return;
    case SDL_MOUSEBUTTONUP:
        // Without mouseHeld_ the press was never passed on, or was already released by a focus
        // loss, so this release is dropped too.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) return;
        mouseHeld_ = false;
        // The move comes first so that the pointer is released where the button was, not at the
        // last reported motion.
        Input::PointerMove(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        Input::PointerUp();
        return;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) return;
        Input::PointerMove(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return;
    case SDL_FINGERDOWN:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_ || mouseHeld_) return;
        finger_ = e.tfinger.fingerId;
        Input::PointerDown(FromNormalized(e.tfinger.x, e.tfinger.y));
        return;
    case SDL_FINGERMOTION:
        // An empty finger_ equals no id, so this also drops motion while no finger holds the
        // pointer, as well as that of a second finger.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_ != e.tfinger.fingerId) return;
        Input::PointerMove(FromNormalized(e.tfinger.x, e.tfinger.y));
        return;
    case SDL_FINGERUP:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_ != e.tfinger.fingerId) return;
        finger_.reset();
        Input::PointerMove(FromNormalized(e.tfinger.x, e.tfinger.y));
        Input::PointerUp();
        return;
    case SDL_KEYDOWN:
        if (auto key = KeyFromSdl(e.key.keysym.sym)) {
            // Key repeats arrive as further key-down events: the set keeps one entry, while
            // Input::KeyDown is called each time.
            heldKeys_.insert(*key);
            Input::KeyDown(*key);
        }
        return;
    case SDL_KEYUP:
        if (auto key = KeyFromSdl(e.key.keysym.sym)) {
            heldKeys_.erase(*key);
            Input::KeyUp(*key);
        }
        return;
    case SDL_WINDOWEVENT:
        // Whatever is held when the window loses focus would never see its release.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
        return;
    default:
        return;
    }
}

} // namespace engine
