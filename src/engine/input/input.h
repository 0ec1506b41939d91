#pragma once
// Pointer 0 (the finger, or the mouse) and the keyboard as game code reads them: what happened this
// frame and what is held. Positions are pixels with the origin at the bottom left. A backend fills the
// state at the start of every frame (SDL, or a scripted file).
#include "engine/core/scene_system.h"

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

enum class Key
{
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

struct PointerState
{
    bool pressed = false; // went down this frame
    bool held = false;
    bool released = false; // went up this frame
    glm::vec2 position{0.0f};
};

class Input
{
public:
    static bool GetMouseButtonDown(int button) { return !captured_ && button == 0 && pointer_.pressed; }
    static bool GetMouseButton(int button) { return !captured_ && button == 0 && pointer_.held; }
    static bool GetMouseButtonUp(int button) { return !captured_ && button == 0 && pointer_.released; }
    static glm::vec2 mousePosition() { return pointer_.position; }
    static bool GetKeyDown(Key key) { return !captured_ && keysDown_.contains(key); }
    static bool GetKey(Key key) { return !captured_ && keysHeld_.contains(key); }

    // While captured (an advert covers the screen) the queries above report nothing; backends keep
    // reporting, so a finger lifted meanwhile is still seen as lifted. pointer() and the key sets
    // stay readable for whoever holds the capture.
    static void SetCaptured(bool captured) { captured_ = captured; }
    static bool captured() { return captured_; }
    static bool KeyDownThisFrame(Key key) { return keysDown_.contains(key); }

    // For backends: start a new frame (per-frame flags cleared), then report what happened.
    static void BeginFrame();
    static void PointerDown(glm::vec2 position);
    static void PointerMove(glm::vec2 position);
    static void PointerUp();
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    static void Reset();
    static const PointerState& pointer() { return pointer_; }

private:
    static inline PointerState pointer_;
    static inline std::set<Key> keysDown_;
    static inline std::set<Key> keysHeld_;
    static inline bool captured_ = false;
};

class InputBackend
{
public:
    virtual ~InputBackend() = default;
    // Called once at the start of every frame, after Input::BeginFrame.
    virtual void Poll() = 0;
    virtual bool quitRequested() const { return false; }
};

// Runs the backend at the start of each frame.
class InputSystem : public SceneSystem
{
public:
    explicit InputSystem(std::unique_ptr<InputBackend> backend) : backend_(std::move(backend)) {}
    void OnFrameStart(Scene&) override
    {
        Input::BeginFrame();
        if (backend_) backend_->Poll();
    }
    InputBackend* backend() const { return backend_.get(); }

private:
    std::unique_ptr<InputBackend> backend_;
};

} // namespace engine
