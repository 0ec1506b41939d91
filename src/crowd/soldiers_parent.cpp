/*
 * Watches the crowd through the child count of its own transform. Update checks for a lost level
 * first and then, when tracing is on and a line is due, reports the crowd. Level completion,
 * subscribed to in Awake, switches the loss check off. The sand routine runs beside this in
 * physics steps, for as long as the component is enabled.
 */
#include "crowd/soldiers_parent.h"

#include "camera/camera_controller.h"
#include "crowd/unit_positions.h"
#include "enemies/enemy.h"
#include "engine/automation/trace.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "flow/level.h"
#include "flow/level_manager.h"
#include "terrain/terrain_generator.h"
#include "ui/ui_manager.h"

#include <cmath>

using Brackwater::UIManager;

void SoldiersParent::Awake()
{
    levelComplete_ = Level::onLevelComplete.Subscribe([this] { StopCheckingForGameover(); });
}

void SoldiersParent::OnEnable() { sandRoutine_ = StartRoutine(KeepOutOfSand()); }

void SoldiersParent::OnDisable()
{
    // OnEnable starts a new routine each time, so the old one is stopped here to keep two loops
    // from running side by side.
    StopRoutine(sandRoutine_);
    sandRoutine_ = 0;
}

engine::Routine SoldiersParent::KeepOutOfSand()
{
    for (;;) {
        co_await engine::FixedStep();
        LevelManager* manager = LevelManager::Instance.get();
        if (TerrainGenerator* terrain = manager ? manager->terrainGenerator.get() : nullptr)
            sandGuard_.KeepOutOfSand(transform(), *terrain);
    }
}

void SoldiersParent::Update()
{
    CheckForGameover();
    if (engine::Trace::enabled() && engine::Time::timeAsDouble() >= nextTraceAt_) {
        // Rounds up to the next multiple of kTraceSeconds instead of adding to the current time,
        // so the lines do not drift. A line written at 2.3 s makes the next due at 3.0 s; after a
        // long frame ending at 5.7 s, one line is written and the next is due at 6.0 s.
        nextTraceAt_ = (std::floor(engine::Time::timeAsDouble() / kTraceSeconds) + 1.0) * kTraceSeconds;
        TraceCrowd();
    }
}

void SoldiersParent::CheckForGameover()
{
    // Soldiers that die leave the container at the end of their frame, so this fires the frame after
    // the last one. The handler leaves the play screen, so it fires once.
    if (UIManager::IsGame() && canCheckForGameover && transform().childCount() == 0)
        UIManager::setGameoverDelegate.Invoke();
}

void SoldiersParent::TraceCrowd() const
{
    nlohmann::json fields;
    fields["soldiers"] = transform().childCount();

    const Level* level = gameObject().GetComponentInParent<Level>();
    // Used when the container does not sit under a Level; with no scene either, the enemy count
    // stays 0.
    if (!level)
        level = engine::Scene::Current() ? engine::Scene::Current()->FindObjectOfType<Level>() : nullptr;
    int enemies = 0;
    if (level)
        for (const auto& group : level->enemyParentsThatTriggerLevelComplete)
            if (group) enemies += group->childCount();
    fields["enemies"] = enemies;

    bool any = false;
    float front = 0.0f;
    for (engine::Transform* child : transform().children()) {
        float z = UnitPositions::Of(*child).z;
        // The flag lets the first soldier set the front even below the initial 0: z values of -4
        // and -2 give -2.
        if (!any || z > front) front = z;
        any = true;
    }
    // Rounded to three decimals, so 12.34567 is written as 12.346. An empty crowd writes null,
    // which keeps it distinct from a front at 0.
    fields["front_z"] =
        any ? nlohmann::json(std::round(static_cast<double>(front) * 1000.0) / 1000.0) : nlohmann::json();

    LevelManager* manager = LevelManager::Instance.get();
    CameraController* camera = manager && manager->_camera
                                   ? manager->_camera->gameObject().GetComponent<CameraController>()
                                   : nullptr;
    fields["camera"] = camera ? nlohmann::json(ToString(camera->cameraState)) : nlohmann::json();
    // Without a boss the field is left out altogether, unlike the camera field, which becomes
    // null.
    if (manager && manager->bossTrans)
        if (const Enemy* boss = manager->bossTrans->gameObject().GetComponent<Enemy>())
            fields["boss_health"] = boss->health;
    engine::Trace::Emit("crowd", fields);
}
