// Physics at crowd scale: a step of N walking units between sand walls (with and without the crowd
// solver), the crowd solver alone, the per-soldier enemy search,
// the look-ahead rays, and the refresh of a carved wall collider.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/crowd_solver.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kTerrain = 8;
constexpr int kSoldier = 9;
constexpr int kEnemy = 10;
constexpr int kDetection = 11;  // the soldiers' trigger spheres
constexpr float kChunk = 21.0f; // length of one mesh grid along the course

// Adds a vertical wall quad from (x0, z0) to (x1, z1) the way the sand walls are built: two triangles
// each way round, hanging from y = 0 to y = -1.
void AddWallQuad(Mesh& mesh, glm::vec2 a, glm::vec2 b)
{
    auto s = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({a.x, 0, a.y});
    mesh.vertices.push_back({b.x, 0, b.y});
    mesh.vertices.push_back({a.x, -1, a.y});
    mesh.vertices.push_back({b.x, -1, b.y});
    for (uint32_t k : {s, s + 2, s + 3, s + 3, s + 1, s, s, s + 3, s + 2, s + 3, s, s + 1})
        mesh.triangles.push_back(k);
}

// The walls of one carved grid: both banks of the channel plus a wobbly island loop, about 500
// triangles in all; `phase` moves the wobble so successive carves differ.
MeshPtr GridWalls(float phase)
{
    auto mesh = std::make_shared<Mesh>();
    for (int i = 0; i < 21; ++i) {
        float z0 = static_cast<float>(i), z1 = z0 + 1.0f;
        AddWallQuad(*mesh, {-4.6f, z0}, {-4.6f, z1});
        AddWallQuad(*mesh, {4.6f, z0}, {4.6f, z1});
    }
    const int loop = 83;
    for (int i = 0; i < loop; ++i) {
        auto at = [&](int k) {
            float t = 6.2831853f * static_cast<float>(k) / static_cast<float>(loop);
            float r = 8.0f + 0.6f * std::sin(5.0f * t + phase);
            return glm::vec2(std::cos(t) * r * 0.3f, 10.5f + std::sin(t) * r);
        };
        AddWallQuad(*mesh, at(i), at(i + 1));
    }
    return mesh;
}

struct Course
{
    Scene scene;
    std::unique_ptr<PhysicsWorld> world;
    std::vector<Rigidbody*> soldiers;
    std::vector<MeshCollider*> walls;

    bool crowd; // units pushed apart by the crowd solver rather than by Bullet's contacts

    explicit Course(int soldierCount, int enemyCount = 0, bool islands = false, bool crowdUnits = true)
        : crowd(crowdUnits)
    {
        Log::SetQuiet(true);
        Time::Reset();
        Scene::SetCurrent(&scene);
        Physics::ResetSettings();
        // The soldiers' detection spheres look for gates, traps and enemies, not at walls or each other.
        Physics::IgnoreLayerCollision(kDetection, kSoldier);
        Physics::IgnoreLayerCollision(kDetection, kDetection);
        Physics::IgnoreLayerCollision(kDetection, kTerrain);
        world = std::make_unique<PhysicsWorld>(scene);

        const int perRow = 10;
        int rows = (soldierCount + perRow - 1) / perRow;
        float length = static_cast<float>(rows) * 0.8f + 40.0f;
        auto& floor = scene.CreateGameObject("floor");
        floor.layer = kTerrain;
        floor.transform().SetPosition({0, -1.5f, length * 0.5f - 10.0f});
        floor.AddComponent<BoxCollider>().size = {12, 1, length + 20};
        for (float z = -10.0f; z < length; z += kChunk) {
            auto& grid = scene.CreateGameObject("grid");
            grid.layer = kTerrain;
            grid.transform().SetPosition({0, 0, z});
            auto& c = grid.AddComponent<MeshCollider>();
            if (islands) {
                c.SetMesh(GridWalls(z));
            } else {
                auto mesh = std::make_shared<Mesh>();
                for (int i = 0; i < 21; ++i) {
                    AddWallQuad(*mesh, {-4.6f, float(i)}, {-4.6f, float(i + 1)});
                    AddWallQuad(*mesh, {4.6f, float(i)}, {4.6f, float(i + 1)});
                }
                c.SetMesh(mesh);
            }
            walls.push_back(&c);
        }
        for (int i = 0; i < soldierCount; ++i) {
            glm::vec3 p(-3.6f + 0.8f * static_cast<float>(i % perRow), -0.5f,
                        0.8f * static_cast<float>(i / perRow));
            soldiers.push_back(&Unit("soldier", p, kSoldier));
        }
        for (int i = 0; i < enemyCount; ++i) {
            glm::vec3 p(-3.0f + 1.5f * static_cast<float>(i % 5), -0.5f,
                        20.0f + 2.0f * static_cast<float>(i / 5));
            Unit("enemy", p, kEnemy);
        }
        // A few gates along the way.
        for (float z = 10.0f; z < length; z += 30.0f) {
            auto& gate = scene.CreateGameObject("gate");
            gate.transform().SetPosition({0, -0.5f, z});
            auto& box = gate.AddComponent<BoxCollider>();
            box.size = {8, 2, 0.5f};
            box.isTrigger = true;
        }
        for (int i = 0; i < 5; ++i) world->Step(); // settle on the floor
    }

    Rigidbody& Unit(const char* name, glm::vec3 p, int layer)
    {
        auto& go = scene.CreateGameObject(name);
        go.layer = layer;
        go.transform().SetPosition(p);
        auto& rb = go.AddComponent<Rigidbody>();
        rb.freezeRotation = true;
        rb.crowdUnit = crowd;
        auto& capsule = go.AddComponent<CapsuleCollider>();
        capsule.radius = 0.25f;
        capsule.height = 1.0f;
        auto& detector = scene.CreateGameObject("detector", &go.transform());
        detector.layer = kDetection;
        auto& sphere = detector.AddComponent<SphereCollider>();
        sphere.radius = 0.3f;
        sphere.isTrigger = true;
        return rb;
    }

    ~Course()
    {
        world.reset();
        Physics::ResetSettings();
        Scene::SetCurrent(nullptr);
    }
};

// `range(1)` 1: the units are crowd units, as the game's are; 0: all their contacts are Bullet's.
void BM_PhysicsStep(benchmark::State& state)
{
    Course course(static_cast<int>(state.range(0)), 0, false, state.range(1) != 0);
    for (auto _ : state) {
        for (Rigidbody* rb : course.soldiers) rb->SetVelocity({0, rb->velocity().y, 3.0f});
        course.world->Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStep)
    ->ArgsProduct({{250, 1000, 2000, 4000}, {1, 0}})
    ->ArgNames({"units", "crowd"})
    ->Unit(benchmark::kMillisecond);

// The crowd solver alone on a packed crowd walking into a wall across its path: the grids, the
// contacts and the relaxation passes of one step, for `range(0)` units ten abreast.
void BM_CrowdSolver(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<CrowdSolver::Unit> start(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CrowdSolver::Unit& u = start[static_cast<size_t>(i)];
        u.id = static_cast<uint64_t>(i) + 1;
        // Rows slightly tighter than two radii, every other one shifted: a crowd that was pressed.
        u.position = {-2.5f + 0.55f * static_cast<float>(i % 10) + 0.27f * static_cast<float>((i / 10) % 2),
                      -0.5f, -0.55f * static_cast<float>(i / 10)};
        u.radius = 0.3f;
        u.halfHeight = 0.5f;
        u.inverseMass = glm::vec2(1.0f);
        if (i < 10) u.walls[u.wallCount++] = {0.0f, -1.0f}; // the front row leans on the wall
    }
    std::vector<CrowdSolver::Unit> units;
    CrowdSolver solver;
    for (auto _ : state) {
        state.PauseTiming();
        units = start;
        for (CrowdSolver::Unit& u : units) u.velocity = {0.0f, 3.0f};
        state.ResumeTiming();
        solver.Solve(units, Time::kFixedDeltaTime);
    }
    state.counters["contacts/unit"] = static_cast<double>(solver.contactCount()) / count;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CrowdSolver)->Arg(250)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Every soldier looking for the nearest enemy within 50 units, once: 1000 queries.
void BM_OverlapSphere(benchmark::State& state)
{
    Course course(1000, 50);
    std::vector<Collider*> found;
    size_t total = 0;
    for (auto _ : state) {
        for (Rigidbody* rb : course.soldiers) {
            Physics::OverlapSphereNonAlloc(rb->position(), 50.0f, found, 1 << kEnemy);
            total += found.size();
        }
    }
    benchmark::DoNotOptimize(total);
    state.counters["found/query"] =
        static_cast<double>(total) / static_cast<double>(state.iterations() * 1000);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMillisecond);

// Every soldier's look-ahead ray against the walls, once: 1000 short rays.
void BM_Raycast(benchmark::State& state)
{
    Course course(1000, 0, true);
    int hits = 0;
    int frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < course.soldiers.size(); ++i) {
            float angle = 0.3f * static_cast<float>((i + static_cast<size_t>(frame)) % 11) - 1.5f;
            glm::vec3 dir(std::sin(angle), 0, std::abs(std::cos(angle)));
            float length = 0.5f + 0.05f * static_cast<float>(i % 11);
            hits += Physics::Raycast(course.soldiers[i]->position() - glm::vec3(0, 0.2f, 0), dir, length,
                                     1 << kTerrain);
        }
        ++frame;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * 1000);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMillisecond);

// One carved grid's wall collider replaced and brought into the world (about 500 triangles), with
// `range(0)` units walking along those walls.
void BM_MeshColliderRefresh(benchmark::State& state)
{
    Course course(static_cast<int>(state.range(0)), 0, true);
    MeshPtr meshes[2] = {GridWalls(0.5f), GridWalls(1.5f)};
    MeshCollider& wall = *course.walls[1];
    int k = 0;
    for (auto _ : state) {
        wall.SetMesh(meshes[k++ & 1]);
        course.world->SyncTransforms();
    }
    state.counters["triangles"] = static_cast<double>(meshes[0]->triangleCount());
}
BENCHMARK(BM_MeshColliderRefresh)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// What SyncTransforms costs with nothing replaced, to read the refresh figure above against.
void BM_SyncTransforms(benchmark::State& state)
{
    Course course(static_cast<int>(state.range(0)), 0, true);
    for (auto _ : state) course.world->SyncTransforms();
}
BENCHMARK(BM_SyncTransforms)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
