// One frame of the crowd at scale: N soldiers walking and fighting in a carved channel with 40
// enemies. A frame is Scene::Frame(1/60 s): the physics steps that fall in it (5 every 6 frames),
// every soldier's and enemy's logic with their target searches and look-ahead rays, their animators
// (a 12-bone rig each) and the strike cooldowns. Soldiers and enemies are given health enough that
// the fight goes on for the whole measurement, which starts after one second of warm-up and lasts
// one second of game time.
#include "crowd/crowd_layers.h"
#include "crowd/soldier.h"
#include "crowd/soldier_animator.h"
#include "crowd/soldier_attack_system.h"
#include "crowd/soldier_detection.h"
#include "crowd/soldiers_parent.h"
#include "enemies/enemy.h"
#include "enemies/enemy_animator.h"
#include "enemies/enemy_attack_system.h"
#include "enemies/enemy_detection.h"
#include "enemies/game_event.h"
#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poses.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/services/services.h"
#include "flow/level_manager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace engine;

namespace {

constexpr int kEnemies = 40;
// Must equal the length of the mesh ChannelWalls makes, 21 quads of one unit, because the wall
// grids are placed this far apart; a larger step would leave gaps in the banks.
constexpr float kChunk = 21.0f;    // length of one carved grid along the course
constexpr float kHalfWidth = 4.6f; // the channel's banks
constexpr int kWarmupFrames = 60;
// Both benchmarks pin their iteration count to this, and the steps/frame counter divides by it.
constexpr int kMeasuredFrames = 60;

// App services that do nothing: the completion handed in is never called, and there is no app
// instance.
class QuietApp : public AppServices
{
public:
    void CheckAndFixDependenciesAsync(Completion) override {}
    AppHandle DefaultInstance() const override { return nullptr; }
    void Poll() override {}
    void Shutdown() override {}
};

// A bank of the channel the way carved walls are built: quads hanging from y = 0 to y = -1.
void AddWallQuad(Mesh& mesh, glm::vec2 a, glm::vec2 b)
{
    // Index of the first of the four new vertices: s and s+1 are the top edge, s+2 and s+3 the
    // bottom edge below them.
    auto s = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({a.x, 0, a.y});
    mesh.vertices.push_back({b.x, 0, b.y});
    mesh.vertices.push_back({a.x, -1, a.y});
    mesh.vertices.push_back({b.x, -1, b.y});
    // The quad's two triangles come twice, the second time with the winding reversed, so the wall
    // has a front face on either side.
    for (uint32_t k : {s, s + 2, s + 3, s + 3, s + 1, s, s, s + 3, s + 2, s + 3, s, s + 1})
        mesh.triangles.push_back(k);
}

// One grid of both banks, 42 quads in all, starting at z = 0; every "Walls" object shares this
// mesh and only shifts it.
MeshPtr ChannelWalls()
{
    auto mesh = std::make_shared<Mesh>();
    for (int i = 0; i < 21; ++i) {
        auto z0 = static_cast<float>(i), z1 = z0 + 1.0f;
        AddWallQuad(*mesh, {-kHalfWidth, z0}, {-kHalfWidth, z1});
        AddWallQuad(*mesh, {kHalfWidth, z0}, {kHalfWidth, z1});
    }
    return mesh;
}

// Soldiers and enemies get the same set of states. Only the attack has a transition, back to idle
// when its clip ends; the other states are given no exit here.
std::shared_ptr<AnimatorController> UnitController(const char* name)
{
    auto c = std::make_shared<AnimatorController>(name);
    c->AddState("idle", HumanoidPoses::Idle({"Idle"}));
    c->AddState("Walking", HumanoidPoses::Walk({"Walk"}));
    c->AddState("Attack01", HumanoidPoses::Attack({"2H@Attack01"}));
    c->AddState("CombatIdle01", HumanoidPoses::Idle({"CombatIdle"}));
    c->AddState("DyingBackward", HumanoidPoses::Die({"DyingBackward"}));
    c->AddState("Death02_A", HumanoidPoses::Die({"MW@Death02"}));
    c->AddTransition("Attack01", AnimatorTransition::AtEnd("idle"));
    return c;
}

// The whole battlefield, built and warmed up by its constructor. It also sets process-wide state
// (current scene, services, physics settings, random seed), so only one may exist at a time. The
// world is built on the scene, hence declared after it and released before it.
struct CrowdCourse
{
    Scene templates{Scene::Kind::Templates};
    Scene scene;
    std::unique_ptr<PhysicsWorld> world;
    Ref<Transform> crowd;
    // The notifications the templates raise (nobody listens).
    struct Events
    {
        GameEventPtr attack = std::make_shared<GameEvent>("soldierAttackEvent");
        GameEventPtr died = std::make_shared<GameEvent>("soldiedDiedEvent");
        GameEventPtr added = std::make_shared<GameEvent>("soldierAddedEvent");
        GameEventPtr enemyAttack = std::make_shared<GameEvent>("attackEvent");
        GameEventPtr enemyDied = std::make_shared<GameEvent>("enemyDiedEvent");
    } events;

    explicit CrowdCourse(int soldiers, bool bossFight = false)
    {
        Log::SetQuiet(true);
        Time::Reset();
        // A fixed seed, so each course starts from the same random sequence.
        Random::InitState(7);
        Scene::SetCurrent(&scene);
        Prefs::Use(nullptr);
        Services::Reset();
        Services::UseApp(std::make_unique<QuietApp>());
        Physics::ResetSettings();
        CrowdLayers::NameLayers();
        // Made while the scene is still empty, so the world is there before any body or collider
        // is added.
        world = std::make_unique<PhysicsWorld>(scene);

        // The templates live in a scene of their own, which is never stepped; only their clones in
        // the measured scene take part in a frame.
        GameObject& soldierTemplate = BuildSoldier();
        GameObject& enemyTemplate = BuildEnemy();
        GameObject& soldierModel = BuildModel("Soldier Model", UnitController("Soldier"));
        GameObject& enemyModel = BuildModel("Enemy Model", UnitController("Enemy"));

        scene.BeginBuild();
        GameObject& cameraObject = scene.CreateGameObject("Main Camera");
        Camera& camera = cameraObject.AddComponent<Camera>();
        // Far behind: nobody is left behind the camera while the crowd is measured.
        cameraObject.transform().SetPosition({0.0f, 20.0f, -1000.0f});
        GameObject& managerObject = scene.CreateGameObject("Level Manager");
        LevelManager& manager = managerObject.AddComponent<LevelManager>();
        manager.SetEnabled(false); // holds the references; this course is built here, not spawned
        // One model for each side, so the lists hold a single entry.
        manager.allCharacters = {&soldierModel};
        manager.allEnemyCharacters = {&enemyModel};
        manager._soldier = &soldierTemplate;
        manager._camera = &camera;

        GameObject& layout = scene.CreateGameObject("Layout");
        GameObject& crowdObject = scene.CreateGameObject("Soldiers Parent", &layout.transform());
        crowdObject.AddComponent<SoldiersParent>();
        crowd = &crowdObject.transform();
        GameObject& enemyGroup = scene.CreateGameObject("Enemies", &layout.transform());

        const int perRow = 10;
        // Rounds up so a part-filled row counts: 25 soldiers make 3 rows, and 2000 make 200, which
        // reach 160 units back.
        const int rows = (soldiers + perRow - 1) / perRow;
        const float back = static_cast<float>(rows) * 0.8f;
        const float enemyZ = 12.0f;
        const float length = back + enemyZ + 40.0f;
        GameObject& floor = scene.CreateGameObject("Floor");
        floor.layer = CrowdLayers::kTerrain;
        // The box is one unit high and centred at -1.5, so its top lies at y = -1, where the walls
        // end. Along z it runs from back + 20 behind the origin to 40 past the first enemies: for
        // 2000 soldiers, from -180 to 52.
        floor.transform().SetPosition({0.0f, -1.5f, length * 0.5f - back - 10.0f});
        floor.AddComponent<BoxCollider>().size = {12.0f, 1.0f, length + 20.0f};
        MeshPtr walls = ChannelWalls();
        // Grids follow each other without gaps until the start of the next would pass the floor's
        // far end. For 2000 soldiers the first starts at -170 and the eleventh at 40, covering the
        // course up to 61.
        for (float z = -back - 10.0f; z < enemyZ + 40.0f; z += kChunk) {
            GameObject& grid = scene.CreateGameObject("Walls");
            grid.layer = CrowdLayers::kTerrain;
            grid.transform().SetPosition({0.0f, 0.0f, z});
            grid.AddComponent<MeshCollider>().SetMesh(walls);
        }

        for (int i = 0; i < soldiers; ++i) {
            GameObject& s = scene.Instantiate(soldierTemplate, crowd.get());
            // Ten to a row from x = -3.6 to 3.6, inside the banks, each further row 0.8 behind the
            // last: soldier 25 stands in column 5 of row 2, at x = 0.4 and z = -1.6. At y = -0.5 a
            // capsule one unit high just touches the floor.
            s.transform().SetLocalPosition({-3.6f + 0.8f * static_cast<float>(i % perRow), -0.5f,
                                            -0.8f * static_cast<float>(i / perRow)});
        }
        for (int i = 0; i < kEnemies; ++i) {
            GameObject& e = scene.Instantiate(enemyTemplate, &enemyGroup.transform());
            // Eight to a row, so the 40 enemies fill five rows from z = 12 to z = 18.
            e.transform().SetLocalPosition(
                {-3.5f + 1.0f * static_cast<float>(i % 8), -0.5f, enemyZ + 1.5f * static_cast<float>(i / 8)});
        }
        if (bossFight) {
            // The whole crowd converges on the boss and strikes it every frame.
            GameObject& boss = scene.Instantiate(enemyTemplate, &enemyGroup.transform());
            // The boss comes on top of the 40 enemies, at z = 22, four units behind their last
            // row.
            boss.name = "Boss";
            boss.transform().SetLocalPosition({0.0f, -0.5f, enemyZ + 10.0f});
            boss.GetComponent<Enemy>()->isBoss = true;
            // Set by hand, since the manager is disabled and this course does its own setup.
            manager.bossTrans = &boss.transform();
            manager.isBossAttack = true;
        }
        scene.EndBuild();
        // Running the warm-up in the constructor keeps it out of the timed loop, though its
        // physics steps still count in the world's total.
        for (int i = 0; i < kWarmupFrames; ++i) scene.Frame(1.0f / 60.0f);
    }

    ~CrowdCourse()
    {
        // The order matters: the scene's objects go first, while the physics world and the
        // services they may use still exist, then the world, and last the shared settings that the
        // next course sets up afresh.
        scene.Clear();
        world.reset();
        Physics::ResetSettings();
        Services::Reset();
        Scene::SetCurrent(nullptr);
    }

    // Builds a rig with an animator in the template scene, for the level manager's character
    // lists.
    GameObject& BuildModel(const char* name, std::shared_ptr<AnimatorController> controller)
    {
        GameObject& model = templates.CreateGameObject(name);
        HumanoidPoses::CreateRig(templates, model.transform());
        model.AddComponent<Animator>().controller = std::move(controller);
        return model;
    }

    GameObject& BuildSoldier()
    {
        GameObject& s = templates.CreateGameObject("Soldier");
        s.layer = CrowdLayers::kSoldier;
        Rigidbody& body = s.AddComponent<Rigidbody>();
        body.freezeRotation = true;
        body.crowdUnit = true;
        CapsuleCollider& capsule = s.AddComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.0f;
        Soldier& soldier = s.AddComponent<Soldier>();
        soldier.health = 1000000;
        soldier.forwardForce = 5.0f;
        soldier.soldierAttackEvent = events.attack;
        soldier.soldiedDiedEvent = events.died;
        soldier.soldierAddedEvent = events.added;
        s.AddComponent<SoldierDetection>();
        s.AddComponent<SoldierAnimator>();
        s.AddComponent<SoldierAttackSystem>().attackSpeed = 0.5f;
        // The ragdoll and the splash are children of the template, so cloning a soldier brings its
        // own copies along. The ragdoll is an empty object, and the splash starts inactive.
        soldier.defaultRagdoll = &templates.CreateGameObject("Default Ragdoll", &s.transform()).transform();
        GameObject& splash = templates.CreateGameObject("Splash", &s.transform());
        splash.SetActive(false);
        soldier.splashParticles = &splash;
        return s;
    }

    // Has the same body and capsule as the soldier, so both sides take up equal room; the layer,
    // the components and the tuning differ.
    GameObject& BuildEnemy()
    {
        GameObject& e = templates.CreateGameObject("Enemy");
        e.layer = CrowdLayers::kEnemy;
        Rigidbody& body = e.AddComponent<Rigidbody>();
        body.freezeRotation = true;
        body.crowdUnit = true;
        CapsuleCollider& capsule = e.AddComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.0f;
        Enemy& enemy = e.AddComponent<Enemy>();
        enemy.health = 1000000;
        enemy.moveSpeed = 3.0f;
        enemy.minDistanceToAttack = 1.2f;
        enemy.attackEvent = events.enemyAttack;
        enemy.enemyDiedEvent = events.enemyDied;
        // At placement the nearest enemies stand 12 units from the front soldiers, beyond this
        // radius of 10, so the two sides have to close in before an enemy can notice anyone.
        e.AddComponent<EnemyDetection>().detectionRadius = 10.0f;
        e.AddComponent<EnemyAnimator>();
        e.AddComponent<EnemyAttackSystem>().attackSpeed = 0.5f;
        GameObject& splash = templates.CreateGameObject("Splash", &e.transform());
        splash.SetActive(false);
        enemy.splashParticles = &splash;
        return e;
    }

    // Looks only at direct children of the crowd object and skips those without a Soldier; each
    // comparison adds 1 or 0. The result is a snapshot of the moment of the call.
    int Count(SoldierState state) const
    {
        int n = 0;
        for (Transform* child : crowd->children())
            if (auto* s = child->gameObject().GetComponent<Soldier>()) n += s->soldierState == state;
        return n;
    }
};

void BM_CrowdFrame(benchmark::State& state)
{
    const int soldiers = static_cast<int>(state.range(0));
    // Building the course and warming it up happen before the loop, so neither is timed.
    CrowdCourse course(soldiers);
    for (auto _ : state) course.scene.Frame(1.0f / 60.0f);
    // The counters are read after the last frame, so they describe the crowd as the measurement
    // left it, not as it was placed.
    state.counters["soldiers"] = static_cast<double>(course.crowd->childCount());
    state.counters["attacking"] = static_cast<double>(course.Count(SoldierState::Attacking));
    // The world has been stepping since the warm-up, so the divisor is all 120 frames. At 5 steps
    // every 6 frames that is about 100 steps, or 0.83 per frame.
    state.counters["steps/frame"] =
        static_cast<double>(course.world->stepCount()) / static_cast<double>(kWarmupFrames + kMeasuredFrames);
}
// The heaviest frame of the attack path: during the boss fight every soldier runs at the boss,
// plays its guarded attack animation, tries its strike gate and raises its attack notification.
void BM_CrowdBossFight(benchmark::State& state)
{
    CrowdCourse course(static_cast<int>(state.range(0)), true);
    for (auto _ : state) course.scene.Frame(1.0f / 60.0f);
    // Shows how many soldiers were in the boss state at the end, a check that the run measured the
    // intended path.
    state.counters["striking"] = static_cast<double>(course.Count(SoldierState::MoveBoss));
}
// The fixed count makes each size measure the same stretch, frames 61 to 120; a count chosen by
// the library would let the fight run on for a varying time.
BENCHMARK(BM_CrowdBossFight)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

// The sizes show how the cost grows with the crowd; the largest, 4000, stands in 400 rows that
// reach 320 units back.
BENCHMARK(BM_CrowdFrame)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

} // namespace
