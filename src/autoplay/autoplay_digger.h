#pragma once
// The built-in player's finger while a level is played: it plans a lane for the level, then digs it
// in strokes that keep ahead of the crowd's front soldier, one point per frame along the lane, and
// lifts at the far end of the sand. When the crowd stops making way with no fight in sight it digs
// again from the front soldier forwards. Each frame it says where the finger should be, in window
// pixels, or that it should be up.
#include "autoplay/autoplay_planner.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class AutoplayDigger
{
public:
    // The dig ray meets the playfield's top, just above the sand surface.
    static constexpr float kDigHeight = 0.1f;

    struct Settings
    {
        float leadMin = 12.0f; // a new stroke starts when the dug lane is less far ahead of the front
        float leadMax = 24.0f; // and it stops this far ahead of the front
        // World units the finger moves per frame. Every frame stamps the whole line it moved along,
        // so a slower finger digs a wider channel; at this pace it is about 4 units wide.
        float pointSpacing = 0.7f;
        float overlap = 0.5f;      // a stroke starts this far back on what the last one dug
        double stallSeconds = 3.0; // game seconds without the front gaining ground
        float stallGain = 0.3f;    // what counts as gaining ground, world units
        float fightRadius = 12.0f; // an enemy this near the front means a fight, not a stall
        float redigAhead = 8.0f;   // a stall stroke runs from the front soldier this far forwards
        float screenMargin = 4.0f; // pixels kept from the window's edges
        // A boss kills the soldiers who come near it one by one, so the lane stops short of where
        // it notices them until the crowd has gathered at the end of the channel, and then the
        // crowd goes in together.
        float holdMargin = 3.0f;    // world units further back than the boss's reach
        float gatherDepth = 6.0f;   // the crowd is gathered with this share of soldiers within
        float gatherShare = 0.8f;   // this many world units of the front
        double gatherStill = 1.0;   // once the front has stood this long (game seconds)
        double gatherMaxWait = 8.0; // and never longer than this
    };

    // The finger for this frame: a window pixel (origin bottom left) to hold it at, or none for up.
    // `beginsStroke` marks the first point of a stroke.
    struct Touch
    {
        std::optional<glm::vec2> pixel;
        bool beginsStroke = false;
    };

    AutoplayDigger() = default;
    explicit AutoplayDigger(Settings settings) : settings_(settings) {}

    // Forgets the lane: the next level is planned afresh.
    void Reset();
    // Surveys the course and plans the lane; false when the level is not ready yet.
    bool Plan();
    bool planned() const { return !lane_.empty(); }
    const AutoplayPlanner::Lane& lane() const { return lane_; }
    float dugZ() const { return dugZ_; } // the lane is dug up to here

    // One frame of digging; `gameTime` in seconds of game time.
    Touch Frame(double gameTime);

private:
    void BeginLaneStroke(float zFrom, float zTo);
    void BeginStallStroke(glm::vec3 front);
    // Appends lane points from zFrom to zTo to the stroke.
    void AppendLane(float zFrom, float zTo);
    void AppendLine(glm::vec2 from, glm::vec2 to);
    void EndStroke();
    bool EnemyNear(glm::vec3 front) const;
    // Where the lane may be dug to now: `cap`, or the first hold not yet released.
    float HoldCap(float cap) const;
    // Releases the hold the dig has reached once the crowd has gathered behind it.
    void UpdateHold(double gameTime);
    // The window pixel of a lane point (x, z), or none when it is off the window or behind the camera.
    std::optional<glm::vec2> Project(glm::vec2 point) const;

    Settings settings_;
    AutoplayPlanner::Lane lane_;
    float dugZ_ = 0.0f;             // the lane is dug up to here
    std::vector<glm::vec2> stroke_; // (x, z) points still to visit
    size_t next_ = 0;
    bool strokeIsLane_ = false; // the stroke digs the lane (not a stall stroke)
    bool liftNext_ = false;     // a stroke just ended: the finger goes up for a frame
    float bestFront_ = -1e9f;
    double lastGain_ = 0.0;
    double lastStallStroke_ = -1e9;
    double retryAt_ = 0.0;
    int missesHere_ = 0;       // lane strokes cut short in a row at the spot dug to
    std::vector<float> holds_; // lane z where digging waits for the crowd, in order
    size_t holdsReleased_ = 0; // holds_ before this are done
    std::optional<double> holdReachedAt_;
    nlohmann::json pendingTrace_; // the stroke's trace line, written once its first point is down
};
