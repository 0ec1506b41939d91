#pragma once
// What the built-in player sees of the live scene: the level on the course, the crowd and its front
// soldier, the extent of the sand, and the footprint of everything on the course that matters for
// the lane (traps with the whole reach of their motion, gates, recruits, rocks, enemies). It only
// reads the scene; the answers are values, valid for the frame they were asked in.
#include "autoplay/autoplay_planner.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine {
class Collider;
class Transform;
} // namespace engine

class Level;

class AutoplaySurvey
{
public:
    struct Crowd
    {
        int soldiers = 0;
        glm::vec3 front{0.0f}; // the soldier with the largest z
        float meanX = 0.0f;
    };

    // The world rectangle the sand covers (x and z; y is the sand surface).
    struct Sand
    {
        float xMin = 0.0f, xMax = 0.0f, zMin = 0.0f, zMax = 0.0f;
    };

    // A floor rectangle (x, z).
    struct Footprint
    {
        float xMin = 0.0f, xMax = 0.0f, zMin = 0.0f, zMax = 0.0f;
        void Add(const Footprint& other);
    };

    // The height band of a soldier's body, world y: a trap part that never comes down into it
    // (a swinging head at the top of its turn, a raised block) hurts nobody.
    struct Band
    {
        float yMin = -1.0f, yMax = 0.0f;
    };

    // The level layout the level manager spawned; null before the first spawn.
    static Level* CurrentLevel();
    // The crowd under "Soldiers Parent"; none when there is no crowd object.
    static std::optional<Crowd> CrowdNow();
    // From the terrain generator's mesh grids; none when no terrain was built.
    static std::optional<Sand> SandNow();
    // The enemies still standing in the level's groups (positions).
    static std::vector<glm::vec3> EnemiesNow();

    // A boss: where it stands and how near a soldier may come before it notices and strikes.
    struct Boss
    {
        glm::vec3 position{0.0f};
        float reach = 0.0f;
    };
    static std::vector<Boss> BossesNow();
    // The crowd's share of soldiers within `depth` world units behind its front soldier.
    static float ShareNearFront(float depth);

    // The course as the planner takes it: the lane from just behind the crowd's front to past the
    // far end of the sand, between the sand's sides, with every obstacle of the level in that stretch.
    static std::optional<AutoplayPlanner::Course> CourseNow();

    // Everything `collider` may cover on the floor while the props it hangs from move (spinning
    // parts turned through a whole turn, travelling parts over their whole trip), counting only the
    // poses in which it reaches into `band`. None when it never does.
    static std::optional<Footprint> SweptFootprint(const engine::Collider& collider, Band band);

    // The x range the finger can dig at `z` from the middle of the course outwards: where the dig
    // ray meets the playfield. None when it meets nothing even in the middle.
    static std::optional<glm::vec2> DigReach(float z, float xFrom, float xTo);
    // The inner faces of the course's side walls (long solids on the terrain layer), within
    // [xFrom, xTo].
    static glm::vec2 CourseSides(const engine::Transform& root, float xFrom, float xTo);
    // The layers the dig ray may hit (the game camera's dig input).
    static int DigMask();

    // The obstacles of the level's objects (below `root`) that overlap [zFrom, zTo].
    static std::vector<AutoplayPlanner::Obstacle> Obstacles(const engine::Transform& root, Band band,
                                                            float zFrom, float zTo);
};
