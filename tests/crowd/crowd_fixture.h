/*
 * Sets up and tears down a complete playable course around each test. The constructor puts
 * process-wide settings into a known state, starts the runtime, builds the unit templates and then
 * the scene that refers to them. Tests clone units from the templates with the Add helpers, move
 * time on with Frames, Seconds or InFrame, and read results from the units or from event counters.
 * The destructor clears the scene before it resets the shared settings, so the next test does not
 * inherit them.
 */
#pragma once
// A small course for the crowd, enemy and camera tests, in the program's own runtime: a floor, a
// physics world (unless left out), the soldier and enemy templates with character models whose
// animators carry the game's state names, "Soldiers Parent" with its watch, an enemy group, a
// camera and a level manager. The level manager only holds
// the scene's references: it is created disabled, so its first frame (which would spawn a layout
// from levelLayouts) never runs and the test owns the layout.
#include "audio/vibration_button.h"
#include "camera/camera_controller.h"
#include "crowd/amount_effector.h"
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
#include "enemies/game_event_listener.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/runtime_fixture.h"
#include "engine/services/services.h"
#include "engine/test_support.h"
#include "flow/level.h"
#include "flow/level_manager.h"
#include "ui/ui_manager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace crowdtest {

// Never completes a dependency check, so no thread runs behind a test.
class QuietAppServices : public engine::AppServices
{
public:
    void CheckAndFixDependenciesAsync(Completion) override {}
    engine::AppHandle DefaultInstance() const override { return nullptr; }
    void Poll() override {}
    void Shutdown() override {}
};

// Created before the units, so its queued calls run before their own Update.
using enginetest::Driver;

// Choices that must be known before the scene exists; the fixture takes them in its constructor
// and reads them while building.
struct CrowdOptions
{
    // When false, the physics stage is left out of the frame, so a test has to deliver contacts
    // itself, for example by calling a trigger handler through InFrame.
    bool physics = true;
    bool cameraController = false; // without one the camera stays where it is put
    glm::vec3 cameraPosition{0.0f, 10.0f, -30.0f};
    // How many soldier looks to build, named "Character 0", "Character 1" and so on, and handed to
    // the level manager.
    int characterModels = 1;
};

// A clip that only takes time, named as the game's assets name them.
inline engine::AnimationClipPtr Clip(std::string name, float length, bool loop)
{
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    return clip;
}

// State names must match the strings the wrappers and tests use, while clip names are separate:
// state "Walking" plays the clip "Walk".
inline std::shared_ptr<engine::AnimatorController> SoldierController()
{
    auto c = std::make_shared<engine::AnimatorController>("Soldier");
    c->AddState("idle", Clip("Idle", 2.0f, true));
    c->AddState("Walking", Clip("Walk", 0.8f, true));
    c->AddState("Attack01", Clip("2H@Attack01", 0.7f, false));
    c->AddState("Attack02", Clip("2H@Attack02", 0.7f, false));
    // A state with no clip, used by the tests as one that guarded calls must not leave.
    c->AddState("Empty", nullptr);
    c->AddState("DyingBackward", Clip("DyingBackward", 1.2f, false));
    c->AddState("Salsa", Clip("Salsa", 1.0f, true));
    c->AddState("Victory", Clip("Victory", 1.0f, true));
    c->AddState("Fall1", Clip("Fall1", 0.6f, true));
    c->AddState("Fall2", Clip("Fall2", 0.6f, true));
    // Attack01 is the only state that leaves by itself, after its 0.7 s. Attack02 does not loop
    // either but has no way out, so it stays current until something else is played.
    c->AddTransition("Attack01", engine::AnimatorTransition::AtEnd("idle"));
    return c;
}

// The enemy counterpart of SoldierController. Deaths and the jump have no transition, so they
// remain the current state after their clip ends, which lets a test see which death was chosen.
inline std::shared_ptr<engine::AnimatorController> EnemyController()
{
    auto c = std::make_shared<engine::AnimatorController>("Enemy");
    c->AddState("idle", Clip("Idle", 2.0f, true));
    c->AddState("CombatIdle01", Clip("CombatIdle", 1.0f, true));
    c->AddState("Attack01", Clip("2H@Attack01", 0.7f, false));
    c->AddState("Death02_A", Clip("MW@Death02", 1.0f, false));
    c->AddState("Death03_A", Clip("MW@Death03", 1.0f, false));
    c->AddState("Death04_A", Clip("MW@Death04", 1.0f, false));
    c->AddState("jump", Clip("Jump", 1.0f, false));
    c->AddState("Empty", nullptr);
    // The parameter that EnemyAnimator::ManageAnimation writes; it has to be declared here for the
    // tests to read it back.
    c->AddFloat("Motion");
    c->AddTransition("Attack01", engine::AnimatorTransition::AtEnd("idle"));
    return c;
}

struct CrowdFixture : enginetest::RuntimeFixture
{
    // Holds the originals apart from the played scene, so they take no part in the course and are
    // not removed by clearing it.
    engine::Scene templates{engine::Scene::Kind::Templates};
    CrowdOptions options;

    engine::Ref<engine::GameObject> soldierTemplate;
    engine::Ref<engine::GameObject> enemyTemplate;
    std::vector<engine::Ref<engine::GameObject>> characterModels;
    engine::Ref<engine::GameObject> enemyModel;
    // One object per kind of event, set on the templates below, so that a test can follow a kind
    // of event across units through Count.
    GameEventPtr soldierAdded = std::make_shared<GameEvent>("soldierAdded");
    GameEventPtr soldierAttack = std::make_shared<GameEvent>("soldierAttack");
    GameEventPtr soldierDied = std::make_shared<GameEvent>("soldierDied");
    GameEventPtr enemyAttack = std::make_shared<GameEvent>("enemyAttack");
    GameEventPtr enemyDied = std::make_shared<GameEvent>("enemyDied");
    GameEventPtr bossDone = std::make_shared<GameEvent>("boss");
    GameEventPtr bossAttack = std::make_shared<GameEvent>("bossAttack");

    engine::Ref<Driver> driver;
    engine::Ref<LevelManager> levels;
    engine::Ref<engine::Camera> camera;
    engine::Ref<CameraController> cameraController;
    engine::Ref<engine::Transform> crowd;
    engine::Ref<SoldiersParent> watch;
    engine::Ref<engine::Transform> enemies;

    // Static because its result is an argument to the base constructor, which runs before options
    // or any other member exists.
    static engine::RuntimeSettings Settings(const CrowdOptions& o)
    {
        engine::RuntimeSettings settings;
        if (!o.physics) settings.without = {engine::Stage::Physics};
        return settings;
    }

    explicit CrowdFixture(CrowdOptions o = {}) : RuntimeFixture(Settings(o)), options(o)
    {
        // Everything from here to Start is global to the process and may still hold values from an
        // earlier test, so it is set before the runtime comes up.
        engine::Log::SetQuiet(true);
        engine::Prefs::Use(nullptr);
        engine::Services::Reset();
        engine::Services::UseApp(std::make_unique<QuietAppServices>());
        engine::Physics::ResetSettings();
        CrowdLayers::NameLayers();
        Brackwater::VibrationButton::state = true;
        Brackwater::UIManager::gameState = Brackwater::UIManager::GameState::GAME;
        Start();
        // Has to come before BuildScene, which passes the soldier template and the character
        // models to the level manager.
        BuildTemplates();
        scene.BeginBuild();
        BuildScene();
        scene.EndBuild();
    }
    ~CrowdFixture()
    {
        // Goes first: the units are torn down while the templates, events and counters they refer
        // to are still there, as members are destroyed only after this body ends.
        scene.Clear();
        engine::Physics::ResetSettings();
        engine::Services::Reset();
        engine::Prefs::Use(nullptr);
        // Undoes a slow-down or pause that a test or the game code may have left behind.
        engine::Time::SetTimeScale(1.0f);
        Brackwater::UIManager::gameState = Brackwater::UIManager::GameState::MENU;
    }

    // ----- building a course

    Soldier& AddSoldier(glm::vec3 localPosition, bool recruit = false)
    {
        // A recruit has no parent, so SoldierCount leaves it out and its local position is a world
        // position. Other soldiers become children of the crowd and are placed relative to it.
        engine::GameObject& go = engine::Instantiate(*soldierTemplate, recruit ? nullptr : crowd.get());
        go.transform().SetLocalPosition(localPosition);
        Soldier& s = *go.GetComponent<Soldier>();
        // Marks a soldier who stands waiting to be picked up: stopped, tagged "StopHuman", and
        // with a trigger capsule that the crowd can touch without being pushed back.
        if (recruit) {
            s.isStop = true;
            go.tag = "StopHuman";
            go.GetComponent<engine::CapsuleCollider>()->isTrigger = true;
        }
        return s;
    }

    // Positions are relative to the enemy group, which starts at the origin, so they equal world
    // positions unless a test moves the group. Health and boss status are set after cloning and
    // leave the template unchanged.
    Enemy& AddEnemy(glm::vec3 position, int health = 1, bool boss = false)
    {
        engine::GameObject& go = engine::Instantiate(*enemyTemplate, enemies.get());
        go.transform().SetLocalPosition(position);
        Enemy& e = *go.GetComponent<Enemy>();
        e.health = health;
        if (boss) {
            go.name = "Boss";
            e.isBoss = true;
        }
        return e;
    }

    // The layout's Level with the enemy group. Its completion rule runs every physics step, so add
    // the enemies first unless the level is to complete at once.
    Level& AddLevel()
    {
        // The crowd's parent is the "Layout" object, so the Level sits above both the crowd and
        // the enemy group.
        Level& level = crowd->parent()->gameObject().AddComponent<Level>();
        level.enemyParentsThatTriggerLevelComplete = {enemies};
        return level;
    }

    // A box on the given layer; a trigger unless `solid`.
    engine::GameObject& AddBox(const std::string& name, const std::string& tag, glm::vec3 position,
                               glm::vec3 size, bool solid = false, int layer = 0)
    {
        engine::GameObject& go = scene.CreateGameObject(name);
        go.tag = tag;
        go.layer = layer;
        go.transform().SetPosition(position);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = !solid;
        return go;
    }

    // A sand wall the look-ahead rays see.
    engine::GameObject& AddWall(glm::vec3 position, glm::vec3 size)
    {
        return AddBox("Wall", "Untagged", position, size, true, CrowdLayers::kTerrain);
    }

    AmountEffector& AddGate(float z, AmountEffector::Effect effect, int amount)
    {
        // Centred at -0.5 and 2 high, the gate spans y from -1.5 to 0.5. Its foot lies below the
        // floor's top at -1, so there is no gap to slip under, and its width of 12 leaves a way
        // round only far to the side.
        engine::GameObject& go = AddBox("Gate", "Untagged", {0.0f, -0.5f, z}, {12.0f, 2.0f, 0.4f});
        AmountEffector& gate = go.AddComponent<AmountEffector>();
        gate.effect = effect;
        gate.amount = amount;
        gate.collider = go.GetComponent<engine::BoxCollider>();
        return gate;
    }

    // Counts the raises of an event from now on.
    int& Count(const GameEventPtr& event)
    {
        // Keyed by the event's address. A later call for the same event adds no second listener
        // and does not reset the count; it returns the running total.
        auto [it, fresh] = counts_.try_emplace(event.get(), 0);
        if (fresh) {
            engine::GameObject& go = scene.CreateGameObject("Listener " + event->name);
            auto& listener = go.AddComponent<GameEventListener>();
            // Map nodes do not move when other entries are added, so this pointer and the returned
            // reference stay valid for the life of the fixture.
            int* counter = &it->second;
            listener.response.AddListener([counter](const GameEventArgs*) { ++*counter; });
            listener.gameEvent = event;
            // The component was added before its event was known, so it is switched off and on
            // again to make it register.
            listener.SetEnabled(false); // registers with the event set above
            listener.SetEnabled(true);
        }
        return it->second;
    }

    // Runs `call` inside the next frame, then finishes that frame.
    void InFrame(std::function<void()> call)
    {
        // The call runs before this method returns, so a lambda may capture the test's local
        // variables by reference.
        driver->pending.push_back(std::move(call));
        Frames(1);
    }

    // Counts direct children of the crowd, and gives 0 when the crowd object is gone.
    int SoldierCount() const { return crowd ? crowd->childCount() : 0; }
    // Rounds to the nearest frame at 60 a second: 0.33 s is 19.8 frames and runs 20, where plain
    // truncation would run 19.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    int HeavyHaptics() const
    {
        int n = 0;
        // Adds the comparison as 0 or 1, over all requests the haptics service has on record, not
        // just those since the last call.
        for (const auto& r : engine::Services::haptics().requests())
            n += r.type == engine::HapticType::HeavyImpact;
        return n;
    }

private:
    std::map<GameEvent*, int> counts_;

    // The animator sits on the "Rig" child and not on the root, so code that uses a model has to
    // search below the root for it.
    engine::GameObject& Model(const char* name, std::shared_ptr<engine::AnimatorController> controller)
    {
        engine::GameObject& root = templates.CreateGameObject(name);
        engine::GameObject& rig = templates.CreateGameObject("Rig", &root.transform());
        rig.AddComponent<engine::Animator>().controller = std::move(controller);
        return root;
    }

    void BuildTemplates()
    {
        auto soldierController = SoldierController();
        // The models share one controller object, so a change to its states would affect each of
        // them.
        for (int i = 0; i < options.characterModels; ++i)
            characterModels.push_back(&Model(("Character " + std::to_string(i)).c_str(), soldierController));
        enemyModel = &Model("Enemy Model", EnemyController());

        engine::GameObject& s = templates.CreateGameObject("Soldier");
        s.layer = CrowdLayers::kSoldier;
        auto& body = s.AddComponent<engine::Rigidbody>();
        // Keeps the upright capsule from tipping over when units push against one another.
        body.freezeRotation = true;
        auto& capsule = s.AddComponent<engine::CapsuleCollider>();
        capsule.radius = 0.25f;
        capsule.height = 1.0f;
        Soldier& soldier = s.AddComponent<Soldier>();
        s.AddComponent<SoldierDetection>();
        s.AddComponent<SoldierAnimator>();
        s.AddComponent<SoldierAttackSystem>().attackSpeed = 0.5f;
        // A child of the template, so that it comes along when a soldier is cloned.
        soldier.defaultRagdoll = &templates.CreateGameObject("Default Ragdoll", &s.transform()).transform();
        engine::GameObject& stop = templates.CreateGameObject("Stop Human", &s.transform());
        soldier.stopHuman = &stop.transform();
        engine::GameObject& splash = templates.CreateGameObject("Splash", &s.transform());
        // Starts inactive, so a test can tell whether the splash has been switched on.
        splash.SetActive(false);
        soldier.splashParticles = &splash;
        soldier.soldierAddedEvent = soldierAdded;
        soldier.soldierAttackEvent = soldierAttack;
        soldier.soldiedDiedEvent = soldierDied;
        soldierTemplate = &s;

        engine::GameObject& e = templates.CreateGameObject("Enemy");
        e.layer = CrowdLayers::kEnemy;
        auto& enemyBody = e.AddComponent<engine::Rigidbody>();
        enemyBody.freezeRotation = true;
        auto& enemyCapsule = e.AddComponent<engine::CapsuleCollider>();
        enemyCapsule.radius = 0.25f;
        enemyCapsule.height = 1.0f;
        Enemy& enemy = e.AddComponent<Enemy>();
        e.AddComponent<EnemyDetection>().detectionRadius = 10.0f;
        e.AddComponent<EnemyAnimator>();
        e.AddComponent<EnemyAttackSystem>().attackSpeed = 0.5f;
        enemy.defaultRagdoll = &templates.CreateGameObject("Default Ragdoll", &e.transform()).transform();
        engine::GameObject& enemySplash = templates.CreateGameObject("Splash", &e.transform());
        enemySplash.SetActive(false);
        enemy.splashParticles = &enemySplash;
        enemy.attackEvent = enemyAttack;
        enemy.enemyDiedEvent = enemyDied;
        // Set on the template and therefore not a sign of a boss; isBoss, set by AddEnemy, makes
        // that difference.
        enemy.bossEvent = bossDone;
        enemy.bossAttackEvent = bossAttack;
        enemyTemplate = &e;
    }

    void BuildScene()
    {
        driver = &scene.CreateGameObject("Driver").AddComponent<Driver>();
        engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        cameraObject.transform().SetPosition(options.cameraPosition);
        // The reference stays empty without this option, so only tests that ask for the controller
        // may use it.
        if (options.cameraController) cameraController = &cameraObject.AddComponent<CameraController>();

        engine::GameObject& managerObject = scene.CreateGameObject("Level Manager");
        LevelManager& manager = managerObject.AddComponent<LevelManager>();
        manager.SetEnabled(false);
        manager.allCharacters = characterModels;
        manager.allEnemyCharacters = {enemyModel};
        manager._soldier = soldierTemplate;
        manager._camera = camera;
        // Ten rewards, found by index: 0 pays 10 and 9 pays 100. Tests on the stairs compare their
        // labels with this list.
        manager.bonusScore = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
        levels = &manager;

        // Common parent of the crowd and the enemy group; AddLevel reaches it through the crowd,
        // so the crowd must stay below it.
        engine::GameObject& layout = scene.CreateGameObject("Layout");
        engine::GameObject& crowdObject = scene.CreateGameObject("Soldiers Parent", &layout.transform());
        watch = &crowdObject.AddComponent<SoldiersParent>();
        crowd = &crowdObject.transform();
        enemies = &scene.CreateGameObject("Enemies", &layout.transform()).transform();

        engine::GameObject& floor = scene.CreateGameObject("Floor");
        floor.layer = CrowdLayers::kTerrain;
        // The box is 1 high and centred at -1.5, which puts the walking surface at y = -1. With a
        // length of 300 around z = 100 it runs from -50 to 250, and from -30 to 30 across; units
        // placed outside that have no ground.
        floor.transform().SetPosition({0.0f, -1.5f, 100.0f});
        floor.AddComponent<engine::BoxCollider>().size = {60.0f, 1.0f, 300.0f};
    }
};

} // namespace crowdtest
