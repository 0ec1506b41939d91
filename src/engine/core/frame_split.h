#pragma once
// Where a frame's time goes, for the F3 overlay: each engine system over all its phases, then the
// parts of the frame that run components (FixedUpdate, Update with routines and tweens, animators,
// LateUpdate) and the rest (fixed-step routines, end-of-frame routines, destruction, scene loads).
// Sampled from FrameProfile at the end of every frame while the profile is on, and shown as the
// mean of the last kFrames frames, so the figures change slowly enough to be read.
#include <string>
#include <vector>

namespace engine {

class FrameSplit
{
public:
    struct Row
    {
        std::string label;
        double milliseconds = 0.0; // per frame
        bool system = false;       // an engine system's row, not a part of the frame
    };
    static constexpr int kFrames = 30;

    // The label of each scene system by its place in the scene's list; places with the same label
    // make one row, in the order the labels first appear.
    void SetPlaceLabels(std::vector<std::string> labels);
    // Forgets the frames summed so far (the profile was off, or was reset by someone else).
    void Restart();
    // Takes the frame that just ended.
    void Sample();

    // The means of the last complete window of frames; empty until one is complete.
    const std::vector<Row>& rows() const { return rows_; }
    // The whole frame's work over the same window, milliseconds per frame.
    double workMilliseconds() const { return work_; }
    // The split of everything the profile summed since its reset, over `frames` frames (a benchmark
    // that times a run of frames itself).
    std::vector<Row> SinceReset(double frames) const;

private:
    std::vector<double> Totals() const;
    std::vector<Row> Split(const std::vector<double>& seconds, double* workMs = nullptr) const;

    std::vector<std::string> labels_;
    std::vector<double> windowStart_; // profile totals at the start of the window
    int frames_ = 0;
    std::vector<Row> rows_;
    double work_ = 0.0;
};

} // namespace engine
