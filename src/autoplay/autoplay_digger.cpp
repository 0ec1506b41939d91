/*
 * Turns the level's layout into finger positions, one per call of Frame. Plan fixes the lane and
 * the holds in front of bosses; Frame then lays out a stroke as a list of (x, z) points, either
 * further along the lane or out of a stall, and hands them out one by one as window pixels. dugZ_
 * ties this together: visited lane points raise it, and it decides where the next lane stroke
 * starts and when a hold is reached. EndStroke makes the next Frame return no pixel, which keeps
 * two strokes apart.
 */
#include "autoplay/autoplay_digger.h"

#include "autoplay/autoplay_survey.h"
#include "engine/automation/trace.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "flow/level.h"
#include "flow/level_manager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLaneTraceSpacing = 5.0f; // the plan's trace line lists x every this many units
constexpr double kRetrySeconds = 0.25;    // after a stroke was cut short by the window's edge
constexpr int kMissesBeforeSkip = 8;      // strokes cut short at one spot before it is stepped over
constexpr float kDigTolerance = 0.5f;     // how far from the lane point the dig ray may meet the playfield

// Hundredths are plenty for the trace and print as short decimals.
double Rounded(double v) { return std::round(v * 100.0) / 100.0; }

engine::Camera* GameCamera()
{
    if (LevelManager* manager = LevelManager::Instance.get(); manager && manager->_camera)
        return manager->_camera.get();
    return engine::Camera::main();
}

} // namespace

void AutoplayDigger::Reset()
{
    lane_ = {};
    stroke_.clear();
    next_ = 0;
    strokeIsLane_ = false;
    liftNext_ = false;
    dugZ_ = 0.0f;
    // Far below any real position, so the first front soldier seen counts as a gain and starts the
    // stall clock.
    bestFront_ = -1e9f;
    lastGain_ = 0.0;
    lastStallStroke_ = -1e9;
    retryAt_ = 0.0;
    missesHere_ = 0;
    pendingTrace_ = nullptr;
    holds_.clear();
    holdsReleased_ = 0;
    holdReachedAt_.reset();
}

bool AutoplayDigger::Plan()
{
    std::optional<AutoplayPlanner::Course> course = AutoplaySurvey::CourseNow();
    if (!course) return false;
    // An empty result leaves planned() false, so the next Frame tries to plan again.
    lane_ = AutoplayPlanner::PlanLane(*course);
    if (lane_.empty()) return false;
    dugZ_ = lane_.zStart;
    holds_.clear();
    holdsReleased_ = 0;
    holdReachedAt_.reset();
    for (const AutoplaySurvey::Boss& boss : AutoplaySurvey::BossesNow()) {
        // With the default margin, a boss at z 60 with reach 10 gives a hold at 47. Holds within
        // leadMin of the lane's start, or at its end or beyond, are dropped.
        const float z = boss.position.z - boss.reach - settings_.holdMargin;
        if (z > lane_.zStart + settings_.leadMin && z < lane_.zEnd()) holds_.push_back(z);
    }
    // HoldCap and UpdateHold walk the holds by index, so the nearest must come first.
    std::sort(holds_.begin(), holds_.end());
    nlohmann::json xs = nlohmann::json::array();
    for (float z = lane_.zStart; z <= lane_.zEnd() + 1e-3f; z += kLaneTraceSpacing)
        xs.push_back(Rounded(lane_.XAt(z)));
    engine::Trace::Emit("autoplay", {{"action", "plan"},
                                     {"obstacles", course->obstacles.size()},
                                     {"z_from", Rounded(lane_.zStart)},
                                     {"z_to", Rounded(lane_.zEnd())},
                                     {"x_every_5", xs}});
    if (engine::Log::Enabled(engine::LogChannel::Autoplay, engine::LogLevel::Debug))
        engine::Log::Debug(engine::LogChannel::Autoplay,
                           "lane planned from z " + std::to_string(lane_.zStart) + " to " +
                               std::to_string(lane_.zEnd()) + " round " +
                               std::to_string(course->obstacles.size()) + " obstacles, " +
                               std::to_string(holds_.size()) + " holds for a boss");
    return true;
}

void AutoplayDigger::AppendLine(glm::vec2 from, glm::vec2 to)
{
    const float length = glm::distance(from, to);
    // A length of 2.0 at spacing 0.7 gives 3 steps. The minimum of 1 keeps the division below
    // defined when both ends coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / settings_.pointSpacing)));
    // A stroke that already has points ends at `from`, so the joint is not added twice.
    for (int i = stroke_.empty() ? 0 : 1; i <= steps; ++i)
        stroke_.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
}

void AutoplayDigger::AppendLane(float zFrom, float zTo)
{
    // Steps along z follow the lane's bends closely enough: it turns at most 45 degrees.
    const float step = settings_.pointSpacing;
    const int steps = std::max(1, static_cast<int>(std::ceil((zTo - zFrom) / step)));
    for (int i = stroke_.empty() ? 0 : 1; i <= steps; ++i) {
        const float z = zFrom + (zTo - zFrom) * (static_cast<float>(i) / static_cast<float>(steps));
        stroke_.push_back({lane_.XAt(z), z});
    }
}

void AutoplayDigger::BeginLaneStroke(float zFrom, float zTo)
{
    stroke_.clear();
    next_ = 0;
    strokeIsLane_ = true;
    AppendLane(zFrom, zTo);
    pendingTrace_ = {{"action", "dig"}, {"z_from", Rounded(zFrom)}, {"z_to", Rounded(zTo)}};
}

void AutoplayDigger::BeginStallStroke(glm::vec3 front)
{
    stroke_.clear();
    next_ = 0;
    strokeIsLane_ = false;
    // From just behind the front soldier back onto the lane, then along it.
    const float zJoin = std::min(front.z + 2.0f, lane_.zEnd());
    // With the default settings and the front at z 40, the stroke runs from 39.5 to the lane at
    // 42, then along it to 48. Close to the lane's end both limits meet and the lane part is left
    // out.
    const float zTo = std::min(front.z + settings_.redigAhead, lane_.zEnd());
    AppendLine({front.x, front.z - 0.5f}, {lane_.XAt(zJoin), zJoin});
    if (zTo > zJoin) AppendLane(zJoin, zTo);
    pendingTrace_ = {
        {"action", "redig"}, {"x", Rounded(front.x)}, {"z", Rounded(front.z)}, {"z_to", Rounded(zTo)}};
}

void AutoplayDigger::EndStroke()
{
    stroke_.clear();
    next_ = 0;
    liftNext_ = true;
}

bool AutoplayDigger::EnemyNear(glm::vec3 front) const
{
    // Distance is measured on the ground plane; height is ignored.
    for (const glm::vec3& e : AutoplaySurvey::EnemiesNow())
        if (glm::distance(glm::vec2(e.x, e.z), glm::vec2(front.x, front.z)) < settings_.fightRadius)
            return true;
    return false;
}

std::optional<glm::vec2> AutoplayDigger::Project(glm::vec2 point) const
{
    engine::Camera* camera = GameCamera();
    if (!camera) return std::nullopt;
    // Stroke points hold z in their y member, hence point.y as the third coordinate.
    const glm::vec3 s = camera->WorldToScreenPoint({point.x, kDigHeight, point.y});
    const float m = settings_.screenMargin;
    if (s.z <= 0.0f || s.x < m || s.y < m || s.x > static_cast<float>(engine::Screen::width()) - m ||
        s.y > static_cast<float>(engine::Screen::height()) - m)
        return std::nullopt;
    // The dig input casts its ray through the pixel: it must meet the playfield where the lane is
    // (not miss it, nor stop on a rock or a wall on the way).
    const glm::vec2 pixel(s.x, s.y);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(pixel), hit, engine::Physics::kInfinity,
                                  AutoplaySurvey::DigMask()) ||
        glm::distance(glm::vec2(hit.point.x, hit.point.z), point) > kDigTolerance)
        return std::nullopt;
    return pixel;
}

float AutoplayDigger::HoldCap(float cap) const
{
    return holdsReleased_ < holds_.size() ? std::min(cap, holds_[holdsReleased_]) : cap;
}

void AutoplayDigger::UpdateHold(double gameTime)
{
    if (holdsReleased_ >= holds_.size() || dugZ_ < holds_[holdsReleased_] - 1e-3f) return;
    // The longest wait counts from the first call that finds the hold reached: reached at 20.0, it
    // is over at 28.0 by default.
    if (!holdReachedAt_) {
        holdReachedAt_ = gameTime;
        engine::Trace::Emit("autoplay", {{"action", "hold"}, {"z", Rounded(holds_[holdsReleased_])}});
    }
    const LevelManager* manager = LevelManager::Instance.get();
    const bool fighting = manager && manager->isBossAttack;
    // Both are needed: the front has stopped gaining ground, and enough of the crowd has closed up
    // behind it.
    const bool gathered = gameTime - lastGain_ >= settings_.gatherStill &&
                          AutoplaySurvey::ShareNearFront(settings_.gatherDepth) >= settings_.gatherShare;
    const bool waited = gameTime - *holdReachedAt_ >= settings_.gatherMaxWait;
    if (!fighting && !gathered && !waited) return;
    engine::Trace::Emit("autoplay", {{"action", "go"},
                                     {"why", fighting   ? "fight"
                                             : gathered ? "gathered"
                                                        : "waited"},
                                     {"z", Rounded(holds_[holdsReleased_])}});
    ++holdsReleased_;
    holdReachedAt_.reset();
    lastGain_ = gameTime; // the wait was no stall
}

AutoplayDigger::Touch AutoplayDigger::Frame(double gameTime)
{
    Touch touch;
    if (!planned() && !Plan()) return touch;
    std::optional<AutoplaySurvey::Crowd> crowd = AutoplaySurvey::CrowdNow();
    // With nobody left to lead the stroke is dropped, but dugZ_ stays, so digging can resume from
    // there.
    if (!crowd || crowd->soldiers == 0) {
        if (!stroke_.empty()) EndStroke();
        return touch;
    }
    const glm::vec3 front = crowd->front;
    // Small advances add up, because bestFront_ moves only on a gain: from 40, a front at 40.2
    // changes nothing and one at 40.4 counts. Falling back never lowers it.
    if (front.z > bestFront_ + settings_.stallGain) {
        bestFront_ = front.z;
        lastGain_ = gameTime;
    }
    if (liftNext_) {
        liftNext_ = false;
        return touch;
    }

    if (stroke_.empty()) {
        if (gameTime < retryAt_) return touch;
        // Must come before HoldCap, so a hold released now already lets this frame's stroke go
        // further.
        UpdateHold(gameTime);
        const float end = lane_.zEnd();
        const float cap = HoldCap(std::min(end, front.z + settings_.leadMax));
        // Standing at a hold is intended, so it must not set off a stall stroke.
        const bool holding = holdsReleased_ < holds_.size() && dugZ_ >= holds_[holdsReleased_] - 1e-3f;
        const Level* level = AutoplaySurvey::CurrentLevel();
        const bool won = level && level->levelComplete;
        // With the defaults, the front at 30 and the lane dug to 41, a stroke starts because 41 is
        // under 42, and runs from 40.5 to 54. The gap between leadMin and leadMax avoids a new
        // stroke for every small advance. The first test prevents strokes with nothing new to dig
        // at a hold or the lane's end.
        if (dugZ_ < cap - 1e-3f && dugZ_ < front.z + settings_.leadMin) {
            BeginLaneStroke(std::max(lane_.zStart, dugZ_ - settings_.overlap), cap);
        } else if (!won && !holding && front.z < end && gameTime - lastGain_ > settings_.stallSeconds &&
                   gameTime - lastStallStroke_ > settings_.stallSeconds && !EnemyNear(front)) {
            // Set before the start is projected, so a stall stroke that begins off the window
            // waits the full stallSeconds, not just the short retry.
            lastStallStroke_ = gameTime;
            BeginStallStroke(front);
        } else {
            return touch;
        }
        if (!Project(stroke_.front())) {
            // Its start is off the window: try again once the camera has moved on.
            stroke_.clear();
            pendingTrace_ = nullptr;
            retryAt_ = gameTime + kRetrySeconds;
            return touch;
        }
        touch.beginsStroke = true;
        engine::Trace::Emit("autoplay", pendingTrace_);
        pendingTrace_ = nullptr;
    }

    const glm::vec2 point = stroke_[next_];
    touch.pixel = Project(point);
    if (!touch.pixel) {
        // The rest of the stroke left the window: lift; a later stroke takes it up from here. A
        // spot the finger cannot reach however the camera stands is stepped over in the end.
        if (strokeIsLane_ && ++missesHere_ >= kMissesBeforeSkip) {
            // If 40.2 fails often enough while dug to 40, dugZ_ becomes 40.2 and the next stroke's
            // points shift with it. The maximum matters because a missed point in the overlap lies
            // behind dugZ_.
            dugZ_ = std::max(dugZ_, point.y);
            missesHere_ = 0;
        }
        EndStroke();
        retryAt_ = gameTime + kRetrySeconds;
        return touch;
    }
    // Points in the overlap neither lower dugZ_ nor clear the miss count; only new ground does.
    if (strokeIsLane_ && point.y > dugZ_) {
        dugZ_ = point.y;
        missesHere_ = 0;
    }
    // The last point's pixel is still returned this frame; the lift comes with the next call.
    if (++next_ >= stroke_.size()) EndStroke();
    return touch;
}
