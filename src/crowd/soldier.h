#pragma once
// One member of the player's crowd. A soldier object carries a rigid body with a capsule collider,
// this component, SoldierDetection (contacts and target searches), SoldierAnimator and
// SoldierAttackSystem. Every walking soldier is a child of "Soldiers Parent".
//
// Each frame it runs a small state machine: walk forward through the carved channels and steer
// away from sand walls, run at the nearest enemy and strike it, join the boss fight, and once the
// level's enemies are gone run straight ahead onto the finish stairs, where the stair operations
// take over. +Z is forward, +X right; distances in world units, times in seconds, angles in radians.
#include "crowd/crowd_layers.h"
#include "crowd/soldier_state.h"
#include "enemies/game_event.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/events/event.h"
#include "engine/physics/layer_mask.h"
#include "flow/power_up_receiver.h"

#include <array>
#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Rigidbody;
} // namespace engine

class AmountEffector;
class LevelManager;
class SoldierAnimator;
class SoldierAttackSystem;
class SoldierDetection;

class Soldier : public engine::ComponentOf<Soldier>, public PowerUpReceiver
{
public:
    static constexpr const char* kSoldiersParent = "Soldiers Parent";
    static constexpr float kDetectionRadius = 50.0f;
    static constexpr float kAttackDistance = 4.0f;     // minDistanceToAttack
    static constexpr float kBehindCameraLimit = 10.0f; // further behind the camera a soldier is removed
    static constexpr float kVelocityBlend = 0.3f;      // per frame, towards the pursuit velocity
    static constexpr float kFacingBlend = 0.1f;        // per frame, of the model's forward vector
    static constexpr float kRayDrop = 0.2f;            // look-ahead rays start this far below the centre
    static constexpr float kLookAheadMin = 0.5f;       // length of the free-walk ray, drawn every frame
    static constexpr float kLookAheadMax = 1.0f;
    static constexpr float kBackRayLength = 1.5f;

    // Raised when a standing recruit joins the crowd (the play screen gives it a small pop).
    static inline engine::Event<Soldier&> onRecruited;
    static constexpr float kSteeringMin = 1.0f; // radians per second
    static constexpr float kSteeringMax = 2.0f;
    static constexpr float kCompleteSpeed = 18.0f;    // along +Z after the level's enemies are gone
    static constexpr float kCompletePull = 30.0f;     // towards X = 0, per unit of X
    static constexpr float kBossCompleteDelay = 5.0f; // seconds, while the boss object still exists
    static constexpr int kBigHealth = 10;
    static constexpr float kBigScale = 2.0f;
    static constexpr glm::vec3 kModelOffset{0.0f, -0.5f, 0.0f};
    static constexpr float kModelScale = 3.0f;
    static constexpr float kSplashSeconds = 2.0f; // a released splash is removed after playing
    static constexpr float kVictoryWait = 0.5f;
    static constexpr float kSettledDrag = 100.0f;
    static constexpr float kSettledMass = 100.0f;
    static constexpr glm::vec3 kFacingCamera{0.0f, -180.0f, 0.0f}; // local Euler angles, degrees

    SoldierState soldierState = SoldierState::Idle;
    engine::Ref<SoldierAnimator> soldierAnimator;
    engine::Ref<SoldierDetection> soldierDetection;
    engine::Ref<SoldierAttackSystem> attackSystem;
    bool isBig = false;  // 10 health and twice the size
    bool isStop = false; // a standing recruit waiting in the layout
    int health = 1;
    float forwardForce = 5.0f;                                // walking speed, world units per second
    float sideForce = 0.0f;                                   // kept for the template; nothing reads it
    engine::LayerMask terrainMask{CrowdLayers::kTerrainMask}; // sand walls, tested by the look-ahead rays
    float soldierSteeringSpeed = 0.0f;                        // radians per second, drawn on the first frame
    engine::Ref<engine::Rigidbody> rig;
    engine::Ref<engine::Transform> ragdollParent; // turned to face the velocity
    engine::Ref<engine::Transform> runHuman;      // shown while walking
    engine::Ref<engine::Transform> stopHuman;     // shown while a standing recruit
    engine::Ref<engine::Transform> defaultRagdoll;
    float minDistanceToAttack = 0.0f;
    engine::Ref<engine::Transform> currentTarget;
    engine::Ref<engine::Transform> currentAttackTarget; // last enemy found within 1 unit
    engine::Ref<engine::GameObject> splashParticles;
    GameEventPtr soldierAddedEvent;
    GameEventPtr soldierAttackEvent;
    GameEventPtr soldiedDiedEvent;
    GameEventPtr soldiedPowerUpEvent;
    GameEventPtr stairStepEvent; // every counted step contact on the finish stairs

    // The finish stairs: capacity of each step, where its n-th soldier settles (local X), how long
    // settling takes (seconds, shortened per step by accelSpeed) and how long a lift takes.
    float limitBounsCnt_01 = 10, limitBounsCnt_02 = 10, limitBounsCnt_03 = 10, limitBounsCnt_04 = 10,
          limitBounsCnt_05 = 10, limitBounsCnt_06 = 10, limitBounsCnt_07 = 10, limitBounsCnt_08 = 10,
          limitBounsCnt_09 = 10, limitBounsCnt_10 = 10;
    std::array<float, 10> moveSoldierX{};
    float alignSpeed = 0.5f;
    float accelSpeed = 0.0f;
    float upSpeed = 0.001f;

    float lookAngle = 0.0f; // steering away from straight ahead, radians

    void Awake() override;
    void Start() override;
    void Update() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    void SetCharacter();
    void Die();
    void DieSilent();
    void TakeDamage();
    // On a standing recruit touched by a walker: it joins the crowd.
    void RunHuman();
    // Adds amount - 1 clones of the soldier template here, each already counted at `effector`.
    void CreateDoubles(AmountEffector& effector, int amount);
    void PlayVibration();

    // PowerUpReceiver: the level manager's power-up boost.
    void RaisePowerUpEvent() override;
    void SetHealth(int value) override { health = value; }

    // Finish stairs (soldier_stairs.cpp).
    void Bonus_01() { EnterStairStep(1); }
    void Bonus_02() { EnterStairStep(2); }
    void Bonus_03() { EnterStairStep(3); }
    void Bonus_04() { EnterStairStep(4); }
    void Bonus_05() { EnterStairStep(5); }
    void Bonus_06() { EnterStairStep(6); }
    void Bonus_07() { EnterStairStep(7); }
    void Bonus_08() { EnterStairStep(8); }
    void Bonus_09() { EnterStairStep(9); }
    void Bonus_10() { EnterStairStep(10); }
    void Bonus_Final();
    void Bonus_Bottom() { LiftIfStepFull(1); }
    void Bonus_Bottom_02() { LiftIfStepFull(2); }
    void Bonus_Bottom_03() { LiftIfStepFull(3); }
    void Bonus_Bottom_04() { LiftIfStepFull(4); }
    void Bonus_Bottom_05() { LiftIfStepFull(5); }
    void Bonus_Bottom_06() { LiftIfStepFull(6); }
    void Bonus_Bottom_07() { LiftIfStepFull(7); }
    void Bonus_Bottom_08() { LiftIfStepFull(8); }
    void Bonus_Bottom_09() { LiftIfStepFull(9); }
    // The step operation of step 1..10; other numbers do nothing.
    void EnterStairStep(int step);
    void SetLastMotion();
    void SetLevelScore(int levelIdx);
    void checkSoldierFinish(glm::vec3 pos);
    // The victory routine of the soldier that ends the stairs.
    engine::Routine BonusFinal();

    // Capacity of step 1..10 (limitBounsCnt_01 .. _10).
    float StepCapacity(int step) const;
    // How long settling on step 1..10 takes.
    float SettlingSeconds(int step) const { return alignSpeed - static_cast<float>(step - 1) * accelSpeed; }

private:
    void ManageSoldierState(LevelManager* manager);
    void ManageMovement();
    bool NothingForward(glm::vec3 position) const;
    void MoveTowardsTarget(LevelManager* manager);
    void LookFowardsDirection();
    void CheckIfCanAttack();
    void AttackCurrentTarget(LevelManager* manager);
    void ManageCompleteState();
    void LevelCompleteCallback();
    engine::Routine DelayLevelComplete(float delay);
    // A standing recruit leaves its post: a solid, moving body in the crowd, tagged as a walker.
    void LeaveStandingPost();
    void LiftIfStepFull(int step);
    void SetShown(const engine::Ref<engine::Transform>& model, bool shown);
    engine::Transform* SoldiersParent() const;
    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);

    engine::Subscription levelComplete_;
    glm::vec3 position_{0.0f};      // this frame's world position
    bool stoppedKinematic_ = false; // the body was held still while a standing recruit
};
