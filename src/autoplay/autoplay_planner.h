#pragma once
// Chooses where the built-in player digs: a lane through the sand, one x for every step along the
// course, from the crowd to the far end of the sand. It weighs what a player sees on the course:
// traps and water kill, subtractor gates thin the crowd, multiplier gates grow it, standing recruits
// join it, rocks block it and enemies must be reached. It is plain arithmetic on the footprints the
// survey of the scene hands it, so it is deterministic and testable without a scene.
//
// World units throughout: +Z forward along the course, +X right.
#include <vector>

class AutoplayPlanner
{
public:
    struct Obstacle
    {
        enum class Kind
        {
            Deadly,     // a trap, water or an arrow's path: soldiers that touch it die
            Solid,      // a rock or a wall: soldiers cannot pass
            Subtractor, // a gate that takes `amount` soldiers
            Multiplier, // a gate that turns each soldier into `amount`
            Recruit,    // a standing soldier who joins the crowd
            Enemy,      // a unit the crowd has to reach
        };
        Kind kind = Kind::Deadly;
        // Everything the obstacle covers while it moves (its swept footprint on the floor).
        float xMin = 0.0f, xMax = 0.0f;
        float zMin = 0.0f, zMax = 0.0f;
        int amount = 0; // gates only
    };

    struct Course
    {
        float xMin = -5.0f, xMax = 5.0f; // the floor soldiers can walk on, between the side walls
        // Where the finger can dig: the lane's middle line stays within these.
        float reachMin = -1e6f, reachMax = 1e6f;
        float zStart = 0.0f; // the lane begins here (at the crowd)
        float zEnd = 0.0f;   // and runs to here (past the far end of the sand)
        float startX = 0.0f; // the crowd's x at zStart
        std::vector<Obstacle> obstacles;
    };

    struct Settings
    {
        float zStep = 0.5f;    // rows of the search
        float xStep = 0.25f;   // columns of the search
        float maxShift = 0.5f; // largest sideways move from one row to the next
        // Half the width of the channel a dig stroke leaves (its dug tiles reach about this far from
        // the finger's line), and how far past the course's side the channel may run.
        float laneHalfWidth = 2.0f;
        float laneOverhang = 1.5f;
        // Room kept from a trap's footprint (a soldier's own width and some luck), from a rock, and
        // from a subtractor gate.
        float deadlyClearance = 0.4f;
        float solidClearance = 0.3f;
        float gateClearance = 0.2f;
        float gateNearby = 0.6f;      // a subtractor this near the channel's wall still costs
        float gateNearbyShare = 0.3f; // this share of its price
        // Costs, in "soldiers" of a crowd of a few dozen.
        float deadlyCost = 1000.0f;     // per row the channel reaches into a trap, at full depth
        float solidCost = 2000.0f;      // per row the lane runs into a rock
        float nearDeadlyCost = 20.0f;   // per row within one more unit of a trap
        float subtractorBase = 60.0f;   // a subtractor, plus
        float subtractorPerUnit = 4.0f; // for each soldier it takes
        float multiplierGain = 40.0f;   // per unit of factor above 1, for the whole channel inside it
        float recruitGain = 15.0f;
        float enemyGain = 20.0f;    // per row that passes an enemy with it well inside the channel
        float enemyRoom = 0.6f;     // what "well inside" keeps from the channel's walls
        float enemyReachZ = 2.0f;   // rows this far before and after an enemy count
        float shiftCost = 6.0f;     // per unit of sideways travel
        float endCentreCost = 4.0f; // per unit of |x| where the lane leaves the sand
    };

    struct Lane
    {
        float zStart = 0.0f;
        float zStep = 0.5f;
        std::vector<float> x; // x of row i at zStart + i * zStep
        float cost = 0.0f;    // what the search paid for it

        bool empty() const { return x.empty(); }
        float zEnd() const;
        // Linear between rows; clamped to the ends.
        float XAt(float z) const;
    };

    static Lane PlanLane(const Course& course, const Settings& settings);
    static Lane PlanLane(const Course& course) { return PlanLane(course, Settings{}); }

    // Cost of one row of the lane centred at x, on the row spanning [zLow, zHigh).
    static float CellCost(const Course& course, const Settings& settings, float x, float zLow, float zHigh);
};
