#include "autoplay/autoplay_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Kind = AutoplayPlanner::Obstacle::Kind;

// Length of the overlap of [a0, a1] and [b0, b1]; negative when they are apart.
float Overlap(float a0, float a1, float b0, float b1) { return std::min(a1, b1) - std::max(a0, b0); }

} // namespace

float AutoplayPlanner::Lane::zEnd() const
{
    return x.empty() ? zStart : zStart + static_cast<float>(x.size() - 1) * zStep;
}

float AutoplayPlanner::Lane::XAt(float z) const
{
    if (x.empty()) return 0.0f;
    if (zStep <= 0.0f || z <= zStart) return x.front();
    float row = (z - zStart) / zStep;
    auto i = static_cast<size_t>(row);
    if (i + 1 >= x.size()) return x.back();
    float f = row - static_cast<float>(i);
    return x[i] + (x[i + 1] - x[i]) * f;
}

float AutoplayPlanner::CellCost(const Course& course, const Settings& s, float x, float zLow, float zHigh)
{
    // The soldiers walk in the channel, and only where it lies on the course's floor.
    const float left = std::max(x - s.laneHalfWidth, course.xMin);
    const float right = std::min(x + s.laneHalfWidth, course.xMax);
    const float width = std::max(right - left, 1e-3f);
    float cost = 0.0f;
    for (const Obstacle& o : course.obstacles) {
        switch (o.kind) {
        case Kind::Deadly: {
            // Every row near the trap counts: the crowd is long and the trap may move.
            if (Overlap(zLow, zHigh, o.zMin - s.deadlyClearance, o.zMax + s.deadlyClearance) <= 0.0f) break;
            // The deeper the channel reaches into it, the worse: when no row is clear (a trap that
            // sweeps the whole course), the lane keeps to its thinnest part.
            const float c = s.deadlyClearance;
            const float depth = Overlap(left - c, right + c, o.xMin, o.xMax);
            if (depth > 0.0f)
                cost += s.deadlyCost * (0.5f + 0.5f * std::min(1.0f, depth / (width + 2.0f * c)));
            else if (Overlap(left - c - 1.0f, right + c + 1.0f, o.xMin, o.xMax) > 0.0f)
                cost += s.nearDeadlyCost;
            break;
        }
        case Kind::Solid: {
            // Soldiers steer round a rock at the channel's side; one in its middle stops them.
            if (Overlap(zLow, zHigh, o.zMin - s.solidClearance, o.zMax + s.solidClearance) <= 0.0f) break;
            const float core = s.laneHalfWidth * 0.5f + s.solidClearance;
            if (Overlap(x - core, x + core, o.xMin, o.xMax) > 0.0f)
                cost += s.solidCost;
            else if (Overlap(left, right, o.xMin, o.xMax) > 0.0f)
                cost += s.nearDeadlyCost;
            break;
        }
        case Kind::Enemy: {
            // Soldiers strike only what they can touch, so an enemy must stand well inside the
            // channel, and the channel runs straight past it for a few rows.
            if (o.zMax < zLow - s.enemyReachZ || o.zMin >= zHigh + s.enemyReachZ) break;
            const float room = s.enemyRoom;
            if (o.xMin >= x - s.laneHalfWidth + room && o.xMax <= x + s.laneHalfWidth - room)
                cost -= s.enemyGain;
            break;
        }
        default: {
            // Gates and recruits count once: on the row that holds their middle.
            const float zMid = (o.zMin + o.zMax) * 0.5f;
            if (zMid < zLow || zMid >= zHigh) break;
            if (o.kind == Kind::Subtractor) {
                // It takes its soldiers from whoever touches it, so any touch costs all of them.
                const float full = s.subtractorBase + s.subtractorPerUnit * static_cast<float>(o.amount);
                if (Overlap(left - s.gateClearance, right + s.gateClearance, o.xMin, o.xMax) > 0.0f)
                    cost += full;
                else if (Overlap(left - s.gateNearby, right + s.gateNearby, o.xMin, o.xMax) > 0.0f)
                    // Soldiers a gate next door multiplies are born in a heap and some are pushed
                    // out sideways: keep the channel's wall well away from a subtractor.
                    cost += full * s.gateNearbyShare;
            } else if (o.kind == Kind::Multiplier) {
                // Only the soldiers that walk through it multiply.
                const float inside = std::clamp(Overlap(left, right, o.xMin, o.xMax) / width, 0.0f, 1.0f);
                cost -= s.multiplierGain * static_cast<float>(std::max(o.amount - 1, 0)) * inside;
            } else if (o.kind == Kind::Recruit) {
                if (Overlap(left, right, o.xMin, o.xMax) >= 0.0f) cost -= s.recruitGain;
            }
            break;
        }
        }
    }
    return cost;
}

AutoplayPlanner::Lane AutoplayPlanner::PlanLane(const Course& course, const Settings& s)
{
    Lane lane;
    lane.zStart = course.zStart;
    lane.zStep = s.zStep;
    if (s.zStep <= 0.0f || s.xStep <= 0.0f || !(course.zEnd >= course.zStart)) return lane;

    // Columns: lane centres whose channel lies on the course, or reaches a little past its side
    // (the side walls hold the crowd there).
    const float left = std::max(course.xMin + s.laneHalfWidth - s.laneOverhang, course.reachMin);
    const float right = std::min(course.xMax - s.laneHalfWidth + s.laneOverhang, course.reachMax);
    std::vector<float> columns;
    if (right <= left) {
        columns.push_back(std::clamp((course.xMin + course.xMax) * 0.5f, course.reachMin, course.reachMax));
    } else {
        // Whole steps from x = 0, so a course laid out in round numbers gets columns on them.
        const int first = static_cast<int>(std::ceil(left / s.xStep - 1e-4f));
        const int last = static_cast<int>(std::floor(right / s.xStep + 1e-4f));
        for (int j = first; j <= last; ++j) columns.push_back(static_cast<float>(j) * s.xStep);
        if (columns.empty()) columns.push_back((left + right) * 0.5f);
    }
    const size_t cols = columns.size();
    const size_t rows = static_cast<size_t>(std::ceil((course.zEnd - course.zStart) / s.zStep - 1e-4f)) + 1;
    const int reach = static_cast<int>(std::floor(s.maxShift / s.xStep + 1e-4f));

    // The lane starts where the crowd stands.
    size_t startColumn = 0;
    for (size_t j = 1; j < cols; ++j)
        if (std::abs(columns[j] - course.startX) < std::abs(columns[startColumn] - course.startX))
            startColumn = j;

    constexpr float kNone = std::numeric_limits<float>::infinity();
    std::vector<float> best(cols, kNone), next(cols, kNone);
    std::vector<int> from(rows * cols, -1);
    auto cell = [&](size_t row, size_t j) {
        float z = course.zStart + static_cast<float>(row) * s.zStep;
        return CellCost(course, s, columns[j], z - s.zStep * 0.5f, z + s.zStep * 0.5f);
    };
    best[startColumn] = cell(0, startColumn);
    for (size_t row = 1; row < rows; ++row) {
        std::fill(next.begin(), next.end(), kNone);
        for (size_t j = 0; j < cols; ++j) {
            float chosen = kNone;
            int chosenFrom = -1;
            // Straight on first, then ever wider moves, left before right: ties keep the lane calm.
            for (int d = 0; d <= reach; ++d) {
                for (int sign : {-1, 1}) {
                    if (d == 0 && sign > 0) continue;
                    int k = static_cast<int>(j) + sign * d;
                    if (k < 0 || k >= static_cast<int>(cols) || best[static_cast<size_t>(k)] == kNone)
                        continue;
                    float c = best[static_cast<size_t>(k)] + s.shiftCost * static_cast<float>(d) * s.xStep;
                    if (c < chosen) {
                        chosen = c;
                        chosenFrom = k;
                    }
                }
            }
            if (chosenFrom < 0) continue;
            next[j] = chosen + cell(row, j);
            from[row * cols + j] = chosenFrom;
        }
        best.swap(next);
    }

    size_t end = startColumn;
    float endCost = kNone;
    for (size_t j = 0; j < cols; ++j) {
        if (best[j] == kNone) continue;
        float c = best[j] + s.endCentreCost * std::abs(columns[j]);
        if (c < endCost) {
            endCost = c;
            end = j;
        }
    }
    lane.cost = endCost;
    lane.x.assign(rows, 0.0f);
    size_t j = end;
    for (size_t row = rows; row-- > 0;) {
        lane.x[row] = columns[j];
        if (row > 0) j = static_cast<size_t>(from[row * cols + j]);
    }
    return lane;
}
