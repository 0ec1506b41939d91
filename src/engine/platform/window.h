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
    bool resizable = true;
    bool vsync = true;   // used when the display offers it
    bool hidden = false; // for tests: a window that never appears on screen
};

class Window
{
public:
    // Opens the window and makes its GL context current. Null with `error` set (one sentence naming
    // what failed) when there is no display or no GL ES 3 context.
    static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 windowSize() const;
    glm::ivec2 drawableSize() const;
    // True when swaps wait for the display's refresh; otherwise the caller paces frames.
    bool vsync() const { return vsync_; }
    bool fullscreen() const;
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
    void SwapBuffers();
    // The GL ES version string of the context.
    const std::string& glVersion() const { return glVersion_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    bool vsync_ = false;
    std::string glVersion_;
};

} // namespace engine
