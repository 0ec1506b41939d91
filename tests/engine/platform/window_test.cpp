// The real window under a display (scripts/test starts a bare Xvfb, with no window manager, when
// there is none): F11 and fullscreen as the player meets them, with the frame sized from the
// window the display server really shows. Without a DISPLAY these tests skip.
#include "engine/core/screen.h"
#include "engine/platform/sdl_event_pump.h"
#include "engine/platform/window.h"

#include "engine/platform/x11_probe.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace engine;

namespace glm {
// Sizes read as 540x960 in a failure message.
static void PrintTo(const ivec2& v, std::ostream* os) { *os << v.x << "x" << v.y; }
} // namespace glm

namespace {

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

SDL_Event F11()
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    return e;
}

glm::ivec2 DisplaySize()
{
    SDL_Rect bounds{};
    SDL_GetDisplayBounds(0, &bounds);
    return {bounds.w, bounds.h};
}

// A window manager answers resizes when it gets to them; pump until the window has the size.
void PumpUntil(SdlEventPump& pump, const Window& window, glm::ivec2 size)
{
    for (int i = 0; i < 200 && window.windowSize() != size; ++i) {
        pump.Pump();
        SDL_Delay(5);
    }
    pump.Pump();
}

struct WindowFixture : ::testing::Test
{
    std::unique_ptr<Window> window;
    std::string error;
    // Tests run side by side on one display; each finds its own window by this.
    std::string title = "sandmarch window test " + std::to_string(::getpid());
    void SetUp() override
    {
        if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    }
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    void Open(WindowSettings settings)
    {
        settings.title = title;
        window = Window::Create(settings, error);
        ASSERT_NE(window, nullptr) << error;
    }
};

} // namespace

TEST_F(WindowFixture, F11CoversTheDisplayAndTheFrameFollowsTheRealWindow)
{
    Open({});
    SdlEventPump pump(window.get());
    PumpUntil(pump, *window, {540, 960});
    ASSERT_EQ(window->windowSize(), glm::ivec2(540, 960));

    pump.Handle(F11());
    PumpUntil(pump, *window, DisplaySize());
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(x11probe::SizeOnTheServer(title), DisplaySize());
    EXPECT_EQ(window->drawableSize(), x11probe::SizeOnTheServer(title));
    EXPECT_EQ(glm::ivec2(Screen::width(), Screen::height()), x11probe::SizeOnTheServer(title));
    EXPECT_EQ(window->windowedSize(), glm::ivec2(540, 960));

    pump.Handle(F11());
    PumpUntil(pump, *window, {540, 960});
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(x11probe::SizeOnTheServer(title), glm::ivec2(540, 960));
    EXPECT_EQ(glm::ivec2(Screen::width(), Screen::height()), glm::ivec2(540, 960));
}

TEST_F(WindowFixture, StartsFullscreenAndKeepsItsWindowedSizeForTheWayBack)
{
    WindowSettings settings;
    settings.width = 720;
    settings.height = 1280;
    settings.fullscreen = true;
    Open(settings);
    SdlEventPump pump(window.get());
    PumpUntil(pump, *window, DisplaySize());
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(x11probe::SizeOnTheServer(title), DisplaySize());
    EXPECT_EQ(window->drawableSize(), x11probe::SizeOnTheServer(title));
    EXPECT_EQ(window->windowedSize(), glm::ivec2(720, 1280));

    // A new windowed size chosen while fullscreen waits for the way back.
    window->SetWindowedSize({600, 1000}, false);
    EXPECT_EQ(window->drawableSize(), DisplaySize());
    window->SetFullscreen(false);
    PumpUntil(pump, *window, {600, 1000});
    EXPECT_EQ(x11probe::SizeOnTheServer(title), glm::ivec2(600, 1000));
}

TEST_F(WindowFixture, ASizeTooLargeForTheDisplayShrinksToFitKeepingItsShape)
{
    WindowSettings settings;
    settings.hidden = true;
    Open(settings);
    glm::ivec2 display = DisplaySize();
    window->SetWindowedSize(display * 2, true);
    glm::ivec2 fitted = window->windowSize();
    EXPECT_LT(fitted.x, display.x);
    EXPECT_LT(fitted.y, display.y);
    EXPECT_NEAR(static_cast<float>(fitted.x) / static_cast<float>(fitted.y),
                static_cast<float>(display.x) / static_cast<float>(display.y), 0.01f);
    // Asked for as it is, the same size is not changed.
    window->SetWindowedSize({500, 700}, true);
    EXPECT_EQ(window->windowSize(), glm::ivec2(500, 700));
}
