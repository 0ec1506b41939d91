#pragma once
// Asks the X server itself about a window, over a connection of its own, so the answer cannot share
// whatever the window code believes. Kept apart because Xlib's macros (None, Bool, Status) clash
// with GoogleTest's names.
#include <glm/glm.hpp>

#include <string>

namespace x11probe {

// The size the X server gives the window titled `title`; zero when there is no such window.
glm::ivec2 SizeOnTheServer(const std::string& title);

} // namespace x11probe
