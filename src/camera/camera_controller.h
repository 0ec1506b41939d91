#pragma once
// Moves the game camera during a level. It trails the front soldier while the level is fought;
// once the enemies are beaten it rises and keeps trailing it towards the finish, watching for the
// crowd to stop; on the stairs it flies to a fixed viewpoint; during the boss fight it stays where
// the level manager puts it. When it sees the crowd stop it reports the finish to the level manager.
// Only the position changes; the rotation is the scene's.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/events/event.h"
#include "flow/camera_handoff.h"

#include <cstdint>
#include <glm/glm.hpp>

class CameraController : public engine::ComponentOf<CameraController>, public CameraHandoff
{
public:
    enum class CameraState : int32_t
    {
        Following = 0,      // trails the front soldier along Z
        LookingAtTower = 1, // trails it from higher up and watches for the crowd to stop
        Stair = 2,          // flies to the stairs viewpoint
        Boss = 3,           // does not move by itself
    };

    static constexpr float kBehindFront = 10.0f;   // world units behind the front soldier
    static constexpr float kTowerHeight = 20.0f;   // above the front soldier once the enemies are gone
    static constexpr float kNoFrontBefore = -5.0f; // soldiers not beyond this Z are never followed
    static constexpr int kStillFrames = 10;        // more unchanged frames than this: the crowd stopped
    static constexpr glm::vec3 kStairView{0.0f, 43.89f, 106.5f};

    CameraState cameraState = CameraState::Following;
    engine::Ref<engine::Transform> soldiersParent;
    float moveSpeed = 0.1f; // fraction of the remaining distance covered per frame, clamped to 0..1
    float lastCameraZ = 0.0f;
    int lastPosCnt = 0;
    bool isLastStair = false; // the crowd stopped at the finish: the camera stays put from now on

    void Awake() override;
    void Update() override;
    void VisitRefs(engine::RefVisitor& visitor) override { visitor(soldiersParent); }

    void StartLookingAtTower() { cameraState = CameraState::LookingAtTower; }
    void StartLookingStair() { cameraState = CameraState::Stair; }
    void StartLookingBoss() { cameraState = CameraState::Boss; }

    // The front soldier: the child of the crowd with the largest Z beyond -5, the earlier one on a
    // tie; null when there is none or no crowd.
    engine::Transform* GetFirstSoldier() const;

    // CameraHandoff
    bool IsLastStair() const override { return isLastStair; }
    void SetStairState() override { cameraState = CameraState::Stair; }
    void SetBossState() override { cameraState = CameraState::Boss; }

private:
    void FindSoldiersParent();
    void FollowFirstSoldier();
    // The game's own names for the two follow modes, kept as they are known; a member function of
    // this class cannot collide with what the compiler reserves.
    void _FollowFirstSoldier(); // NOLINT(bugprone-reserved-identifier)
    void _FollowStairSoldier(); // NOLINT(bugprone-reserved-identifier)
    void EaseTowards(glm::vec3 target);

    engine::Subscription levelInstantiated_;
    engine::Subscription levelComplete_;
};

const char* ToString(CameraController::CameraState state);
