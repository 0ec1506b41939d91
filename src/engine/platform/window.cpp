#include "engine/platform/window.h"

#include "engine/core/log.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(SANDMARCH_HAVE_X11)
#define SANDMARCH_ASK_X11 1
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {
namespace {

// Room left around a fitted window for its frame and title bar (window units); the desktop's
// panels are already outside the usable area.
constexpr int kFitMarginX = 16;
constexpr int kFitMarginY = 48;

// Shrinks width × height, keeping its shape, to fit the free area of the first display.
void FitToDisplay(int& width, int& height)
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const float roomX = static_cast<float>(std::max(1, usable.w - kFitMarginX));
    const float roomY = static_cast<float>(std::max(1, usable.h - kFitMarginY));
    float scale = std::min({1.0f, roomX / static_cast<float>(width), roomY / static_cast<float>(height)});
    if (scale >= 1.0f) return;
    width = std::max(1, static_cast<int>(std::floor(static_cast<float>(width) * scale)));
    height = std::max(1, static_cast<int>(std::floor(static_cast<float>(height) * scale)));
}

// Loads the GL driver that SDL_CreateWindow is about to load (Mesa's gallium drivers are one shared
// object under several names, software rendering included), on a worker thread while SDL talks to
// the X server: relocating it and LLVM under it is most of the window's cost. The loader then finds
// it loaded. Skipped where the driver would be another (a driver folder of the player's choosing,
// another vendor's GL), as loading it would only waste the time and memory.
class DriverPreload
{
public:
    DriverPreload()
    {
        const std::string path = MesaDriverPath();
        if (path.empty()) return;
        try {
            worker_ = std::thread([path] { dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL); });
        } catch (const std::system_error&) {
            // No thread to spare: SDL loads the driver itself, as it always could.
        }
    }
    // Before the window is made; its loading waits for the worker's anyway.
    void Finish()
    {
        if (worker_.joinable()) worker_.join();
    }
    ~DriverPreload() { Finish(); }
    DriverPreload(const DriverPreload&) = delete;
    DriverPreload& operator=(const DriverPreload&) = delete;

private:
    static std::string MesaDriverPath()
    {
        for (const char* name : {"LIBGL_DRIVERS_PATH", "LIBGL_DRIVERS_DIR", "__GLX_VENDOR_LIBRARY_NAME",
                                 "__EGL_VENDOR_LIBRARY_FILENAMES"})
            if (const char* value = SDL_getenv(name); value && *value) return {};
        if (::access("/proc/driver/nvidia/version", F_OK) == 0) return {};
        // Mesa's drivers live in dri/ beside the GL libraries this program is linked with.
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&glGetString), &info) || !info.dli_fname) return {};
        std::string folder = info.dli_fname;
        const size_t slash = folder.rfind('/');
        if (slash == std::string::npos) return {};
        std::string path = folder.substr(0, slash) + "/dri/swrast_dri.so";
        return ::access(path.c_str(), R_OK) == 0 ? path : std::string();
    }

    std::thread worker_;
};

} // namespace

void Window::PreferDriverThread() { setenv("mesa_glthread", "true", 0); }

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string& error)
{
    // Probing for a display that is not there only adds library noise to the one message we give.
    auto unset = [](const char* name) {
        const char* value = SDL_getenv(name);
        return !value || !*value;
    };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER")) {
        error = "cannot open a window: no display found (DISPLAY and WAYLAND_DISPLAY are unset)";
        return nullptr;
    }
    // The first subsystem started opens SDL's session-bus library, which needs the loader's lock: it
    // is started alone, so that the driver's loading does not hold up the video subsystem.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    DriverPreload glDriver;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        return nullptr;
    }
    // Without a display SDL falls back to its offscreen driver and the game would run unseen. That
    // driver is only welcome when asked for by name (SDL_VIDEODRIVER=offscreen renders without a display).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0) &&
        !(requested && SDL_strcasecmp(requested, driver) == 0)) {
        error = "cannot open a window: no display found (DISPLAY and WAYLAND_DISPLAY are unset)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Mouse clicks reach us as mouse events and touches as finger events; no synthesised copies.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    int width = std::max(1, settings.width), height = std::max(1, settings.height);
    if (settings.fitToDisplay) FitToDisplay(width, height);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // A window that starts fullscreen is made so before it appears, so it never flashes at its
    // windowed size.
    flags |= settings.hidden || settings.fullscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    glDriver.Finish();
    SDL_Window* sdlWindow = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                             SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!sdlWindow) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    window->window_ = sdlWindow;
    window->context_ = context;
    SDL_GL_MakeCurrent(sdlWindow, context);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    window->glVersion_ = version ? version : "";
    int major = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    if (window->glVersion_.find("OpenGL ES") == std::string::npos || major < 3) {
        error = "cannot create an OpenGL ES 3.0 context: the driver offers '" + window->glVersion_ + "'";
        return nullptr;
    }
    window->vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!window->vsync_) SDL_GL_SetSwapInterval(0);
    window->RefreshSize();
    if (settings.fullscreen) {
        window->SetFullscreen(true);
        if (!settings.hidden) window->Show();
    }
    Log::Info(LogChannel::Platform, "window " + std::to_string(width) + "x" + std::to_string(height) +
                                        (settings.fullscreen ? ", fullscreen" : "") + ", " +
                                        window->glVersion_ + (window->vsync_ ? ", vsync" : ", no vsync"));
    return window;
}

Window::~Window()
{
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::X11Size(glm::ivec2& size) const
{
#ifdef SANDMARCH_ASK_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // One round trip; the attributes request would take two.
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border,
                      &depth))
        return false;
    size = glm::ivec2(static_cast<int>(width), static_cast<int>(height));
    return true;
#else
    (void)size;
    return false;
#endif
}

bool Window::HasWindowManager() const
{
#ifdef SANDMARCH_ASK_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // A running window manager that follows the desktop conventions names its check window here.
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &after, &data);
    if (data) XFree(data);
    return status == Success && type == XA_WINDOW && count > 0;
#else
    return true; // other display servers always have their compositor
#endif
}

void Window::RefreshSize() { onX11_ = X11Size(x11Size_); }

glm::ivec2 Window::windowSize() const
{
    // X measures windows in pixels, so both sizes are the same there.
    if (onX11_) return x11Size_;
    glm::ivec2 s(0);
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::drawableSize() const
{
    if (onX11_) return x11Size_;
    glm::ivec2 s(0);
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::windowedSize() const { return fullscreen() ? windowedSize_ : windowSize(); }

bool Window::fullscreen() const
{
    return coveringDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool fullscreen)
{
    if (fullscreen == this->fullscreen()) return;
    if (fullscreen) {
        windowedSize_ = windowSize();
        SDL_GetWindowPosition(window_, &windowedPosition_.x, &windowedPosition_.y);
    }
    if (!HasWindowManager()) {
        // Nobody would answer the fullscreen request, so the window covers the display itself.
        if (fullscreen) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) {
                Log::Warning(LogChannel::Platform,
                             std::string("cannot switch fullscreen: ") + SDL_GetError());
                return;
            }
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
            SDL_SetWindowPosition(window_, windowedPosition_.x, windowedPosition_.y);
        }
        coveringDisplay_ = fullscreen;
        RefreshSize();
        return;
    }
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(LogChannel::Platform, std::string("cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    // The window manager puts back the size the window had before; a windowed size chosen since
    // (SetWindowedSize) is asked for after that.
    if (!fullscreen) SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
    RefreshSize();
}

void Window::SetWindowedSize(glm::ivec2 size, bool fitToDisplay)
{
    size = glm::max(size, glm::ivec2(1));
    if (fitToDisplay) FitToDisplay(size.x, size.y);
    if (coveringDisplay_) {
        windowedSize_ = size;
        // Centred on the display it will come back to.
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0)
            windowedPosition_ =
                glm::ivec2(bounds.x + (bounds.w - size.x) / 2, bounds.y + (bounds.h - size.y) / 2);
        return;
    }
    // In the desktop's fullscreen SDL keeps this size for the way back.
    if (fullscreen()) windowedSize_ = size;
    SDL_SetWindowSize(window_, size.x, size.y);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    RefreshSize();
}

void Window::Show()
{
    SDL_ShowWindow(window_);
    RefreshSize();
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

} // namespace engine
