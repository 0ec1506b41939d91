/*
 * Each Update eases the camera's position towards a target picked by cameraState, trailing the
 * transforms below soldiersParent. Awake subscribes to two events: a spawned level supplies the
 * crowd, and a completed one switches to the tower view. Only that view counts still frames; when
 * the crowd has stopped it sets isLastStair, after which Update does nothing.
 */
#include "camera/camera_controller.h"

#include "crowd/soldiers_parent.h"
#include "crowd/unit_positions.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "flow/level.h"
#include "flow/level_manager.h"

#include <algorithm>

const char* ToString(CameraController::CameraState state)
{
    switch (state) {
    case CameraController::CameraState::Following:
        return "Following";
    case CameraController::CameraState::LookingAtTower:
        return "LookingAtTower";
    case CameraController::CameraState::Stair:
        return "Stair";
    case CameraController::CameraState::Boss:
        return "Boss";
    }
    return "?";
}

void CameraController::Awake()
{
    levelInstantiated_ = LevelManager::onLevelInstantiated.Subscribe([this] { FindSoldiersParent(); });
    levelComplete_ = Level::onLevelComplete.Subscribe([this] { StartLookingAtTower(); });
}

void CameraController::Update()
{
    if (isLastStair) return;
    switch (cameraState) {
    case CameraState::Following:
        FollowFirstSoldier();
        break;
    case CameraState::LookingAtTower:
        _FollowFirstSoldier();
        break;
    case CameraState::Stair:
        _FollowStairSoldier();
        break;
    case CameraState::Boss:
        break;
    }
}

// Runs again for each spawned level, so the reference moves to the new crowd. Without a scene or a
// crowd it becomes null, and the follow methods then leave the camera where it is.
void CameraController::FindSoldiersParent()
{
    engine::Scene* scene = engine::Scene::Current();
    SoldiersParent* crowd = scene ? scene->FindObjectOfType<SoldiersParent>() : nullptr;
    soldiersParent = crowd ? &crowd->transform() : nullptr;
}

engine::Transform* CameraController::GetFirstSoldier() const
{
    engine::Transform* crowd = soldiersParent.get();
    if (!crowd) return nullptr;
    engine::Transform* best = nullptr;
    float bestZ = kNoFrontBefore;
    for (engine::Transform* child : crowd->children()) {
        float z = UnitPositions::Of(*child).z;
        if (z > bestZ) {
            best = child;
            bestZ = z;
        }
    }
    return best;
}

void CameraController::EaseTowards(glm::vec3 target)
{
    // A fixed fraction per frame, so the speed follows the frame rate (60 frames are asked for).
    const float k = std::clamp(moveSpeed, 0.0f, 1.0f);
    // With k at 0.1, a camera at Z 0 and a target at Z 50 give 5, then 9.5. As k is at most 1, a
    // step never overshoots.
    glm::vec3 p = transform().position();
    transform().SetPosition(p + (target - p) * k);
}

void CameraController::FollowFirstSoldier()
{
    engine::Transform* front = GetFirstSoldier();
    if (!front) return;
    glm::vec3 p = transform().position();
    EaseTowards({p.x, p.y, UnitPositions::Of(*front).z - kBehindFront});
}

void CameraController::_FollowFirstSoldier()
{
    engine::Transform* front = GetFirstSoldier();
    if (!front) return;
    const glm::vec3 s = UnitPositions::Of(*front);
    EaseTowards({transform().position().x, s.y + kTowerHeight, s.z - kBehindFront});

    // The crowd has stopped once the front soldier's Z stays exactly the same for long enough.
    if (lastCameraZ != s.z) {
        // Holds the front soldier's Z, not the camera's, which may still be easing.
        lastCameraZ = s.z;
        lastPosCnt = 0;
        return;
    }
    lastPosCnt += 1;
    // With a limit of 10, the eleventh unchanged frame gets past this line.
    if (lastPosCnt <= kStillFrames) return;
    isLastStair = true;
    if (LevelManager* manager = LevelManager::Instance.get())
        manager->StartConfetti(s, manager->getCameraPos());
}

void CameraController::_FollowStairSoldier() { EaseTowards(kStairView); }
