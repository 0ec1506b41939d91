// Crowd units: pushed apart by the crowd solver, stopped by walls, seen by triggers once per entry,
// and the same bits for the same start.
#include "physics_fixture.h"

#include "engine/physics/crowd_solver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

using namespace engine;
using enginetest::PhysicsFixture;

namespace {

constexpr float kRadius = 0.25f; // of the fixture's units

Rigidbody& CrowdUnit(PhysicsFixture& f, glm::vec3 position, int layer = 0, const char* name = "unit")
{
    Rigidbody& rb = f.Unit(name, position, layer);
    rb.crowdUnit = true;
    return rb;
}

// The deepest overlap of any two units standing at the same height, world units.
float DeepestOverlap(const std::vector<Rigidbody*>& units)
{
    float deepest = 0.0f;
    for (size_t i = 0; i < units.size(); ++i)
        for (size_t j = i + 1; j < units.size(); ++j) {
            glm::vec3 a = units[i]->position(), b = units[j]->position();
            float reach =
                units[i]->GetComponent<CapsuleCollider>()->radius * units[i]->transform().lossyScale().x +
                units[j]->GetComponent<CapsuleCollider>()->radius * units[j]->transform().lossyScale().x;
            if (std::abs(a.y - b.y) > 0.5f) continue;
            deepest = std::max(deepest, reach - glm::length(glm::vec2(a.x - b.x, a.z - b.z)));
        }
    return deepest;
}

struct EnterCounter : ComponentOf<EnterCounter>
{
    static inline std::map<std::string, int>* counts = nullptr;
    void OnTriggerEnter(Collider& other) override
    {
        if (counts) ++(*counts)[name() + "<" + other.name()];
    }
};

} // namespace

TEST(CrowdUnits, OverlappingUnitsArePushedApart)
{
    struct Case
    {
        const char* name;
        int count;
        float spacing; // between neighbours of the start grid; 0: all on one spot
        float scale;   // of every second unit (a big soldier among ordinary ones)
    };
    const Case cases[] = {
        {"two on one spot", 2, 0.0f, 1.0f},
        {"nine born in one gate", 9, 0.0f, 1.0f},
        {"a packed block", 64, 0.2f, 1.0f},
        {"big ones among small ones", 36, 0.3f, 2.0f},
    };
    for (const Case& c : cases) {
        PhysicsFixture f;
        f.Box("floor", {0, -1.5f, 0}, {60, 1, 60});
        std::vector<Rigidbody*> units;
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(c.count))));
        for (int i = 0; i < c.count; ++i) {
            glm::vec3 p(c.spacing * static_cast<float>(i % side), -0.5f,
                        c.spacing * static_cast<float>(i / side));
            Rigidbody& rb = CrowdUnit(f, p);
            if (i % 2) rb.transform().SetLocalScale(glm::vec3(c.scale));
            units.push_back(&rb);
        }
        f.Steps(150);
        EXPECT_LT(DeepestOverlap(units), 0.03f) << c.name;
        for (Rigidbody* rb : units) {
            // Pushed sideways only: nobody climbs onto another's shoulders.
            EXPECT_NEAR(rb->position().y, -1.0f + 0.5f * rb->transform().lossyScale().y, 0.05f) << c.name;
        }
    }
}

TEST(CrowdUnits, PushesFollowMassFrozenAxesAndTheLayerMatrix)
{
    struct Case
    {
        const char* name;
        float standingMass;
        bool frozen;     // the standing unit may not move along X and Z (the boss)
        bool ignored;    // the two layers do not collide
        bool stairAbove; // the standing unit is a step above the walker
        float minPush, maxPush;
    };
    const Case cases[] = {
        {"equal masses share the push", 1.0f, false, false, false, 0.8f, 10.0f},
        {"a settled heavy unit hardly moves", 100.0f, false, false, false, 0.0f, 0.2f},
        {"a frozen unit does not move at all", 1.0f, true, false, false, 0.0f, 1e-4f},
        {"ignored layers pass through", 1.0f, false, true, false, 0.0f, 1e-4f},
        {"a unit a step up is not pushed", 1.0f, false, false, true, 0.0f, 1e-4f},
    };
    for (const Case& c : cases) {
        PhysicsFixture f;
        f.Box("floor", {0, -1.5f, 0}, {60, 1, 60});
        if (c.stairAbove) f.Box("step", {0, -0.25f, 3}, {4, 0.5f, 4});
        Physics::IgnoreLayerCollision(9, 10, c.ignored);
        Rigidbody& walker = CrowdUnit(f, {0, -0.5f, 0}, 9, "walker");
        float standingY = c.stairAbove ? 0.5f : -0.5f;
        Rigidbody& standing = CrowdUnit(f, {0, standingY, 1.5f}, 10, "standing");
        standing.mass = c.standingMass;
        if (c.frozen)
            standing.constraints =
                RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
        f.Steps(20); // settle on the floor
        float start = standing.position().z;
        for (int i = 0; i < 60; ++i) {
            walker.SetVelocity({0, walker.velocity().y, 3});
            f.Steps(1);
        }
        float push = standing.position().z - start;
        EXPECT_GE(push, c.minPush) << c.name;
        EXPECT_LE(push, c.maxPush) << c.name;
        if (!c.ignored && !c.stairAbove && c.frozen) {
            // Pressed in by at most the give, never through.
            EXPECT_LT(walker.position().z,
                      standing.position().z - 2 * kRadius * (1 - CrowdSolver::kGive) + 0.03f)
                << c.name;
        }
    }
}

TEST(CrowdUnits, WallsStopACrowdPressingOnThem)
{
    for (bool mesh : {false, true}) {
        PhysicsFixture f;
        f.Box("floor", {0, -1.5f, 0}, {40, 1, 40});
        if (mesh)
            f.Object("walls", {0, 0, 0})
                .AddComponent<MeshCollider>()
                .SetMesh(enginetest::WallMesh(3, -15, 15, 30));
        else
            f.Box("wall", {0, -0.5f, 3.5f}, {30, 1, 1}); // face at z = 3
        // Wide enough that nobody walks round its ends in the time.
        std::vector<Rigidbody*> units;
        for (int i = 0; i < 60; ++i)
            units.push_back(&CrowdUnit(f, {-2.0f + 0.6f * static_cast<float>(i % 8), -0.5f,
                                           -4.0f + 0.6f * static_cast<float>(i / 8)}));
        for (int i = 0; i < 200; ++i) {
            for (Rigidbody* rb : units) rb->SetVelocity({0, rb->velocity().y, 4});
            f.Steps(1);
        }
        // The whole crowd leans on the front row, and nobody is squeezed into or through the wall
        // (a thin mesh band pushes a unit whose centre went past it out on the far side).
        float front = -1e9f;
        for (Rigidbody* rb : units) {
            front = std::max(front, rb->position().z);
            EXPECT_LT(rb->position().z, 3.0f - kRadius + 0.1f) << (mesh ? "mesh" : "box");
        }
        EXPECT_GT(front, 3.0f - kRadius - 0.05f) << (mesh ? "mesh" : "box");
        // Nor squeezed into each other beyond the give: the rows behind stop as the front row does.
        EXPECT_LT(DeepestOverlap(units), 2 * kRadius * CrowdSolver::kGive + 0.01f) << (mesh ? "mesh" : "box");
    }
}

TEST(CrowdUnits, ACrowdClosingOnAFrozenBossNeitherMovesItNorGetsIntoIt)
{
    PhysicsFixture f;
    f.Box("floor", {0, -1.5f, 0}, {60, 1, 60});
    // The boss: four times a soldier's radius, heavy, held on its spot along X and Z.
    Rigidbody& boss = CrowdUnit(f, {0, 0.3f, 0}, 10, "boss");
    boss.mass = 50.0f;
    boss.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                       RigidbodyConstraints::FreezeRotation;
    auto* capsule = boss.GetComponent<CapsuleCollider>();
    capsule->radius = 4 * kRadius;
    capsule->height = 3.6f;
    std::vector<Rigidbody*> units;
    for (int i = 0; i < 80; ++i) {
        float angle = 0.61f * static_cast<float>(i), r = 3.0f + 0.05f * static_cast<float>(i);
        units.push_back(&CrowdUnit(f, {r * std::cos(angle), -0.5f, r * std::sin(angle)}, 9));
    }
    f.Steps(10);
    const glm::vec3 start = boss.position();
    for (int i = 0; i < 150; ++i) {
        for (Rigidbody* rb : units) {
            glm::vec3 to = boss.position() - rb->position();
            glm::vec2 dir = glm::normalize(glm::vec2(to.x, to.z)) * 4.0f;
            rb->SetVelocity({dir.x, rb->velocity().y, dir.y});
        }
        f.Steps(1);
    }
    EXPECT_LT(glm::length(glm::vec2(boss.position().x - start.x, boss.position().z - start.z)), 1e-4f);
    float nearest = 1e9f;
    for (Rigidbody* rb : units) {
        glm::vec3 d = rb->position() - boss.position();
        nearest = std::min(nearest, glm::length(glm::vec2(d.x, d.z)));
    }
    // Pressed against it by the whole ring, within the give, and all round it rather than on top.
    EXPECT_GT(nearest, 5 * kRadius * (1 - CrowdSolver::kGive) - 0.02f);
    EXPECT_LT(nearest, 5 * kRadius + 0.05f);
    for (Rigidbody* rb : units) EXPECT_LT(rb->position().y, 0.0f);
}

TEST(CrowdUnits, TriggersFireOncePerEntryForAJostlingCrowd)
{
    PhysicsFixture f;
    std::map<std::string, int> counts;
    EnterCounter::counts = &counts;
    f.Box("floor", {0, -1.5f, 0}, {60, 1, 60});
    f.Box("gate", {0, -0.5f, 4}, {8, 2, 1}, 0, true).gameObject().AddComponent<EnterCounter>();
    // A standing recruit: a trigger capsule on a held body, as walkers find it.
    Rigidbody& recruit = CrowdUnit(f, {0, -0.5f, 8}, 0, "recruit");
    recruit.isKinematic = true;
    recruit.GetComponent<CapsuleCollider>()->isTrigger = true;
    recruit.gameObject().AddComponent<EnterCounter>();
    std::vector<Rigidbody*> units;
    for (int i = 0; i < 30; ++i) {
        std::string name = "u" + std::to_string(i);
        units.push_back(
            &CrowdUnit(f, {-1.2f + 0.4f * static_cast<float>(i % 6), -0.5f, 0.4f * static_cast<float>(i / 6)},
                       0, name.c_str()));
    }
    for (int i = 0; i < 200; ++i) {
        for (Rigidbody* rb : units) rb->SetVelocity({0, rb->velocity().y, 3});
        f.Steps(1);
    }
    EnterCounter::counts = nullptr;
    for (Rigidbody* rb : units) {
        const std::string& n = rb->gameObject().name;
        EXPECT_GT(rb->position().z, 5.0f) << n;
        EXPECT_EQ(counts["gate<" + n], 1) << n;
    }
    int recruitTouches = 0;
    for (auto& [key, count] : counts)
        if (key.rfind("recruit<", 0) == 0) {
            recruitTouches += count;
            EXPECT_EQ(count, 1) << key;
        }
    EXPECT_GT(recruitTouches, 0);
}

TEST(CrowdUnits, TheSameStartGivesTheSameBits)
{
    auto run = [](bool crowd) {
        PhysicsFixture f;
        f.Box("floor", {0, -1.5f, 0}, {60, 1, 60});
        f.Object("walls", {0, 0, 0}).AddComponent<MeshCollider>().SetMesh(enginetest::WallMesh(6, -3, 3, 6));
        std::vector<Rigidbody*> units;
        for (int i = 0; i < 120; ++i) {
            Rigidbody& rb = f.Unit(
                "u", {-2.0f + 0.3f * static_cast<float>(i % 12), -0.5f, 0.3f * static_cast<float>(i / 12)});
            rb.crowdUnit = crowd;
            units.push_back(&rb);
        }
        std::vector<float> out;
        for (int i = 0; i < 120; ++i) {
            for (size_t k = 0; k < units.size(); ++k)
                units[k]->SetVelocity({k % 3 == 0 ? 1.0f : -0.5f, units[k]->velocity().y, 3.0f});
            f.Steps(1);
        }
        for (Rigidbody* rb : units)
            for (float v : {rb->position().x, rb->position().y, rb->position().z, rb->velocity().x})
                out.push_back(v);
        return out;
    };
    std::vector<float> first = run(true), second = run(true), bullet = run(false);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The crowd solver does take part: the same start through Bullet's contacts ends elsewhere.
    EXPECT_NE(std::memcmp(first.data(), bullet.data(), first.size() * sizeof(float)), 0);
}

TEST(CrowdSolver, StillUnitsSleepAndAreWokenByAPush)
{
    // A resting row of touching units, then one walks into the end of it.
    std::vector<CrowdSolver::Unit> units(10);
    for (size_t i = 0; i < units.size(); ++i) {
        units[i].position = {0.5f * static_cast<float>(i), 0.0f, 0.0f};
        units[i].radius = 0.25f;
        units[i].halfHeight = 0.5f;
        units[i].inverseMass = {1.0f, 1.0f};
    }
    CrowdSolver solver;
    for (int step = 0; step <= CrowdSolver::kSleepSteps; ++step) solver.Solve(units, 0.02f);
    for (const auto& u : units) EXPECT_GE(u.stillSteps, CrowdSolver::kSleepSteps);
    EXPECT_EQ(solver.contactCount(), 0u);

    units[0].velocity = {2.0f, 0.0f};
    for (int step = 0; step < 50; ++step) {
        solver.Solve(units, 0.02f);
        for (auto& u : units)
            u.position +=
                glm::vec3(u.velocity.x, 0, u.velocity.y) * 0.02f + glm::vec3(u.shift.x, 0, u.shift.y);
    }
    EXPECT_GT(solver.contactCount(), 0u);
    // The push went on through the sleeping row, waking one neighbour after the other.
    for (size_t i = 1; i < units.size(); ++i) {
        EXPECT_GT(units[i].position.x, 0.5f * static_cast<float>(i) + 0.01f) << i;
        EXPECT_EQ(units[i].stillSteps, 0) << i;
    }
    EXPECT_LT(units[1].position.x - units[0].position.x, 0.5f);
}

TEST(CrowdSolver, AUnitPressedIntoAWallIsNotSentAlongIt)
{
    // A unit with its back to a wall on its -X side walks into a neighbour that does not give; the
    // neighbour stands almost straight out from the wall, well inside its reach, so the push runs nearly
    // head-on into the wall.
    struct Case
    {
        const char* name;
        float offset;         // of the neighbour along the wall, world units
        bool neighbourWalled; // the neighbour leans on walls (a corner) instead of being held
    };
    const Case cases[] = {
        {"held neighbour, a little aside", 0.02f, false},
        {"held neighbour, straight out", 0.001f, false},
        {"neighbour in a corner, a little aside", 0.02f, true},
        {"neighbour in a corner, straight out", 0.001f, true},
    };
    for (const Case& c : cases) {
        std::vector<CrowdSolver::Unit> units(2);
        for (size_t i = 0; i < units.size(); ++i) {
            units[i].id = i + 1;
            units[i].radius = 0.25f;
            units[i].halfHeight = 0.5f;
            units[i].inverseMass = {1.0f, 1.0f};
        }
        units[0].wallCount = 1;
        units[0].walls[0] = {1.0f, 0.0f};
        units[0].velocity = {2.0f, 0.0f};
        units[1].position = {0.31f, 0.0f, c.offset};
        if (c.neighbourWalled) {
            units[1].wallCount = 2;
            units[1].walls[0] = {-1.0f, 0.0f};
            units[1].walls[1] = {0.0f, -1.0f};
        } else {
            units[1].inverseMass = glm::vec2(0.0f);
        }
        CrowdSolver solver;
        for (int step = 0; step < 10; ++step) {
            solver.Solve(units, 0.02f);
            // Stopping it takes the speed it came with, nothing more.
            for (const auto& u : units)
                EXPECT_LE(glm::length(u.velocity), 2.0f) << c.name << ", step " << step;
            for (auto& u : units)
                u.position +=
                    glm::vec3(u.velocity.x, 0, u.velocity.y) * 0.02f + glm::vec3(u.shift.x, 0, u.shift.y);
            units[0].velocity = {2.0f, 0.0f};
        }
        // No further along the wall than ten steps of its own walking and of parting from the
        // neighbour (at most 0.1 a step) could take it.
        EXPECT_LT(std::abs(units[0].position.z), 10 * (2.0f * 0.02f + 0.1f)) << c.name;
    }
}

TEST(CrowdSolver, LastStepsPushesFollowTheUnitsNotTheirPlacesInTheList)
{
    // Two files of units walking into each other: every pair pushes, and each step starts from the
    // last step's pushes. Then the list changes between two steps; a unit that no longer takes part (it
    // collides with nothing) must give the same bits whether it left the list or stayed in it.
    auto file = [] {
        std::vector<CrowdSolver::Unit> units(8);
        for (size_t i = 0; i < units.size(); ++i) {
            units[i].id = 10 + i;
            units[i].position = {0.25f + 0.45f * static_cast<float>(i), 0.0f,
                                 0.1f * static_cast<float>(i % 3)};
            units[i].radius = 0.25f;
            units[i].halfHeight = 0.5f;
            units[i].inverseMass = {1.0f, 1.0f};
        }
        return units;
    };
    auto step = [](CrowdSolver& solver, std::vector<CrowdSolver::Unit>& units) {
        for (auto& u : units) u.velocity = {u.id < 14 ? 8.0f : -8.0f, 0.0f};
        solver.Solve(units, 0.02f);
        for (auto& u : units)
            u.position +=
                glm::vec3(u.velocity.x, 0, u.velocity.y) * 0.02f + glm::vec3(u.shift.x, 0, u.shift.y);
    };
    auto bits = [](const std::vector<CrowdSolver::Unit>& units, uint64_t id) {
        for (const auto& u : units)
            if (u.id == id) return std::vector<float>{u.velocity.x, u.velocity.y, u.shift.x, u.shift.y};
        return std::vector<float>{};
    };
    CrowdSolver::Unit newcomer;
    newcomer.id = 99;
    newcomer.position = {0.0f, 0.0f, 40.0f};
    newcomer.radius = 0.25f;
    newcomer.collidesWith = 0;
    struct Case
    {
        const char* name;
        // The next step's list, and the same units with the changed ones kept out of the way.
        void (*change)(std::vector<CrowdSolver::Unit>& changed, std::vector<CrowdSolver::Unit>& kept,
                       const CrowdSolver::Unit& newcomer);
    };
    const Case cases[] = {
        {"one in the middle left, those behind it move up",
         [](auto& changed, auto& kept, const auto&) {
             changed.erase(changed.begin() + 3);
             kept[3].collidesWith = 0;
         }},
        {"the last one took the place of one that left",
         [](auto& changed, auto& kept, const auto&) {
             changed[7].collidesWith = 0;
             std::swap(changed[2], changed[7]);
             changed.pop_back();
             kept[2].collidesWith = 0;
             kept[7].collidesWith = 0;
         }},
        {"a newcomer at the front",
         [](auto& changed, auto& kept, const auto& n) {
             changed.insert(changed.begin(), n);
             kept.push_back(n);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CrowdSolver::Unit> changed = file(), kept = file();
        CrowdSolver first, second;
        for (int i = 0; i < 3; ++i) {
            step(first, changed);
            step(second, kept);
        }
        ASSERT_GT(first.contactCount(), 0u);
        c.change(changed, kept, newcomer);
        std::vector<CrowdSolver::Unit> fresh = changed;
        step(first, changed);
        step(second, kept);
        CrowdSolver forgetful;
        step(forgetful, fresh);
        bool remembered = false;
        for (const auto& u : changed) {
            if (u.collidesWith == 0) continue;
            EXPECT_EQ(bits(changed, u.id), bits(kept, u.id)) << "unit " << u.id;
            remembered = remembered || bits(changed, u.id) != bits(fresh, u.id);
        }
        // The last step's pushes do count here.
        EXPECT_TRUE(remembered);
    }
}
