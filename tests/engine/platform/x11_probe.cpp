#include "engine/platform/x11_probe.h"

#include <X11/Xlib.h>

namespace x11probe {
namespace {

// Other tests open and close windows on the same display while the tree is walked, so a window
// listed a moment ago may be gone: that error is expected and must not end the process, as
// Xlib's default handler would.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

bool Find(Display* display, ::Window w, const std::string& title, glm::ivec2& size)
{
    char* name = nullptr;
    bool found = false;
    if (XFetchName(display, w, &name) && name) {
        if (title == name) {
            XWindowAttributes attributes;
            found = XGetWindowAttributes(display, w, &attributes) != 0;
            if (found) size = glm::ivec2(attributes.width, attributes.height);
        }
        XFree(name);
    }
    if (found) return true;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &count)) return false;
    for (unsigned i = 0; i < count && !found; ++i) found = Find(display, children[i], title, size);
    if (children) XFree(children);
    return found;
}

} // namespace

glm::ivec2 SizeOnTheServer(const std::string& title)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return glm::ivec2(0);
    glm::ivec2 size(0);
    XSync(display, False);
    auto previous = XSetErrorHandler(IgnoreError);
    Find(display, DefaultRootWindow(display), title, size);
    XSync(display, False); // errors of this connection arrive before the handler goes back
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return size;
}

} // namespace x11probe
