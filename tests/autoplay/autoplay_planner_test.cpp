/*
 * Checks the lane the planner draws through a course of boxes: towards multipliers and enemies,
 * away from subtractors, traps and rocks. Each test builds a course with the helpers, plans a lane
 * and measures it, mostly as a channel of some width around the lane's centre line, clipped to the
 * floor. Exact positions are rarely demanded; tests ask for clearances and limits, so the
 * planner's weights can be tuned without rewriting them.
 */
#include "autoplay/autoplay_planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Planner = AutoplayPlanner;
using Kind = Planner::Obstacle::Kind;

// Takes edges, not a centre and a size. The amount only matters for gates and stays 0 for traps,
// rocks and enemies.
Planner::Obstacle Box(Kind kind, float xMin, float xMax, float zMin, float zMax, int amount = 0)
{
    Planner::Obstacle o;
    o.kind = kind;
    o.xMin = xMin;
    o.xMax = xMax;
    o.zMin = zMin;
    o.zMax = zMax;
    o.amount = amount;
    return o;
}

// A course like the game's: floor x -5 .. 5, the crowd at z -6, the sand ending at 65.
Planner::Course Course(std::vector<Planner::Obstacle> obstacles)
{
    Planner::Course c;
    c.xMin = -5.0f;
    c.xMax = 5.0f;
    c.zStart = -6.0f;
    c.zEnd = 66.5f;
    c.startX = 0.0f;
    c.obstacles = std::move(obstacles);
    return c;
}

// The channel around the lane at z, as it lies on the floor.
struct Channel
{
    float left, right;
};
// Uses the default settings for the width, so it fits only lanes planned with the same half width.
// Near a wall the channel gets narrower instead of leaving the floor.
Channel ChannelAt(const Planner::Lane& lane, const Planner::Course& c, float z)
{
    const float hw = Planner::Settings{}.laneHalfWidth;
    const float x = lane.XAt(z);
    return {std::max(x - hw, c.xMin), std::min(x + hw, c.xMax)};
}

// Edges that merely meet do not touch: a channel ending at 1.0 misses a box starting at 1.0. With
// a margin of 0.2 the same pair touches, so the margin is the gap a test demands.
bool ChannelTouches(const Channel& ch, float xMin, float xMax, float margin = 0.0f)
{
    return ch.right + margin > xMin && ch.left - margin < xMax;
}

TEST(AutoplayPlanner, TakesTheMultiplierAndKeepsClearOfTheSubtractor)
{
    struct Case
    {
        const char* name;
        // At -2.5 the multiplier covers -4.75 to -0.25 and the subtractor 0.25 to 4.75, half a
        // unit apart.
        float multiplierX; // middle of a 4.5 wide multiplier; the subtractor mirrors it
        int factor;
        int taken;
    };
    for (const Case& c : {Case{"multiplier left", -2.5f, 2, 3}, Case{"multiplier right", 2.5f, 3, 5},
                          Case{"big subtractor left", 2.5f, 2, 20}, Case{"narrow right", 2.75f, 5, 12}}) {
        Planner::Course course = Course({
            Box(Kind::Multiplier, c.multiplierX - 2.25f, c.multiplierX + 2.25f, 11.9f, 12.1f, c.factor),
            Box(Kind::Subtractor, -c.multiplierX - 2.25f, -c.multiplierX + 2.25f, 11.9f, 12.1f, c.taken),
        });
        Planner::Lane lane = Planner::PlanLane(course);
        ASSERT_FALSE(lane.empty()) << c.name;
        const Channel at = ChannelAt(lane, course, 12.0f);
        // With the subtractor starting at 0.25, the margin lets the channel's right edge go no
        // further than 0.05.
        EXPECT_FALSE(ChannelTouches(at, -c.multiplierX - 2.25f, -c.multiplierX + 2.25f, 0.2f))
            << c.name << ": channel " << at.left << " .. " << at.right;
        // Most of the channel runs through the multiplier.
        const float inside =
            std::min(at.right, c.multiplierX + 2.25f) - std::max(at.left, c.multiplierX - 2.25f);
        // The share is measured against the clipped channel, so width lost at the wall does not
        // count against the lane.
        EXPECT_GT(inside, 0.8f * (at.right - at.left)) << c.name;
    }
}

TEST(AutoplayPlanner, SteersRoundTrapRowsWhereAGapIsLeft)
{
    struct Case
    {
        const char* name;
        std::vector<Planner::Obstacle> traps;
        // Only the centre line is held to this range, and loosely, with 1.5 to spare on either
        // side.
        float gapMin, gapMax; // the clear part of the course beside the traps
        float z;
    };
    const std::vector<Case> cases = {
        {"water on the left", {Box(Kind::Deadly, -5.0f, 0.5f, 22.0f, 26.0f)}, 0.5f, 5.0f, 24.0f},
        {"water on the right", {Box(Kind::Deadly, -0.5f, 5.0f, 22.0f, 26.0f)}, -5.0f, -0.5f, 24.0f},
        {"a pool in the middle", {Box(Kind::Deadly, -2.0f, 2.0f, 20.0f, 23.0f)}, 2.0f, 5.0f, 21.5f},
        {"two saws with a gap between",
         {Box(Kind::Deadly, -5.0f, -2.5f, 30.0f, 31.5f), Box(Kind::Deadly, 2.5f, 5.0f, 30.0f, 31.5f)},
         -2.5f,
         2.5f,
         30.75f},
    };
    for (const Case& c : cases) {
        Planner::Course course = Course(c.traps);
        Planner::Lane lane = Planner::PlanLane(course);
        ASSERT_FALSE(lane.empty()) << c.name;
        // Nine rows, up to two units before and after the middle of the traps. For the pool at 20
        // to 23 that is 19.5 to 23.5, so the lane must have moved aside before the trap begins and
        // may not cut back early.
        for (float z = c.z - 2.0f; z <= c.z + 2.0f; z += 0.5f) {
            const Channel at = ChannelAt(lane, course, z);
            for (const Planner::Obstacle& t : c.traps)
                EXPECT_FALSE(ChannelTouches(at, t.xMin, t.xMax, 0.1f))
                    << c.name << " at z " << z << ": channel " << at.left << " .. " << at.right;
        }
        // The gap is used, not the far side of the trap: "a pool in the middle" may go either way.
        if (std::string(c.name) != "a pool in the middle") {
            const float x = lane.XAt(c.z);
            EXPECT_GE(x, c.gapMin - 1.5f) << c.name;
            EXPECT_LE(x, c.gapMax + 1.5f) << c.name;
        }
    }
}

TEST(AutoplayPlanner, AvoidsASubtractorStandingAlone)
{
    // The box stands across the crowd's straight path from x 0, so the lane has to swerve with no
    // multiplier to draw it away.
    Planner::Course course = Course({Box(Kind::Subtractor, -1.5f, 1.5f, 14.9f, 15.1f, 4)});
    Planner::Lane lane = Planner::PlanLane(course);
    const Channel at = ChannelAt(lane, course, 15.0f);
    EXPECT_FALSE(ChannelTouches(at, -1.5f, 1.5f, 0.2f)) << at.left << " .. " << at.right;
}

TEST(AutoplayPlanner, LeadsTheCrowdToItsEnemies)
{
    // A boss off to the side: the channel passes it with room to strike it from all round.
    Planner::Course course = Course({Box(Kind::Enemy, 2.5f, 2.5f, 57.0f, 57.0f)});
    Planner::Lane lane = Planner::PlanLane(course);
    const float x = lane.XAt(57.0f);
    // Keeping the centre line this close leaves at least enemyRoom between the boss and the edge
    // of the channel. The small extra term absorbs rounding.
    EXPECT_LT(std::abs(x - 2.5f), Planner::Settings{}.laneHalfWidth - Planner::Settings{}.enemyRoom + 1e-3f)
        << x;
}

TEST(AutoplayPlanner, RunsFromTheCrowdToTheEndWithinTheCourseAndItsReach)
{
    const Planner::Settings s;
    using Check = std::function<void(const Planner::Lane&, const Planner::Course&)>;
    struct Case
    {
        const char* name;
        // Limits of a million either way lie far beyond the floor, so they restrict nothing.
        float startX, reachMin, reachMax;
        std::vector<Planner::Obstacle> obstacles;
        // Left empty where the general checks below are enough; calling an empty function would
        // throw, hence the test before the call.
        Check check;
    };
    const std::vector<Case> cases = {
        {"empty course", 0.0f, -1e6f, 1e6f, {}, {}},
        {"crowd off to the side", -3.0f, -1e6f, 1e6f, {}, {}},
        {"traps sweeping the whole course",
         0.0f,
         -1e6f,
         1e6f,
         {Box(Kind::Deadly, -6.0f, 6.0f, 30.0f, 30.6f), Box(Kind::Deadly, -6.0f, 6.0f, 40.0f, 45.0f)},
         {}},
        {"finger reaches only part of it",
         0.0f,
         -2.0f,
         2.5f,
         {Box(Kind::Multiplier, -5.0f, -3.0f, 10.0f, 10.2f, 5), Box(Kind::Deadly, 1.0f, 5.0f, 20.0f, 22.0f)},
         [](const Planner::Lane& lane, const Planner::Course& course) {
             // The reach stops at -2, short of the multiplier at -5 to -3, so the lane cannot
             // collect it but must still avoid the trap.
             EXPECT_FALSE(ChannelTouches(ChannelAt(lane, course, 21.0f), 1.0f, 5.0f));
         }},
        {"a rock in the middle",
         0.0f,
         -1e6f,
         1e6f,
         {Box(Kind::Solid, -0.7f, 0.7f, 30.0f, 31.2f)},
         [&s](const Planner::Lane& lane, const Planner::Course&) {
             // For a rock it is the centre line that must stay clear, by half the rock's width
             // plus the clearance. The channel itself may overlap it, unlike at a trap that can be
             // missed.
             EXPECT_GT(std::abs(lane.XAt(30.6f)), 0.7f + s.solidClearance);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Planner::Course course = Course(c.obstacles);
        course.startX = c.startX;
        course.reachMin = c.reachMin;
        course.reachMax = c.reachMax;
        Planner::Lane lane = Planner::PlanLane(course, s);
        // A lane must come back even when traps cover the full width and no clear way exists.
        ASSERT_FALSE(lane.empty());
        EXPECT_FLOAT_EQ(lane.zStart, course.zStart);
        EXPECT_GE(lane.zEnd(), course.zEnd - 1e-3f);
        // Half a step is the most by which a value can miss its nearest grid point, so the lane
        // must start at the column closest to the crowd.
        EXPECT_NEAR(lane.x.front(), std::clamp(c.startX, c.reachMin, c.reachMax), s.xStep / 2 + 1e-4f);
        // The channel may hang over the floor's edge by laneOverhang, but the finger's reach
        // always wins when it is tighter.
        const float lowest = std::max(course.xMin + s.laneHalfWidth - s.laneOverhang, c.reachMin);
        const float highest = std::min(course.xMax - s.laneHalfWidth + s.laneOverhang, c.reachMax);
        for (size_t i = 0; i < lane.x.size(); ++i) {
            EXPECT_GE(lane.x[i], lowest - 1e-4f) << "row " << i;
            EXPECT_LE(lane.x[i], highest + 1e-4f) << "row " << i;
            // Limits the sideways move from row to row, so the crowd can follow the lane; the
            // first row has no predecessor.
            if (i > 0) { EXPECT_LE(std::abs(lane.x[i] - lane.x[i - 1]), s.maxShift + 1e-4f) << "row " << i; }
        }
        if (c.check) c.check(lane, course);
    }
}

TEST(AutoplayPlanner, KeepsToTheEdgeOfATrapItCannotMiss)
{
    // A swinging trap reaches all but a strip too narrow for a channel: the lane hugs that strip,
    // so as few soldiers as possible pass under it.
    for (float side : {-1.0f, 1.0f}) {
        // Side 1 leaves the strip from 3.5 to 5 free, side -1 its mirror image from -5 to -3.5.
        // Each is 1.5 wide.
        Planner::Course course =
            Course({Box(Kind::Deadly, side > 0 ? -5.0f : -3.5f, side > 0 ? 3.5f : 5.0f, 30.0f, 31.0f)});
        Planner::Lane lane = Planner::PlanLane(course);
        // Multiplying by the side folds both cases into one: x must be above 3 on the right and
        // below -3 on the left.
        EXPECT_GT(side * lane.XAt(30.5f), 3.0f) << "side " << side << ": x " << lane.XAt(30.5f);
    }
}

} // namespace
