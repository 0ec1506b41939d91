/*
 * Builds a template object for each kind of unit in the template scene and registers it with its
 * parameters and, where it has any, a function that applies them to the placed object.
 * BuildSoldier and BuildEnemy make their variants from flags, so physics, model children and event
 * wiring stay alike between them. PlaceStartingCrowd in turn places the prefab registered as
 * "Soldier", so that name has to be registered before a container with a nonzero count is placed.
 */
#include "content/prefabs_crowd.h"

#include "content/prefabs.h"
#include "content/prefabs_models.h"
#include "crowd/contact_tags.h"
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
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>

using engine::GameObject;

namespace {

// The figures stand on their own origin, while a unit's origin is the centre of its one-unit
// capsule. Half a unit down brings the feet to the capsule's bottom; a change of kUnitHeight has
// to be carried over here.
constexpr glm::vec3 kModelAtFeet{0.0f, -0.5f, 0.0f};
// Goes into attackSpeed, which despite its name is a time between strikes: a smaller value strikes
// more often.
constexpr float kSoldierStrikeSeconds = 0.5f;
constexpr float kEnemyStrikeSeconds = 0.5f;
constexpr float kBossRadius = 1.0f;
constexpr float kBossHeight = 3.6f;

const char* kHealthMeaning = "hits the unit takes before it dies";

// Makes all three soldier templates. `recruit` decides the tag, the trigger capsule, isStop and
// whether the standing figure shows; `big` sets nothing but isBig, so the size and health of a big
// soldier are not decided here.
GameObject& BuildSoldier(Prefabs& prefabs, const char* name, bool recruit, bool big)
{
    engine::Scene& t = prefabs.templates();
    const PrefabEvents& events = prefabs.events();
    GameObject& s = t.CreateGameObject(name);
    // Set before the children are made, because AddModel and AddSplash copy the parent's layer at
    // the moment they are called.
    s.layer = CrowdLayers::kSoldier;
    s.tag = std::string(recruit ? ContactTags::kStopHuman : ContactTags::kUntagged);
    auto& body = s.AddComponent<engine::Rigidbody>();
    // Keeps the capsule upright when units push against each other.
    body.freezeRotation = true;
    body.crowdUnit = true;
    // A recruit's capsule is a trigger that walkers touch; it turns solid when the recruit joins.
    auto& capsule = s.AddComponent<engine::CapsuleCollider>();
    capsule.radius = PrefabsCrowd::kUnitRadius;
    capsule.height = PrefabsCrowd::kUnitHeight;
    capsule.isTrigger = recruit;

    Soldier& soldier = s.AddComponent<Soldier>();
    soldier.isStop = recruit;
    soldier.isBig = big;
    s.AddComponent<SoldierDetection>();
    s.AddComponent<SoldierAnimator>();
    s.AddComponent<SoldierAttackSystem>().attackSpeed = kSoldierStrikeSeconds;

    // Exactly kSoldierChildren children, in this order.
    GameObject& ragdoll = PrefabModels::AddModel(t, s, "Default Ragdoll", PrefabModels::SoldierFigure(),
                                                 PrefabModels::Solid(), kModelAtFeet);
    // An empty holder without a mesh, made directly rather than through AddModel, so its layer has
    // to be copied by hand. It serves as both runHuman and ragdollParent below.
    GameObject& run = t.CreateGameObject("Run Human", &s.transform());
    run.layer = s.layer;
    run.transform().SetLocalPosition(kModelAtFeet);
    GameObject& stop = PrefabModels::AddModel(t, s, "Stop Human", PrefabModels::RecruitFigure(),
                                              PrefabModels::Solid(), kModelAtFeet);
    // Hidden rather than left out for walkers: an inactive child still counts, so the child order
    // and the total of four hold for every variant.
    stop.SetActive(recruit);
    GameObject& splash = PrefabModels::AddSplash(t, s);

    // These pointers lead to children of this same template, so the children must exist before
    // this block runs.
    soldier.defaultRagdoll = &ragdoll.transform();
    soldier.ragdollParent = &run.transform();
    soldier.runHuman = &run.transform();
    soldier.stopHuman = &stop.transform();
    soldier.splashParticles = &splash;
    soldier.soldierAddedEvent = events.soldierAdded;
    soldier.soldierAttackEvent = events.soldierAttack;
    soldier.soldiedDiedEvent = events.soldierDied;
    soldier.soldiedPowerUpEvent = events.soldierPowerUp;
    soldier.stairStepEvent = events.stairStep;
    return s;
}

// Shared by "Soldier" and "Standing Soldier". "Big Soldier" is registered without it and without
// parameters, so a layout cannot set that unit's health.
void SetSoldierHealth(const Prefabs&, engine::Scene&, GameObject& placed, const PrefabParams& params)
{
    if (auto* soldier = placed.GetComponent<Soldier>()) soldier->health = params.Int("health");
}

// Makes the ordinary enemy and the boss. They share components, splash and events, and differ in
// capsule, mass, constraints, figure and the isBoss flag that ConfigureEnemy checks later.
GameObject& BuildEnemy(Prefabs& prefabs, const char* name, bool boss)
{
    engine::Scene& t = prefabs.templates();
    const PrefabEvents& events = prefabs.events();
    GameObject& e = t.CreateGameObject(name);
    e.layer = CrowdLayers::kEnemy;
    auto& body = e.AddComponent<engine::Rigidbody>();
    body.freezeRotation = true;
    body.crowdUnit = true;
    auto& capsule = e.AddComponent<engine::CapsuleCollider>();
    if (boss) {
        // The boss never moves by itself; a crowd pressing on it must not shove it off its spot.
        body.mass = 50.0f;
        // Y stays free, so the boss can still move vertically while its place on the course is
        // fixed.
        body.constraints = engine::RigidbodyConstraints::FreezePositionX |
                           engine::RigidbodyConstraints::FreezePositionZ |
                           engine::RigidbodyConstraints::FreezeRotation;
        capsule.radius = kBossRadius;
        capsule.height = kBossHeight;
        // Feet where an ordinary enemy's are, at the origin's -0.5.
        capsule.center = {0.0f, kBossHeight * 0.5f - 0.55f, 0.0f};
    } else {
        capsule.radius = PrefabsCrowd::kUnitRadius;
        capsule.height = PrefabsCrowd::kUnitHeight;
    }

    Enemy& enemy = e.AddComponent<Enemy>();
    enemy.isBoss = boss;
    e.AddComponent<EnemyDetection>();
    e.AddComponent<EnemyAnimator>();
    // For an ordinary enemy this is replaced by ConfigureEnemy; for the boss ConfigureEnemy
    // returns earlier, so this value stays.
    e.AddComponent<EnemyAttackSystem>().attackSpeed = kEnemyStrikeSeconds;

    GameObject& ragdoll = PrefabModels::AddModel(
        t, e, "Default Ragdoll", boss ? PrefabModels::BossFigure() : PrefabModels::EnemyFigure(),
        PrefabModels::Solid(), boss ? glm::vec3(0.0f, Enemy::kBossModelY, 0.0f) : kModelAtFeet);
    GameObject& splash = PrefabModels::AddSplash(t, e);
    enemy.defaultRagdoll = &ragdoll.transform();
    // The same child serves as ragdoll and as renderer, so replacing the model means updating both
    // pointers.
    enemy.renderer = &ragdoll.transform();
    enemy.splashParticles = &splash;
    enemy.attackEvent = events.enemyAttack;
    enemy.enemyDiedEvent = events.enemyDied;
    enemy.bossEvent = events.boss;
    enemy.bossAttackEvent = events.bossAttack;
    return e;
}

// Serves "Enemy" and "Boss". The parameters both declare are read first; those after the isBoss
// check exist in the "Enemy" list alone, so moving a read across that check would ask the boss for
// a parameter it does not declare.
void ConfigureEnemy(const Prefabs&, engine::Scene&, GameObject& placed, const PrefabParams& params)
{
    Enemy* enemy = placed.GetComponent<Enemy>();
    if (!enemy) return;
    enemy->health = params.Int("health");
    // Copied after health is set, so both start from the layout's number and not from the
    // template's.
    enemy->initHealth = enemy->health;
    if (auto* detection = placed.GetComponent<EnemyDetection>())
        detection->detectionRadius = params.Float("detectionRadius");
    if (enemy->isBoss) return; // reach and strike rate are the boss's own
    enemy->moveSpeed = params.Float("moveSpeed");
    enemy->minDistanceToAttack = params.Float("minDistanceToAttack");
    if (auto* strikes = placed.GetComponent<EnemyAttackSystem>())
        strikes->attackSpeed = params.Float("attackSpeed");
}

// Lays out the starting crowd in rows across the course, centred on `center`, front row first.
void PlaceStartingCrowd(const Prefabs& prefabs, engine::Scene& scene, GameObject& placed,
                        const PrefabParams& params)
{
    const int count = params.Int("count");
    const int columns = params.Int("columns");
    const float spacing = params.Float("spacing");
    const glm::vec3 center = params.Vector("center");
    // Division rounded up: 12 soldiers in 5 columns give 16 / 5 = 3 rows, and a count of 0 gives 0
    // rows and no loop. The divisor relies on the declared minimum of 1 for "columns".
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        int row = i / columns, column = i % columns;
        // The last row may be short: with 12 soldiers in 5 columns, row 2 holds min(5, 12 - 10) =
        // 2.
        int inRow = std::min(columns, count - row * columns);
        // Centres each row on its own number of soldiers, so a short row sits in the middle. Two
        // soldiers at spacing 0.8 stand at x = -0.4 and 0.4.
        float x = (static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1)) * spacing;
        // Row 0 gets the largest z and later rows fall behind it: three rows at spacing 0.8 lie at
        // 0.8, 0 and -0.8.
        float z = (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * spacing;
        // Parented to the container, so the position below is local to it. If Place returns null,
        // that spot stays empty and the loop goes on.
        GameObject* soldier = prefabs.Place("Soldier", scene, &placed.transform());
        if (soldier) soldier->transform().SetLocalPosition(center + glm::vec3(x, 0.0f, z));
    }
}

} // namespace

// Builds every template once and adds it under its name. The parameter names given here must match
// the strings the configuring functions ask for, and the defaults and ranges live here alone.
void PrefabsCrowd::Register(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();

    {
        GameObject& crowd = t.CreateGameObject(Soldier::kSoldiersParent);
        crowd.AddComponent<SoldiersParent>();
        // Soldiers are children at local y 0 with their centres half a unit above the floor.
        crowd.transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
        // The smallest spacing, 0.6, is twice kUnitRadius, so neighbouring capsules touch at most
        // and do not start inside each other.
        prefabs.Add(
            {Soldier::kSoldiersParent,
             "the crowd container; its children are the crowd (place it once, at its default [0, -0.5, 0])",
             PrefabRole::CrowdParent,
             &crowd,
             {PrefabParam::Int("count", 0, 500, 0, "soldiers of the starting crowd, laid out in rows"),
              PrefabParam::Int("columns", 1, 50, 5, "soldiers per row"),
              PrefabParam::Float("spacing", 0.6, 5.0, 0.8f, "distance between neighbours, world units"),
              PrefabParam::Vector("center", {0.0f, 0.0f, -6.0f}, "centre of the rows, local units")},
             PlaceStartingCrowd});
    }

    const std::vector<PrefabParam> soldierHealth = {PrefabParam::Int("health", 1, 1000, 1, kHealthMeaning)};
    prefabs.Add({"Soldier", "a walking soldier of the crowd; a child of \"Soldiers Parent\"",
                 PrefabRole::Walker, &BuildSoldier(prefabs, "Soldier", false, false), soldierHealth,
                 SetSoldierHealth});
    prefabs.Add(
        {"Standing Soldier",
         "a recruit waiting on the course (tag \"StopHuman\"); joins the crowd when a soldier touches it",
         PrefabRole::Recruit, &BuildSoldier(prefabs, "Standing Soldier", true, false), soldierHealth,
         SetSoldierHealth});
    // Differs from the "Soldier" template in its name and isBig alone; the health and size in the
    // description are not applied here.
    prefabs.Add({"Big Soldier",
                 "a soldier of the crowd with 10 health at twice the size",
                 PrefabRole::Walker,
                 &BuildSoldier(prefabs, "Big Soldier", false, true),
                 {},
                 nullptr});

    {
        // A bare parent without components or settings; the enemies placed under it do the work.
        GameObject& group = t.CreateGameObject("Enemies");
        prefabs.Add({"Enemy Group",
                     "a group of enemies; list it in level.enemyParentsThatTriggerLevelComplete",
                     PrefabRole::EnemyGroup,
                     &group,
                     {},
                     nullptr});
    }

    // The default of "attackSpeed" is the constant BuildEnemy uses, so the template and an enemy
    // placed with defaults strike at the same rate.
    prefabs.Add(
        {"Enemy",
         "a defender that runs at soldiers near it; a direct child of an enemy group",
         PrefabRole::Enemy,
         &BuildEnemy(prefabs, "Enemy", false),
         {PrefabParam::Int("health", 1, 1000, 1, kHealthMeaning),
          PrefabParam::Float("moveSpeed", 0.0, 30.0, 4.0f, "running speed, world units per second"),
          PrefabParam::Float("minDistanceToAttack", 0.0, 20.0, 1.5f, "reach of its strikes, world units"),
          PrefabParam::Float("attackSpeed", 0.05, 10.0, kEnemyStrikeSeconds, "seconds between two strikes"),
          PrefabParam::Float("detectionRadius", 0.0, 100.0, 10.0f,
                             "distance at which it notices a soldier, world units")},
         ConfigureEnemy});
    // Lists just health and detectionRadius, the two values ConfigureEnemy reads before it returns
    // for a boss.
    prefabs.Add(
        {"Boss",
         "the level's boss, named \"Boss\"; never moves, strikes within 10 units; a direct child of an "
         "enemy group",
         PrefabRole::Boss,
         &BuildEnemy(prefabs, "Boss", true),
         {PrefabParam::Int("health", 1, 10000, 20, kHealthMeaning),
          PrefabParam::Float("detectionRadius", 0.0, 100.0, 12.0f,
                             "distance at which it notices a soldier, world units")},
         ConfigureEnemy});
}
