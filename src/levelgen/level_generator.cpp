#include "levelgen/level_generator.h"

#include "levelgen/course_builder.h"
#include "levelgen/level_random.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Json = CourseBuilder::Json;

// The course: two columns of ten 15-tile mesh grids, 14 units wide (x -7 .. 7), sand from z -3.5 to
// 66.5, the castle and the stairs where the authored levels keep them, so the stairs view fits.
constexpr double kHalfCourse = 7.0;
constexpr double kFloor = -1.0;
constexpr double kUnitY = -0.5;
constexpr double kCastleZ = 68.0;
constexpr double kStairsZ = 72.0;
constexpr double kGroundZ = 54.0;
constexpr double kGroundLength = 132.0;
constexpr double kCrowdCentreZ = -6.5;
// The course is laid out in four slots, far enough apart for a lane to cross the course between two.
constexpr double kSlotZ[] = {9.0, 19.5, 30.0, 40.5};
constexpr int kSlots = 4;
constexpr double kLastGuardsZ = 53.0;
constexpr double kBossGuardsZ = 50.5;
constexpr double kBossZ = 60.5;
// Soldiers lean towards the enemies, which stand in the middle, so they walk along the inner wall of
// a side lane: a side gate reaches close to the middle, and a middle gate is narrower than a channel.
constexpr double kSideGateX = 4.35;
constexpr double kSideGateWidth = 5.3; // 1.7 .. 7.0 from the middle
constexpr double kMiddleGateWidth = 3.2;
// Two halves meet a little past the middle on the better gate's side.
constexpr double kGoodHalfX = 3.35;
constexpr double kGoodHalfWidth = 7.3; // -0.3 .. 7.0
constexpr double kBadHalfX = -3.65;
constexpr double kBadHalfWidth = 6.7; // -7.0 .. -0.3
constexpr double kRecruitX = 3.2;
// What play makes of the arithmetic: a multiplier turns over about this share of the crowd that
// walks at it (some slip past its edge), and the camera, 10 units behind the front soldier, drops
// soldiers 10 units behind it, so a dug lane carries no more than about this many on.
constexpr double kGateYield = 0.85;
constexpr double kSlidingYield = 0.5;
constexpr double kLaneHolds = 150.0;
// Past the last gate the crowd gathers for the fight, and the built-in player's runs keep about this
// share of the arithmetic's crowd (traps at the channel's edge, stragglers, guards).
constexpr double kPlayShare = 0.9;
// A lane carries more than the arithmetic's cap allows for, and right at a big last gate the crowd
// came to nearly half as much again: the crowd cap is kept against this.
constexpr double kPlayShareAtMost = 1.4;
// The boss: the crowd strikes again and again while the boss takes one soldier every 0.3 s, so a
// crowd wins against more health than it has soldiers.
constexpr double kBossPerSoldier = 1.2;
// Side traps reach this far towards the other side, so the middle and the far side stay open.
constexpr double kTrapInnerEdge = 1.0;

struct TrapKind
{
    const char* prefab;
    double halfX; // what it sweeps across the course from its place, world units
    double halfZ;
    enum class Motion
    {
        Spin,
        Speed,
        Still
    } motion;
    double base;       // the prefab's own spin (degrees per step) or speed (trips per second)
    double pair = 0.0; // two of them side by side, this far apart
    double scale = 1.0;
    double travel = 0.0; // a trip shorter than the prefab's own, or 0
};

// Every trap prefab, with the reach of its motion at the settings placed here.
const std::vector<TrapKind>& Traps()
{
    using M = TrapKind::Motion;
    static const std::vector<TrapKind> kinds = {
        {"jjibu", 2.0, 0.7, M::Spin, 6.0},
        {"jjibu_fire", 1.5, 1.0, M::Still, 0.0},
        {"doldolri", 2.4, 2.4, M::Spin, 3.0, 0.0, 0.75},
        {"SpinningSaws", 1.8, 0.75, M::Spin, 12.0},
        {"SpringTrap", 1.8, 0.8, M::Speed, 1.5, 2.0},
        {"ObstacleSaw", 1.65, 0.8, M::Speed, 0.5, 0.0, 1.0, 3.0},
        {"MovingGrinder", 1.9, 2.65, M::Speed, 0.4},
        {"SpikeyHorizontalTrap", 2.25, 0.85, M::Speed, 0.5, 0.0, 1.0, 3.0},
        {"SwingMace", 2.5, 0.65, M::Spin, 4.0},
        {"SwingingHammers", 3.9, 0.4, M::Spin, 4.0},
        {"SpinningSticksVertical", 2.2, 2.2, M::Spin, 5.0},
        {"SpikeyOverheadTrap2", 1.5, 0.8, M::Speed, 0.8},
        {"PatrolSaw", 0.95, 2.35, M::Speed, 0.4, 1.6, 1.0, 3.0},
    };
    return kinds;
}

// Narrow enough to stand in the middle and leave a lane on both sides.
bool FitsMiddle(const TrapKind& kind) { return kind.halfX <= 2.0 && kind.halfZ <= 2.7; }

class Composer
{
public:
    Composer(int number, const LevelGeneratorSettings& settings)
        : n_(number), settings_(settings), rng_(LevelRandom::Seed(number, LevelGenerator::kVersion))
    {
        // 1 at level 13, 2 at level 60: movers turn and travel faster.
        speed_ = std::clamp(1.0 + (n_ - 13) / 47.0, 0.8, 2.2);
        boss_ = n_ % 3 == 0;
        middleTakes_ = n_ >= LevelGenerator::kMiddleTakesFrom;
        trapCursor_ = (n_ * 5) % static_cast<int>(Traps().size());
    }

    GeneratedLevel Compose();

private:
    // Sections; each leaves the lane on one side (or anywhere when the middle stays open).
    // Each returns the z of its gates.
    double GateRow(int slot, double z, int side, int factor);
    double GateBehindTrap(int slot, double z, int side, int factor);
    double SlidingGate(double z, int side, int factor);
    void TrapRow(double z, int trapSide, bool middle);
    void Pool(double z, int side);
    void ArrowAlley(double z, int side);
    void MidGuards(double z, int side);
    void Recruits(double z, int side);
    void LastGuards(double z);
    void Boss();
    void Finish();
    void Scenery();

    void PlaceTrap(const TrapKind& kind, double x, double z);
    // The next kind in turn that fits the middle (when asked) and reaches no further along the
    // course than `maxHalfZ`.
    const TrapKind& NextTrap(bool middle, double maxHalfZ = 10.0, double maxHalfX = 10.0);
    int Subtractor(double share, int atLeast);
    void Multiply(int factor);
    std::string GuardGroup(const std::string& name, double x, double z, int count, int health);

    int n_;
    LevelGeneratorSettings settings_;
    LevelRandom rng_;
    CourseBuilder course_;
    double speed_ = 1.0;
    bool boss_ = false;
    bool middleTakes_ = false;
    int trapCursor_ = 0;
    std::vector<std::string> groups_;
    std::vector<std::string> story_; // for the comment

    // The crowd of a player who takes the good gates, and of a straight channel up the middle at its
    // best (it gets every multiplier the middle touches and loses nobody to the traps).
    double good_ = 0.0;
    double goodPeak_ = 0.0;
    double straight_ = 0.0;
    double straightPeak_ = 0.0;
    int start_ = 0;
    int bossHealth_ = 0;
    double goodAtBoss_ = 0.0;
    bool lastGateDone_ = false;     // past the last gate the crowd gathers and is no longer a lane
    double gateYield_ = kGateYield; // of the gate being placed
};

void Composer::Multiply(int factor)
{
    good_ *= 1.0 + (factor - 1) * gateYield_;
    goodPeak_ = std::max(goodPeak_, good_);
    if (!lastGateDone_) good_ = std::min(good_, kLaneHolds);
}

int Composer::Subtractor(double share, int atLeast)
{
    return std::clamp(static_cast<int>(std::lround(std::max(good_ * share, static_cast<double>(atLeast)))), 1,
                      100);
}

const TrapKind& Composer::NextTrap(bool middle, double maxHalfZ, double maxHalfX)
{
    // Walks the list so that a few levels in a row place every kind. A kind that does not fit the
    // place asked for stays next in turn for a place it fits.
    const auto& kinds = Traps();
    const int count = static_cast<int>(kinds.size());
    for (int i = 0; i < count; ++i) {
        const int index = (trapCursor_ + i) % count;
        const TrapKind& kind = kinds[static_cast<size_t>(index)];
        if ((middle && !FitsMiddle(kind)) || kind.halfZ > maxHalfZ || kind.halfX > maxHalfX) continue;
        if (i == 0) trapCursor_ = (trapCursor_ + 1) % count;
        return kind;
    }
    return kinds[1]; // the fire grate fits everywhere
}

void Composer::PlaceTrap(const TrapKind& kind, double x, double z)
{
    Json params = Json::object();
    if (kind.motion == TrapKind::Motion::Spin) {
        const double spin = std::min(45.0, kind.base * speed_);
        params["spin"] = CourseBuilder::Round(rng_.Chance(50) ? spin : -spin);
    } else if (kind.motion == TrapKind::Motion::Speed) {
        params["speed"] = CourseBuilder::Round(std::min(5.0, kind.base * speed_));
    }
    if (kind.travel > 0.0) params["travel"] = kind.travel;
    Json extra = Json::object();
    if (kind.scale != 1.0) extra["scale"] = kind.scale;
    if (kind.pair > 0.0) {
        course_.Add(kind.prefab, std::string(kind.prefab) + " Left", x - kind.pair * 0.5, kFloor, z, params,
                    extra);
        course_.Add(kind.prefab, std::string(kind.prefab) + " Right", x + kind.pair * 0.5, kFloor, z, params,
                    extra);
    } else {
        course_.Add(kind.prefab, kind.prefab, x, kFloor, z, params, extra);
    }
}

void Composer::Recruits(double z, int side)
{
    // Two files of them in the lane, clear of the gates before and after.
    const int count = std::min({8, 2 + n_ / 10 + rng_.Range(0, 2), std::max(2, settings_.crowdCap / 20)});
    for (int i = 0; i < count; ++i) {
        const double x = side * (kRecruitX + ((i % 2) == 0 ? -0.45 : 0.45));
        course_.Add("Standing Soldier", "Recruit", x, kUnitY, z + 0.8 * (i / 2));
    }
    good_ += count;
    goodPeak_ = std::max(goodPeak_, good_);
    if (!lastGateDone_) good_ = std::min(good_, kLaneHolds);
    story_.push_back(std::to_string(count) + " recruits");
}

double Composer::GateRow(int slot, double z, int side, int factor)
{
    const std::string good = "x" + std::to_string(factor);
    if (!middleTakes_) {
        // Two halves: the better gate on one side, one that takes on the other.
        const int take = Subtractor(0.3, 3 + n_ / 4);
        course_.Add("Gate", "Gate " + good, side * kGoodHalfX, kFloor, z,
                    {{"amount", factor}, {"width", kGoodHalfWidth}});
        course_.Add("Gate", "Gate -" + std::to_string(take), side * kBadHalfX, kFloor, z,
                    {{"effect", "Subtractor"}, {"amount", take}, {"width", kBadHalfWidth}});
        // The middle touches both; at best its soldiers all take the multiplier.
        straight_ *= factor;
        story_.push_back(good + " beside -" + std::to_string(take));
    } else {
        // Three gates: the middle takes; the sides hold the better gate and a lesser one.
        const int take = slot == 0 ? std::min(100, start_ + rng_.Range(5, 15)) : Subtractor(0.5, start_);
        const int lesser = std::max(1, factor - 1 - (n_ >= 40 ? 0 : rng_.Range(0, 1)));
        course_.Add("Gate", "Gate " + good, side * kSideGateX, kFloor, z,
                    {{"amount", factor}, {"width", kSideGateWidth}});
        course_.Add("Gate", "Gate -" + std::to_string(take) + " Middle", 0.0, kFloor, z,
                    {{"effect", "Subtractor"}, {"amount", take}, {"width", kMiddleGateWidth}});
        if (lesser >= 2)
            course_.Add("Gate", "Gate x" + std::to_string(lesser), -side * kSideGateX, kFloor, z,
                        {{"amount", lesser}, {"width", kSideGateWidth}});
        else
            course_.Add("Gate", "Gate -" + std::to_string(take / 2 + 1), -side * kSideGateX, kFloor, z,
                        {{"effect", "Subtractor"}, {"amount", take / 2 + 1}, {"width", kSideGateWidth}});
        straight_ = std::max(0.0, straight_ - take);
        story_.push_back(good + " beside a middle -" + std::to_string(take));
    }
    straightPeak_ = std::max(straightPeak_, straight_);
    Multiply(factor);
    return z;
}

double Composer::GateBehindTrap(int slot, double z, int side, int factor)
{
    // The better gate sits just behind a trap on the outer part of its side: the lane squeezes past
    // the trap's inner end and swings out into the gate.
    const TrapKind& trap = NextTrap(true, 1.0, 1.5);
    PlaceTrap(trap, side * (kHalfCourse - trap.halfX), z - 3.0);
    story_.push_back(std::string(trap.prefab) + " before the better gate");
    return GateRow(slot, z + 4.0, side, factor);
}

double Composer::SlidingGate(double z, int side, int factor)
{
    const double speed = std::min(1.0, 0.2 + 0.005 * (n_ - 13));
    // Slides between 1.7 and 7.0 from the middle: always on its own side.
    course_.Add("Gate", "Sliding Gate x" + std::to_string(factor), side * 3.7, kFloor, z,
                {{"amount", factor},
                 {"width", 4.0},
                 {"speed", CourseBuilder::Round(speed)},
                 {"offset", CourseBuilder::Vec(side * 1.3, 0.0, 0.0)}});
    const int take = Subtractor(0.4, 4 + n_ / 4);
    course_.Add("Gate", "Gate -" + std::to_string(take), -side * kSideGateX, kFloor, z,
                {{"effect", "Subtractor"}, {"amount", take}, {"width", kSideGateWidth}});
    if (middleTakes_) {
        const int middle = Subtractor(0.5, start_);
        course_.Add("Gate", "Gate -" + std::to_string(middle) + " Middle", 0.0, kFloor, z,
                    {{"effect", "Subtractor"}, {"amount", middle}, {"width", kMiddleGateWidth}});
        straight_ = std::max(0.0, straight_ - middle);
    }
    Multiply(factor);
    story_.push_back("a sliding x" + std::to_string(factor));
    return z;
}

void Composer::TrapRow(double z, int trapSide, bool middle)
{
    const TrapKind& side = NextTrap(false);
    PlaceTrap(side, trapSide * (kTrapInnerEdge + side.halfX), z);
    std::string what = side.prefab;
    if (middle) {
        const TrapKind& centre = NextTrap(true);
        PlaceTrap(centre, 0.0, z + (centre.halfZ > 2.0 || side.halfZ > 2.0 ? 0.0 : 0.5));
        what += " and " + std::string(centre.prefab) + " in the middle";
    }
    good_ *= 0.97; // a few at the channel's edge
    story_.push_back(what);
}

void Composer::Pool(double z, int side)
{
    const double length = 3.0 + rng_.Range(0, 4) * 0.5;
    course_.Add("Water", "Pool", side * 3.75, kFloor, z, {{"width", 5.5}, {"length", length}});
    story_.push_back("a pool");
}

void Composer::ArrowAlley(double z, int side)
{
    const double interval = std::max(0.6, 1.4 - 0.012 * (n_ - 13));
    const Json rotation = CourseBuilder::Vec(0.0, side > 0 ? -90.0 : 90.0, 0.0);
    for (int i = 0; i < 2; ++i)
        course_.Add("Arrow Shooter", "Arrow Shooter", side * 7.8, kFloor, z + 3.0 * i,
                    {{"interval", CourseBuilder::Round(interval)},
                     {"firstDelay", CourseBuilder::Round(0.5 + i * interval * 0.5)},
                     {"range", 6.2}},
                    {{"rotation", rotation}});
    good_ *= 0.97;
    story_.push_back("arrows from the " + std::string(side > 0 ? "right" : "left"));
}

std::string Composer::GuardGroup(const std::string& name, double x, double z, int count, int health)
{
    std::string group = course_.Add("Enemy Group", name, x, kUnitY, z);
    groups_.push_back(group);
    // Rows of four, well inside the dug lane: a guard at its wall may end up in the sand beside it,
    // where no soldier reaches it and the level never ends.
    const int perRow = 4;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, column = i % perRow;
        const int inRow = std::min(perRow, count - row * perRow);
        const double gx = (column - (inRow - 1) * 0.5) * 0.9;
        course_.Add("Enemy", "Guard", gx, 0.0, row * 0.9,
                    health > 1 ? Json{{"health", health}} : Json::object(), {{"parent", group}});
    }
    // Each strike a guard takes costs about half a soldier.
    good_ = std::max(1.0, good_ - count * health * 0.5);
    straight_ = std::max(0.0, straight_ - count * health * 0.5);
    return group;
}

void Composer::MidGuards(double z, int side)
{
    const int count = std::min(8, 3 + n_ / 12);
    const int health = std::min(4, 1 + (n_ - 13) / 20);
    // A yard already dug round them: the lane runs into it.
    course_.Dig({side > 0 ? 1.5 : -6.5, side > 0 ? 6.5 : -1.5, z - 3.0, z + 3.5});
    GuardGroup("Yard Guards", side * 4.0, z, count, health);
    story_.push_back(std::to_string(count) + " guards in a dug yard");
}

void Composer::LastGuards(double z)
{
    const int count = std::min(16, 4 + n_ / 6);
    const int health = std::min(5, 1 + (n_ - 10) / 15);
    // In a yard dug round them: a guard pushed into untouched sand beside a lane would be out of
    // every soldier's reach, and the level would never end.
    course_.Dig({-5.5, 5.5, z - 3.0, z + 4.5});
    GuardGroup("Guards", 0.0, z, count, health);
    story_.push_back(std::to_string(count) + " guards");
}

void Composer::Boss()
{
    // A yard dug to the end of the sand, so the fight has room and the way to the castle is open.
    course_.Dig({-6.0, 6.0, 54.5, 66.5});
    if (n_ >= 30) {
        // A moat with one crossing in the middle.
        course_.Add("Water", "Moat Left", -4.25, kFloor, 56.5, {{"width", 4.5}, {"length", 2}});
        course_.Add("Water", "Moat Right", 4.25, kFloor, 56.5, {{"width", 4.5}, {"length", 2}});
    }
    goodAtBoss_ = good_;
    // A straight channel's crowd, at best, stays far below.
    const double fromGood = good_ * kPlayShare * kBossPerSoldier;
    const double aboveStraight = straight_ * 3.0 + 10.0;
    bossHealth_ = std::clamp(
        static_cast<int>(std::lround(std::max(fromGood, middleTakes_ ? aboveStraight : 0.0))), 20, 10000);
    std::string group = course_.Add("Enemy Group", "Boss Group", 0.0, kUnitY, kBossZ);
    groups_.push_back(group);
    course_.Add("Boss", "Boss", 0.0, 0.0, 0.0, {{"health", bossHealth_}}, {{"parent", group}});
    story_.push_back("a boss of " + std::to_string(bossHealth_));
}

void Composer::Finish()
{
    course_.Add("Castle", "Castle", 0.0, kFloor, kCastleZ);
    course_.Add("Stairs", "Stairs", 0.0, kFloor, kStairsZ);
    if (n_ % 4 == 2) {
        const int sections = std::min(30, 10 + n_ / 4);
        course_.Add("Tower", "Finish Tower", -6.5, kFloor, 86.0, {{"sections", sections}});
        story_.push_back("a tower of " + std::to_string(sections));
    }
}

void Composer::Scenery()
{
    const double flag[3] = {0.2 + 0.1 * (n_ % 7), 0.3 + 0.08 * (n_ % 5), 0.9 - 0.1 * (n_ % 6)};
    const Json color = Json::array(
        {CourseBuilder::Round(flag[0]), CourseBuilder::Round(flag[1]), CourseBuilder::Round(flag[2])});
    course_.Add("Flag", "Flag Left", -8.0, kFloor, 66.0, {{"color", color}});
    course_.Add("Flag", "Flag Right", 8.0, kFloor, 66.0, {{"color", color}});
    for (int i = 0; i < 5; ++i) {
        const int side = rng_.Side();
        const double z = 4.0 + 12.0 * i + rng_.Range(0, 6);
        if (rng_.Chance(65))
            course_.Add("Palm", "Palm", side * (9.4 + rng_.Range(0, 4) * 0.1), kFloor, z);
        else
            course_.Add("Rock", "Rock", side * (9.2 + rng_.Range(0, 4) * 0.1), kFloor, z, Json::object(),
                        {{"scale", CourseBuilder::Round(1.2 + rng_.Range(0, 6) * 0.1)}});
    }
}

GeneratedLevel Composer::Compose()
{
    const int cap = std::max(10, settings_.crowdCap);
    const int target = LevelGenerator::TargetPeak(n_, cap);
    // A low cap leaves room for fewer soldiers at the start.
    start_ = std::clamp(10 + n_ / 4 + rng_.Range(0, 3), 10, std::max(10, std::min(30, cap / 8)));
    good_ = goodPeak_ = straight_ = straightPeak_ = start_;

    course_.Add("Ground", "Ground", 0.0, kFloor, kGroundZ,
                {{"width", kHalfCourse * 2.0}, {"length", kGroundLength}});
    course_.Add("Soldiers Parent", "Soldiers Parent", 0.0, kUnitY, 0.0,
                {{"count", start_}, {"columns", 5}, {"center", CourseBuilder::Vec(0.0, 0.0, kCrowdCentreZ)}});

    // Which slots hold gates: the first always, then one or two more as the crowd has to grow. The
    // last slot is a stretch of hazards: the last gate stands far enough before the last guards for
    // the whole crowd to pass it before they fall (the crowd then runs straight for the castle, and
    // whoever has not reached the gate yet runs through the middle instead).
    const int gates = n_ < 20 ? 2 : 3;
    std::vector<bool> isGate(kSlots, false);
    isGate[0] = true;
    isGate[2] = true;
    if (gates == 3) isGate[1] = true;
    // The lane's side in every slot. Gates choose theirs; where the middle of a gate row is closed,
    // the gate right after it keeps its side, since the lane would have to cross a closed middle in
    // between. A stretch of hazards leaves the lane on the side of the gate before it (of the one
    // after it at the start), with its traps on the far side, so a lane that changes sides runs past
    // the hazards first and crosses where nothing stands in the middle.
    std::vector<int> lane(kSlots, 0);
    int current = rng_.Side();
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!isGate[static_cast<size_t>(slot)]) continue;
        const bool follows = slot > 0 && isGate[static_cast<size_t>(slot - 1)];
        if (slot > 0 && !(follows && middleTakes_) && rng_.Chance(50)) current = -current;
        lane[static_cast<size_t>(slot)] = current;
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        if (isGate[static_cast<size_t>(slot)]) continue;
        int next = 0, before = 0;
        for (int s = slot + 1; s < kSlots && next == 0; ++s) next = lane[static_cast<size_t>(s)];
        for (int s = slot - 1; s >= 0 && before == 0; --s) before = lane[static_cast<size_t>(s)];
        lane[static_cast<size_t>(slot)] = before != 0 ? before : next;
    }
    // What each gate slot holds: a plain row (0), a sliding gate (1) or the better gate behind a
    // trap (2). The first keeps a plain row (the crowd starts in the middle), and so does the last
    // gate from level 20 on: it makes the peak, and a sliding gate or a trap before it turns over
    // fewer soldiers. Below 20 the last of the two gates slides now and then.
    std::vector<int> gateKind(kSlots, 0);
    if (isGate[1]) gateKind[1] = rng_.Range(0, 2);
    if (!isGate[1] && rng_.Chance(40)) gateKind[2] = 1;
    // Recruits, spread over the gates.
    const double recruitsGuess = 2 + n_ / 10 + 1;

    int gatesLeft = gates;
    bool midGuardsPlaced = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        const double z = kSlotZ[slot];
        const int side = lane[static_cast<size_t>(slot)];
        const int nextSide = slot + 1 < kSlots ? lane[static_cast<size_t>(slot + 1)] : side;
        if (isGate[static_cast<size_t>(slot)]) {
            const int kind = gateKind[static_cast<size_t>(slot)];
            const bool trapAhead = slot + 1 < kSlots && gateKind[static_cast<size_t>(slot + 1)] == 2;
            // A sliding gate covers only part of its side at a time.
            const double yield = kind == 1 ? kSlidingYield : kGateYield;
            // The factor that keeps the crowd on course: the gates before the last fill a lane, the
            // last one makes the peak.
            const double goal =
                gatesLeft == 1
                    ? target / kPlayShare
                    : std::min({double(target), kLaneHolds, cap / kPlayShareAtMost / (1.0 + kGateYield)});
            const double needed = std::max(1.0, (goal - recruitsGuess) / std::max(1.0, good_));
            const double each = std::pow(needed, 1.0 / (gatesLeft == 1 ? 1 : gatesLeft - 1));
            int factor = static_cast<int>(std::lround(1.0 + (each - 1.0) / yield));
            // The last gate may multiply by up to ten: it makes the level's peak.
            factor = std::clamp(factor, 2, gatesLeft == 1 ? 10 : 6);
            while (factor > 2 &&
                   (good_ * (1.0 + (factor - 1) * yield) + recruitsGuess) * kPlayShareAtMost > cap)
                --factor;
            --gatesLeft;
            lastGateDone_ = gatesLeft == 0;
            gateYield_ = yield;
            double gateZ = z;
            if (kind == 2)
                gateZ = GateBehindTrap(slot, z, side, factor);
            else if (kind == 1)
                gateZ = SlidingGate(z, side, factor);
            else
                gateZ = GateRow(slot, z, side, factor);
            if (kind == 2) continue; // the next slot follows closely
            // The side left behind gets a trap as well, unless the lane crosses over to it next.
            // Not before a better gate behind a trap either: the two would squeeze the lane.
            if (nextSide == side && !trapAhead && rng_.Chance(std::min(95, 40 + 2 * n_))) {
                const TrapKind& trap = NextTrap(false, 2.7);
                PlaceTrap(trap, -side * (kTrapInnerEdge + 1.0 + trap.halfX), gateZ + 5.0);
                story_.push_back(std::string(trap.prefab) + " on the far side");
            }
            if (rng_.Chance(70)) Recruits(gateZ + 3.0, side);
            continue;
        }
        // A stretch of hazards on the side the lane leaves free.
        const int roll = rng_.Range(0, 99);
        if (!midGuardsPlaced && n_ >= 18 && roll < 20 && slot < kSlots - 1) {
            MidGuards(z, side);
            midGuardsPlaced = true;
        } else if (roll < 35) {
            Pool(z, -side);
        } else if (roll < 50) {
            ArrowAlley(z, -side);
        } else {
            // A closed middle only where the lane need not cross over after this row.
            const bool middle = n_ >= 22 && nextSide == side && rng_.Chance(std::min(90, 20 + 2 * n_));
            TrapRow(z, -side, middle);
        }
    }
    if (boss_) {
        LastGuards(kBossGuardsZ);
        Boss();
    } else {
        LastGuards(kLastGuardsZ);
    }
    Finish();
    Scenery();

    Json level;
    level["enemyCharacter"] = n_ % std::max(1, settings_.enemyLooks);
    level["enemyParentsThatTriggerLevelComplete"] = groups_;
    if (boss_) level["boss"] = "Boss";

    std::string comment = "Generated level " + std::to_string(n_) + " (generator " +
                          std::to_string(LevelGenerator::kVersion) + "): ";
    for (size_t i = 0; i < story_.size(); ++i) comment += (i ? ", " : "") + story_[i];
    comment += ". The good gates make about " + std::to_string(std::lround(goodPeak_ * kPlayShare)) +
               " soldiers in play.";

    GeneratedLevel out;
    out.number = n_;
    out.name = LevelGenerator::Name(n_);
    out.text = course_.Write(comment, level, CourseBuilder::Sand{});
    out.startCrowd = start_;
    out.goodPeak = static_cast<int>(std::lround(goodPeak_));
    out.playPeak = static_cast<int>(std::lround(goodPeak_ * kPlayShare));
    out.goodAtBoss = boss_ ? static_cast<int>(std::lround(goodAtBoss_)) : 0;
    out.straightPeak = static_cast<int>(std::lround(straightPeak_));
    out.bossHealth = bossHealth_;
    return out;
}

} // namespace

int LevelGenerator::TargetPeak(int number, int crowdCap)
{
    // 60 at level 13, 100 at 20, 300 at 40, then ten more a level.
    double peak = number <= 20 ? 60.0 + (number - 13) * 40.0 / 7.0 : 100.0 + (number - 20) * 10.0;
    return std::clamp(static_cast<int>(std::lround(peak)), 20, std::max(20, crowdCap));
}

std::string LevelGenerator::Name(int number, int digits)
{
    std::string text = std::to_string(number);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return text + "-generated";
}

GeneratedLevel LevelGenerator::Generate(int number, const LevelGeneratorSettings& settings)
{
    return Composer(std::clamp(number, kMinNumber, kMaxNumber), settings).Compose();
}
