#pragma once
// The game window: SDL2 with an OpenGL ES 3.0 context, portrait by default, resizable, high-DPI
// aware. Sizes come in two units: window units (what SDL reports for the mouse) and drawable pixels
// (what GL draws into); on a high-DPI screen the second is larger.
#include <glm/glm.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowSettings
{
    std::string title = "Sandmarch";
    int width = 540; // window units
    int height = 960;
    // Shrinks the size, keeping its shape, until it fits the display's free area (a saved or default
    // size on a smaller screen); off for a size the player asked for.
    bool fitToDisplay = false;
    bool fullscreen = false; // cover the display; width × height is the size to go back to
    bool resizable = true;
    bool vsync = true;   // used when the display offers it
    bool hidden = false; // a window that does not appear on screen until Show()
};

class Window
{
public:
    // Asks the GL driver to run GL calls on a thread of its own where it can (Mesa's GL thread):
    // the game's thread then queues a frame's calls and goes on, while the driver's own work on them
    // (a software driver transforms and sets up every triangle there) is done beside it. A choice
    // the player made in the environment (mesa_glthread) stands. Call it before the first window
    // opens and before other threads start: it sets an environment variable.
    static void PreferDriverThread();

    // Opens the window and makes its GL context current. Null with `error` set (one sentence naming
    // what failed) when there is no display or no GL ES 3 context.
    static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Both sizes are what the display server has really given the window. SDL's own figures can
    // run ahead of it: under X with no window manager a fullscreen request is never answered, yet
    // SDL reports the display's size from then on. Under X the size is asked once per
    // RefreshSize() (the event pump calls it every frame; the window's own changes call it too),
    // not on every pointer event.
    glm::ivec2 windowSize() const;
    glm::ivec2 drawableSize() const;
    void RefreshSize();
    // The size the window has, or goes back to, when it is not fullscreen (window units).
    glm::ivec2 windowedSize() const;
    // True when swaps wait for the display's refresh; otherwise the caller paces frames.
    bool vsync() const { return vsync_; }
    bool fullscreen() const;
    // Fullscreen is the desktop's own (the window manager's fullscreen state); under X with no
    // window manager to ask, the window itself goes borderless over the whole display.
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
    // Sets the windowed size (taken at once, or on leaving fullscreen) and centres the window;
    // `fitToDisplay` as in WindowSettings.
    void SetWindowedSize(glm::ivec2 size, bool fitToDisplay);
    void Show();
    void SwapBuffers();
    // The GL ES version string of the context.
    const std::string& glVersion() const { return glVersion_; }

private:
    Window() = default;
    // The window's size as the X server has it; false when SDL does not run on X.
    bool X11Size(glm::ivec2& size) const;
    bool HasWindowManager() const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    bool vsync_ = false;
    bool coveringDisplay_ = false; // fullscreen done by hand (no window manager)
    bool onX11_ = false;
    glm::ivec2 x11Size_{0};      // as of the last RefreshSize()
    glm::ivec2 windowedSize_{0}; // size and place to go back to from fullscreen
    glm::ivec2 windowedPosition_{0};
    std::string glVersion_;
};

} // namespace engine
