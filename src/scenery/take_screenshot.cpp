#include "scenery/take_screenshot.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/screen_capture.h"

#include <filesystem>
#include <system_error>

using namespace engine;
namespace fs = std::filesystem;

void TakeScreenshot::Update()
{
    if (Input::GetKeyDown(Key::F1)) Capture();
}

std::string TakeScreenshot::Capture()
{
    std::error_code ec;
    fs::path folder = fs::current_path(ec);
    if (ec) {
        Log::Error(engine::LogChannel::Scenery,
                   "TakeScreenshot: cannot read the working directory (" + ec.message() + ")");
        return {};
    }
    // The capture is written once the frame is drawn, so a shot requested a moment ago may not exist
    // yet; the count moves on at least once per request, which keeps those apart too.
    fs::path file;
    do {
        ++screenshotCount;
        file = folder / FileName(screenshotCount);
    } while (fs::exists(file, ec));
    imagePath = file.string();
    ScreenCapture::CaptureScreenshot(imagePath);
    Log::Info(engine::LogChannel::Scenery, "screenshot requested: " + imagePath);
    return imagePath;
}
