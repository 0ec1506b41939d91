#pragma once
// Live input from SDL: the left mouse button and the first finger on a touch screen both drive
// pointer 0, in drawable pixels with the origin at the bottom left; keys map to engine::Key.
// SDL can report one click twice (a touch also as a mouse event, a click also as a touch); the copies
// SDL synthesises are ignored, so each physical press counts once.
#include "engine/input/input.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <set>

union SDL_Event;

namespace engine {

class SdlEventPump;
class Window;

// The engine key for an SDL key code; none for keys the game does not use.
std::optional<Key> KeyFromSdl(int32_t sdlKeycode);

class SdlInputBackend : public InputBackend
{
public:
    // Mouse positions arrive in window units; the pointer is reported in drawable pixels.
    struct PointerSpace
    {
        glm::vec2 windowSize;
        glm::vec2 drawableSize;
    };
    using PointerSpaceSource = std::function<PointerSpace()>;

    // `window` gives the window and drawable sizes; without one both are the Screen size.
    SdlInputBackend(SdlEventPump& pump, const Window* window);
    SdlInputBackend(SdlEventPump& pump, PointerSpaceSource space);
    ~SdlInputBackend() override;

    void Poll() override;
    bool quitRequested() const override;
    // Applies one event to Input (Poll does this for every pending event).
    void HandleEvent(const SDL_Event& event);

private:
    glm::vec2 FromWindow(float x, float y) const;     // window units, origin top left
    glm::vec2 FromNormalized(float x, float y) const; // 0..1 of the window, origin top left
    void ReleaseAll();

    SdlEventPump& pump_;
    PointerSpaceSource space_;
    std::optional<int64_t> finger_; // the finger that holds pointer 0
    bool mouseHeld_ = false;
    std::set<Key> heldKeys_;
};

} // namespace engine
