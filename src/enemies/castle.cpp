/*
 * Opens the gate once the level reports completion: Awake subscribes to that event, and the
 * handler starts the door tween, adds a cloud and raises the castle's own event.
 */
#include "enemies/castle.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/tween.h"
#include "flow/level.h"
#include "flow/level_manager.h"

namespace {
constexpr engine::LogChannel kChannel = engine::LogChannel::Enemies;
}

void Castle::Awake()
{
    levelComplete_ = Level::onLevelComplete.Subscribe([this] { Open(); });
}

void Castle::Open()
{
    engine::Transform* doorTransform = door.get();
    if (doorTransform) {
        engine::TweenLocalY(*doorTransform, kDoorOpenLocalY, kDoorSeconds);
        LevelManager* manager = LevelManager::Instance.get();
        engine::GameObject* cloudTemplate = manager ? manager->_cloudEff.get() : nullptr;
        if (cloudTemplate) {
            // As a child of the door the cloud sinks with it, and its 1.2 s outlast the 1 s slide
            // by 0.2 s.
            engine::GameObject& cloud = engine::Instantiate(*cloudTemplate, doorTransform);
            cloud.transform().SetLocalPosition(kCloudLocalPosition);
            cloud.transform().SetLocalScale(glm::vec3(1.0f));
            engine::Destroy(&cloud, kCloudSeconds);
        } else {
            engine::Log::Warning(kChannel,
                                 "castle opened without a cloud effect: the level manager has no _cloudEff");
        }
    } else {
        engine::Log::Warning(kChannel, "castle '" + gameObject().name + "' has no door to open");
    }
    // Raised as soon as the door starts to move, and even when there is no door.
    if (TowerEvent) TowerEvent->RaiseEvent();
}
