/*
 * Collects screenshot paths in one shared list and turns finished pixels into PNG files. Requests
 * gather until the renderer takes them all, and the writer reports failure as a returned message.
 */
#include "engine/render/screen_capture.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

std::vector<std::string>& Requests()
{
    static std::vector<std::string> requests;
    return requests;
}

} // namespace

void ScreenCapture::CaptureScreenshot(const std::string& path) { Requests().push_back(path); }

std::vector<std::string> ScreenCapture::TakeRequests()
{
    // Swapping with an empty list hands each request out once; one made later waits for the next
    // call.
    std::vector<std::string> taken;
    taken.swap(Requests());
    return taken;
}

bool ScreenCapture::hasRequests() { return !Requests().empty(); }

std::string ScreenCapture::WritePng(const std::string& path, const std::vector<uint8_t>& rgba,
                                    glm::ivec2 size)
{
    if (path.empty()) return "no file name given for the screenshot";
    // Four bytes a pixel: 2 × 3 pixels need at least 24. Widening before multiplying keeps a large
    // size from overflowing int.
    if (size.x <= 0 || size.y <= 0 ||
        rgba.size() < static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4)
        return "screenshot " + path + " has no pixels to write";
    // Written beside the target and renamed over it, so a reader never sees half a file.
    std::string temp = path + ".part";
    // Cleared first, since a successful call may leave an older error number that would be
    // reported below.
    errno = 0;
    if (!stbi_write_png(temp.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        std::string reason = errno ? std::strerror(errno) : "write failed";
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return "cannot write screenshot " + path + ": " + reason;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "cannot write screenshot " + path + ": " + ec.message();
    }
    return {};
}

} // namespace engine
