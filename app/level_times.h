#pragma once
// Wall-clock frame times per level, for soak runs: one JSON line per level played,
//   {"level":L,"layout":K,"frames":F,"mean_ms":…,"median_ms":…,"p95_ms":…,"max_ms":…}
// These numbers depend on the machine, so they never go into the trace.
#include <cstdio>
#include <string>
#include <vector>

namespace sandmarch {

class LevelTimes
{
public:
    LevelTimes() = default;
    LevelTimes(const LevelTimes&) = delete;
    LevelTimes& operator=(const LevelTimes&) = delete;
    ~LevelTimes(); // NOLINT(bugprone-exception-escape): see the definition

    // Opens (truncates) the file; an error message naming it when it cannot be written.
    std::string Open(const std::string& path);
    // One frame of `milliseconds` spent while level `level` (layout `layout`) was being played;
    // a new level writes the line of the one before. A negative level (no level yet) is not counted.
    void Frame(int level, int layout, double milliseconds);
    // Writes the line of the level in progress.
    void Close();

private:
    void WriteCurrent();

    std::FILE* file_ = nullptr;
    int level_ = -1;
    int layout_ = -1;
    std::vector<double> frames_;
};

} // namespace sandmarch
