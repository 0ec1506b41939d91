#pragma once
// Screenshots: a request made at any time during a frame saves that frame as it appears on screen,
// once it is drawn, as a PNG file.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ScreenCapture
{
public:
    // Saves the frame being drawn at `path`. Without a renderer that draws pixels (a headless run) the
    // request is dropped with a warning in the log.
    static void CaptureScreenshot(const std::string& path);

    // For the renderer: the requests made since the last call, in order.
    static std::vector<std::string> TakeRequests();
    static bool hasRequests();
    // Writes RGBA pixels (rows from the top) as a PNG file; returns an error message, empty on success.
    static std::string WritePng(const std::string& path, const std::vector<uint8_t>& rgba, glm::ivec2 size);
};

} // namespace engine
