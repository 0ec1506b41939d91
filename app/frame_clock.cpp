#include "frame_clock.h"

#include "engine/core/time.h"
#include "engine/platform/window.h"

#include <thread>

namespace sandmarch {

float FramePacer::Next()
{
    if (headless_) return 1.0f / 60.0f;
    if (!window_ || !window_->vsync()) {
        // Real time, paced to the target frame rate.
        const int fps = engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : 60;
        const auto frameLength = std::chrono::duration<double>(1.0 / fps);
        std::this_thread::sleep_until(last_ + std::chrono::duration_cast<Clock::duration>(frameLength));
    }
    // With vsync the swap has waited for the display; either way the frame is the real time it took.
    const auto now = Clock::now();
    const float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return dt;
}

std::string FrameTimesFile::Open(const std::string& path)
{
    if (path.empty()) return {};
    file_.reset(std::fopen(path.c_str(), "w"));
    if (!file_) return "cannot write the frame times file " + path;
    return {};
}

void FrameTimesFile::Frame(double workMilliseconds, float dt, uint64_t physicsSteps)
{
    if (!file_) return;
    std::fprintf(file_.get(), "%.4f %.3f %.3f %llu\n", engine::Time::timeAsDouble(), workMilliseconds,
                 static_cast<double>(dt) * 1000.0, static_cast<unsigned long long>(physicsSteps));
}

} // namespace sandmarch
