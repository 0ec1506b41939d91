#include "engine/platform/x11_probe.h"

#include <X11/Xlib.h>

namespace x11probe {
namespace {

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
    Find(display, DefaultRootWindow(display), title, size);
    XCloseDisplay(display);
    return size;
}

} // namespace x11probe
