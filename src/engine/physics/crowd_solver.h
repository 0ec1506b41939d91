#pragma once
// Contacts among crowd units: upright capsules seen from above as discs with a height band. Every
// step the units are sorted into uniform grids (one per size class, so a boss among soldiers does not
// make every cell boss-sized), touching pairs are found in neighbouring cells, and a few relaxation
// passes take out the speed with which two units close in on each other and then move overlapping
// units apart a little. The cost grows with the number of units and their neighbours, never with
// the square of the crowd. Units that stand still for a while sleep: two sleeping units are not
// tested against each other until something wakes one of them.
//
// It works on plain numbers and knows nothing of Bullet; the physics world hands it the units before
// each step and applies what it returns. The answer depends only on the units and their order, so
// the same units in the same order always give the same bits.
#include <glm/glm.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class CrowdSolver
{
public:
    // Surfaces of static geometry a unit leans on, as of the last step.
    static constexpr int kMaxWalls = 3;
    // Steps of standing still before a unit sleeps (half a second of fixed steps).
    static constexpr int kSleepSteps = 25;
    // Share of two units' radii by which a push may press them into each other; the position passes
    // part them again at their own pace. A crowd is soft: squeezed hard it packs closer than at rest.
    // The run to the stairs pulls every soldier onto the middle line, and the ten settled on a step
    // stand there in one file: stiff units would make the crowd so long that its tail falls behind
    // the camera, and leave the step's file so long that the next soldier never reaches its trigger.
    static constexpr float kGive = 0.4f;

    struct Unit
    {
        // In.
        uint64_t id = 0;             // the same from step to step, unique among the units
        glm::vec3 position{0.0f};    // centre of the capsule, world units
        glm::vec2 velocity{0.0f};    // along world X and Z, units per second; also the result
        float radius = 0.5f;         // of the disc seen from above
        float halfHeight = 1.0f;     // half the capsule's vertical extent, caps included
        glm::vec2 inverseMass{0.0f}; // per unit of mass along X and Z; 0 where the unit cannot move
        uint32_t layerBit = 1;       // 1 << layer
        uint32_t collidesWith = ~0u; // layers it collides with
        glm::vec2 walls[kMaxWalls] = {};
        int wallCount = 0;  // unit normals (X, Z) of static surfaces touched, pointing away from them
        int stillSteps = 0; // kept by the caller from step to step; updated here
        // Out.
        glm::vec2 shift{0.0f}; // move along X and Z to apply before the step, world units
    };

    // Solves one step of `dt` seconds in place.
    void Solve(std::vector<Unit>& units, float dt);

    // Pairs near enough to be solved in the last step (for benchmarks and tests).
    size_t contactCount() const { return contacts_.size(); }

private:
    struct Contact
    {
        uint32_t a = 0, b = 0;
        glm::vec2 normal{0.0f};             // from b towards a
        float gap = 0.0f;                   // how much closer the pair may come within the step, world units
        glm::vec2 moveA{0.0f}, moveB{0.0f}; // velocity change of each per unit of impulse
        float inverseMass = 0.0f;           // of the pair along the normal
        float impulse = 0.0f;               // accumulated this step, never negative
    };
    // One uniform grid of the units of one size class, as buckets of a hash over cell coordinates.
    struct Grid
    {
        float cell = 1.0f;           // cell edge, world units: the class's largest diameter plus the margin
        float maxRadius = 0.0f;      // of its units
        uint32_t mask = 0;           // bucket count - 1
        std::vector<uint32_t> start; // bucket b holds order[start[b] .. start[b + 1])
        std::vector<uint32_t> order; // unit indices, by bucket, ascending within one
    };
    struct Slot
    {
        int32_t x = 0, z = 0; // cell in its grid
        uint32_t level = 0;   // size class
    };

    void BuildGrids(const std::vector<Unit>& units);
    void FindContacts(const std::vector<Unit>& units);
    void TestCell(const std::vector<Unit>& units, uint32_t i, uint32_t level, int32_t x, int32_t z,
                  bool onlyLater);
    void TryPair(const std::vector<Unit>& units, uint32_t i, uint32_t j);
    // How many contacts away from what does not give each unit is, and the contacts ordered by it.
    void OrderFromSupports(const std::vector<Unit>& units);
    // The last step's index of the unit with `id`, trying `guess` first; ~0u if it was not there.
    uint32_t LastIndex(uint64_t id, uint32_t guess);
    void WarmStart(const std::vector<Unit>& units);
    void Remember(const std::vector<Unit>& units);
    void SolveVelocities(float dt);
    void SolvePositions(std::vector<Unit>& units);
    uint32_t Bucket(const Grid& grid, int32_t x, int32_t z) const;

    std::vector<Grid> grids_;
    std::vector<Slot> slots_;
    std::vector<Contact> contacts_;
    std::vector<uint8_t> asleep_;
    std::vector<glm::vec2> velocities_; // of the units, while the velocity passes run
    std::vector<uint32_t> counts_;
    std::vector<uint32_t> neighbourStart_, neighbours_, depth_, queue_, supportOrder_;
    // Impulses of the last step by unit pair: a crowd leaning on a wall starts each step from the
    // push that held it in the last one, so the push reaches the back rows. Unit i of the last step
    // (id lastIds_[i]) had its pairs in memory_[memoryStart_[i] .. memoryStart_[i + 1]).
    struct Remembered
    {
        uint64_t other = 0; // id of the other unit
        float impulse = 0.0f;
    };
    std::vector<Remembered> memory_;
    std::vector<uint32_t> memoryStart_;
    std::vector<uint64_t> lastIds_;
    std::vector<uint32_t> lastIndex_; // this step's unit i was the last step's unit lastIndex_[i]
    std::vector<std::pair<uint64_t, uint32_t>>
        byLastId_; // last step's (id, index) by id, made when first needed
};

} // namespace engine
