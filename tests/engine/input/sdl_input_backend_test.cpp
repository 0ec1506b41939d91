// Live input as SDL reports it, fed in as events: one pointer in drawable pixels from the bottom
// left, each physical press once, keys by name, and the window's close button.
#include "engine/core/screen.h"
#include "engine/input/sdl_input_backend.h"
#include "engine/platform/sdl_event_pump.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Joins an event pump to the backend under test. The pump is declared first because the backend is
// constructed from it. Input is static state, so it is reset on both ends and no press or key
// leaks from one test into another.
struct SdlInputFixture
{
    SdlEventPump pump{nullptr};
    // A high-DPI window: 540 × 960 window units over 1080 × 1920 pixels.
    SdlInputBackend backend{pump, [] {
                                // Two pixels per window unit on both axes, so a mouse position
                                // that was not scaled would miss the expected values by half.
                                return SdlInputBackend::PointerSpace{{540.0f, 960.0f}, {1080.0f, 1920.0f}};
                            }};
    SdlInputFixture() { Input::Reset(); }
    ~SdlInputFixture() { Input::Reset(); }

    // One frame's worth of events, as the input system would deliver them.
    void Frame(std::initializer_list<SDL_Event> events)
    {
        // The frame has to be opened before its events are handled, so that the Down and Up edges
        // a test reads afterwards belong to these events.
        Input::BeginFrame();
        for (const SDL_Event& e : events) pump.Handle(e);
    }
};

// SDL_Event is a union, and motion and button events use different members of it, so the type
// decides which one is filled. The button argument has no effect on a motion event.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Touch coordinates are fractions of the window from its top left, not window units as for the
// mouse. The default touch id stands for an ordinary touch device; passing SDL_MOUSE_TOUCHID
// instead marks the finger as one SDL made from the mouse.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 1, SDL_TouchID touch = 7)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

} // namespace

TEST(SdlInput, MouseAndTouchMapToDrawablePixelsFromTheBottomLeft)
{
    struct Case
    {
        const char* name;
        SDL_Event down;
        glm::vec2 expected;
    };
    // The y axis is flipped as well as scaled: mouse (100, 900) gives x = 100 * 2 = 200 and y =
    // (960 - 900) * 2 = 120. A finger at (0.75, 0.9) gives x = 0.75 * 1080 = 810 and y = (1 - 0.9)
    // * 1920 = 192.
    const Case cases[] = {
        {"mouse at the top left", Mouse(SDL_MOUSEBUTTONDOWN, 0, 0), {0, 1920}},
        {"mouse, scaled for high DPI", Mouse(SDL_MOUSEBUTTONDOWN, 100, 900), {200, 120}},
        {"finger in the middle", Finger(SDL_FINGERDOWN, 0.5f, 0.5f), {540, 960}},
        {"finger near the bottom right", Finger(SDL_FINGERDOWN, 0.75f, 0.9f), {810, 192}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, since the press is never released and would otherwise still
        // be held when the next case presses.
        SdlInputFixture f;
        f.Frame({c.down});
        EXPECT_TRUE(Input::GetMouseButtonDown(0)) << c.name;
        EXPECT_TRUE(Input::GetMouseButton(0)) << c.name;
        EXPECT_NEAR(Input::mousePosition().x, c.expected.x, 0.01f) << c.name;
        EXPECT_NEAR(Input::mousePosition().y, c.expected.y, 0.01f) << c.name;
    }
}

TEST(SdlInput, OnePhysicalPressCountsOnce)
{
    // A touch screen reports the finger and then the mouse copy SDL makes of it.
    SdlInputFixture f;
    f.Frame({Finger(SDL_FINGERDOWN, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The copy arrives after the finger and points elsewhere on purpose: had it been obeyed, x
    // would be 500 * 2 = 1000 instead of 0.25 * 1080 = 270.
    f.Frame({Finger(SDL_FINGERMOTION, 0.25f, 0.5f), Mouse(SDL_MOUSEMOTION, 500, 10, SDL_TOUCH_MOUSEID)});
    EXPECT_NEAR(Input::mousePosition().x, 270.0f, 0.01f) << "the copy does not move the pointer";
    f.Frame({Mouse(SDL_MOUSEBUTTONUP, 135, 480, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the copy's release is not the finger's";
    f.Frame({Finger(SDL_FINGERUP, 0.25f, 0.5f)});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // A mouse click with touch copies turned into fingers: the copies are ignored.
    f.Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 1, SDL_MOUSE_TOUCHID)});
    // The mouse at 10 gives 20 pixels; the finger copy would have moved the pointer to 0.9 * 1080
    // = 972.
    EXPECT_NEAR(Input::mousePosition().x, 20.0f, 0.01f);
    f.Frame({Finger(SDL_FINGERUP, 0.9f, 0.9f, 1, SDL_MOUSE_TOUCHID)});
    EXPECT_TRUE(Input::GetMouseButton(0));
    f.Frame({Mouse(SDL_MOUSEBUTTONUP, 10, 10)});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST(SdlInput, OnlyTheFirstFingerAndTheLeftButtonDriveThePointer)
{
    SdlInputFixture f;
    f.Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT)});
    EXPECT_FALSE(Input::GetMouseButton(0));
    f.Frame({Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 1), Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 2)});
    // The first finger's 0.1 * 1080. The second finger came down later in the same frame and would
    // have given 972.
    EXPECT_NEAR(Input::mousePosition().x, 108.0f, 0.01f);
    // The pointer stays bound to the finger that pressed first, so neither the motion nor the
    // release of finger 2 may touch it.
    f.Frame({Finger(SDL_FINGERMOTION, 0.8f, 0.8f, 2), Finger(SDL_FINGERUP, 0.9f, 0.9f, 2)});
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the second finger's release does not lift the first";
    EXPECT_NEAR(Input::mousePosition().x, 108.0f, 0.01f);
    f.Frame({Finger(SDL_FINGERUP, 0.2f, 0.1f, 1)});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST(SdlInput, KeysQuitAndFocusLoss)
{
    SdlInputFixture f;
    f.Frame({KeyEvent(SDL_KEYDOWN, SDLK_SPACE), KeyEvent(SDL_KEYDOWN, SDLK_F3), KeyEvent(SDL_KEYDOWN, SDLK_q),
             KeyEvent(SDL_KEYDOWN, SDLK_7), KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK)});
    for (Key k : {Key::Space, Key::F3, Key::Q, Key::Digit7}) EXPECT_TRUE(Input::GetKeyDown(k)) << KeyName(k);
    f.Frame({KeyEvent(SDL_KEYUP, SDLK_SPACE)});
    EXPECT_FALSE(Input::GetKey(Key::Space));
    // Releasing one key leaves the others held.
    EXPECT_TRUE(Input::GetKey(Key::Q));

    f.Frame({Mouse(SDL_MOUSEBUTTONDOWN, 5, 5)});
    SDL_Event focus{};
    // SDL reports focus changes as a window event with a subtype, so both fields are needed.
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    f.Frame({focus});
    EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "a press held while the window loses focus is released";
    // Q never got a key-up event. One that happens while another window has the focus would not
    // arrive here, so losing focus has to drop held keys too.
    EXPECT_FALSE(Input::GetKey(Key::Q));

    EXPECT_FALSE(f.backend.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    f.Frame({quit});
    EXPECT_TRUE(f.backend.quitRequested());
}
