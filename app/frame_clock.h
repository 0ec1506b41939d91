#pragma once
// The pieces of the frame loop that deal in wall-clock time: the length of the next frame, and the
// per-frame times file of --frame-times. Neither ever reaches the trace.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace engine {
class Window;
}

namespace sandmarch {

// How long each frame is: fixed 1/60 s headless; in a window the real time since the frame before,
// which the swap paces when the display has vsync and a sleep to the target frame rate otherwise.
class FramePacer
{
public:
    FramePacer(const engine::Window* window, bool headless) : window_(window), headless_(headless) {}
    // Waits as the pacing needs and returns the frame's length in seconds.
    float Next();

private:
    using Clock = std::chrono::steady_clock;
    const engine::Window* window_;
    bool headless_;
    // A frame back, so the first frame is drawn at once instead of after a frame's wait of pacing.
    Clock::time_point last_ = Clock::now() - std::chrono::microseconds(1000000 / 60);
};

// --frame-times: one line per frame, "game-seconds work-ms interval-ms physics-steps".
class FrameTimesFile
{
public:
    // Opens (truncates) the file; an error message naming it when it cannot be written. An empty
    // path writes nothing.
    std::string Open(const std::string& path);
    void Frame(double workMilliseconds, float dt, uint64_t physicsSteps);

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};
};

} // namespace sandmarch
