/*
 * Turns the profile's running sums into mean milliseconds per frame. Sample subtracts a snapshot
 * of the sums from the current ones once a window is full, and SinceReset divides the sums as they
 * stand; both hand the result to Split, which builds the rows. They share one vector layout,
 * sections first and system places after, so Totals and Split must change together.
 */
#include "engine/core/frame_split.h"

#include "engine/core/frame_profile.h"

#include <algorithm>

namespace engine {

void FrameSplit::SetPlaceLabels(std::vector<std::string> labels)
{
    labels_ = std::move(labels);
    Restart();
}

void FrameSplit::Restart()
{
    // An empty snapshot tells Sample to start over. The rows stay, so the last finished window
    // remains readable.
    windowStart_.clear();
    frames_ = 0;
}

// The profile's running sums: the sections, then the system places.
std::vector<double> FrameSplit::Totals() const
{
    std::vector<double> totals;
    for (int s = 0; s < FrameProfile::kSectionCount; ++s)
        totals.push_back(FrameProfile::Seconds(static_cast<FrameProfile::Section>(s)));
    for (int p = 0; p < FrameProfile::kMaxSystems; ++p) totals.push_back(FrameProfile::SystemSeconds(p));
    return totals;
}

void FrameSplit::Sample()
{
    std::vector<double> now = Totals();
    if (windowStart_.empty()) {
        // The first call only takes the snapshot and counts no frame, so the first rows come with
        // call 31.
        windowStart_ = std::move(now);
        return;
    }
    if (++frames_ < kFrames) return;
    std::vector<double> window(now.size());
    for (size_t i = 0; i < now.size(); ++i) window[i] = (now[i] - windowStart_[i]) / frames_;
    windowStart_ = std::move(now);
    frames_ = 0;
    // Sums only grow while the profile runs; a smaller one means it was reset meanwhile.
    if (std::any_of(window.begin(), window.end(), [](double s) { return s < 0.0; })) return;
    rows_ = Split(window, &work_);
}

std::vector<FrameSplit::Row> FrameSplit::SinceReset(double frames) const
{
    std::vector<double> seconds = Totals();
    // A count below 1 is taken as 1, so zero frames cannot divide by zero.
    for (double& s : seconds) s /= std::max(frames, 1.0);
    return Split(seconds);
}

std::vector<FrameSplit::Row> FrameSplit::Split(const std::vector<double>& seconds, double* workMs) const
{
    using P = FrameProfile;
    std::vector<Row> rows;
    double work = 0.0, systems = 0.0;
    // System time is already inside the sections, so the sections alone add up to the whole.
    for (int s = 0; s < P::kSectionCount; ++s) work += seconds[static_cast<size_t>(s)];
    for (size_t place = 0; place < labels_.size() && place < P::kMaxSystems; ++place) {
        const double s = seconds[P::kSectionCount + place];
        systems += s;
        auto row =
            std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.label == labels_[place]; });
        if (row == rows.end()) row = rows.insert(rows.end(), Row{labels_[place], 0.0, true});
        row->milliseconds += s * 1000.0;
    }
    // The component passes hold no system calls; the rest of the frame is what is left over.
    const double fixed = seconds[P::kFixedUpdate], update = seconds[P::kUpdate],
                 animation = seconds[P::kAnimation], late = seconds[P::kLateUpdate];
    rows.push_back({"FixedUpdate", fixed * 1000.0});
    rows.push_back({"Update, routines, tweens", update * 1000.0});
    rows.push_back({"animators", animation * 1000.0});
    rows.push_back({"LateUpdate", late * 1000.0});
    // Places without a label stay in this remainder. With 10 ms of work, 6 in systems and 3 in the
    // four passes, it is 1.
    const double rest = work - systems - fixed - update - animation - late;
    rows.push_back({"destruction, loads, other", std::max(rest, 0.0) * 1000.0});
    if (workMs) *workMs = work * 1000.0;
    return rows;
}

} // namespace engine
