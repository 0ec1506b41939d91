#include "level_times.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numeric>

namespace sandmarch {

namespace {

double Rounded(double ms) { return std::round(ms * 1000.0) / 1000.0; }

// The value below which `fraction` of the sorted samples lie (nearest rank).
double Quantile(const std::vector<double>& sorted, double fraction)
{
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

// The last line is made of numbers, which nlohmann::json writes without its throws (bad UTF-8, a
// malformed initializer list).
// NOLINTNEXTLINE(bugprone-exception-escape)
LevelTimes::~LevelTimes() { Close(); }

std::string LevelTimes::Open(const std::string& path)
{
    Close();
    // Never makes a missing folder: a typo in the path is refused, not turned into new folders.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder))
        return "cannot write the level times file " + path + ": the folder " + folder.string() +
               " does not exist";
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return "cannot write the level times file " + path + ": " + std::strerror(errno);
    return "";
}

void LevelTimes::Frame(int level, int layout, double milliseconds)
{
    if (!file_ || level < 0) return;
    if (level != level_) {
        WriteCurrent();
        level_ = level;
        layout_ = layout;
    }
    frames_.push_back(milliseconds);
}

void LevelTimes::Close()
{
    if (!file_) return;
    WriteCurrent();
    std::fclose(file_);
    file_ = nullptr;
}

void LevelTimes::WriteCurrent()
{
    if (frames_.empty()) return;
    std::vector<double> sorted = frames_;
    std::sort(sorted.begin(), sorted.end());
    const double mean =
        std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    nlohmann::ordered_json line = {{"level", level_},
                                   {"layout", layout_},
                                   {"frames", sorted.size()},
                                   {"mean_ms", Rounded(mean)},
                                   {"median_ms", Rounded(Quantile(sorted, 0.5))},
                                   {"p95_ms", Rounded(Quantile(sorted, 0.95))},
                                   {"max_ms", Rounded(sorted.back())}};
    std::fputs((line.dump() + "\n").c_str(), file_);
    std::fflush(file_);
    frames_.clear();
}

} // namespace sandmarch
