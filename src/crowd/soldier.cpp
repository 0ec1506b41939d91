#include "crowd/soldier.h"

#include "crowd/amount_effector.h"
#include "crowd/soldier_animator.h"
#include "crowd/soldier_attack_system.h"
#include "crowd/soldier_detection.h"
#include "crowd/unit_positions.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "flow/level.h"
#include "flow/level_manager.h"
#include "progress/player_prefs_manager.h"

#include <climits>
#include <cmath>
#include <string>

namespace {

constexpr engine::LogChannel kChannel = engine::LogChannel::Crowd;
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

glm::vec3 NormalizedOrZero(glm::vec3 v)
{
    float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0.0f);
}

// The rotation whose forward (+Z) is `forward` and whose up leans to world up.
glm::quat LookRotation(glm::vec3 forward)
{
    glm::vec3 up = std::abs(forward.y) > 0.9999f ? kForward : kUp;
    glm::vec3 right = glm::normalize(glm::cross(up, forward));
    glm::vec3 trueUp = glm::cross(forward, right);
    return glm::quat_cast(glm::mat3(right, trueUp, forward));
}

// Every soldier of a level asks for the same character, so a bad stored index is reported once per
// level attempt (one level manager), not once per soldier.
void WarnBadCharacterIndex(const LevelManager& manager, int index, size_t count)
{
    static engine::Handle warnedManager;
    static int warnedIndex = INT_MIN;
    if (warnedManager == manager.handle() && warnedIndex == index) return;
    warnedManager = manager.handle();
    warnedIndex = index;
    engine::Log::Warning(kChannel, "stored character index " + std::to_string(index) + " is not below the " +
                                       std::to_string(count) +
                                       " entries of LevelManager.allCharacters: soldiers use character 0");
}

void WarnOnce(bool& warned, const std::string& message)
{
    if (warned) return;
    warned = true;
    engine::Log::Warning(kChannel, message);
}

} // namespace

const char* ToString(SoldierState state)
{
    switch (state) {
    case SoldierState::Idle:
        return "Idle";
    case SoldierState::Running:
        return "Running";
    case SoldierState::Attacking:
        return "Attacking";
    case SoldierState::Dead:
        return "Dead";
    case SoldierState::Complete:
        return "Complete";
    case SoldierState::Stop:
        return "Stop";
    case SoldierState::Bonus:
        return "Bonus";
    case SoldierState::MoveBoss:
        return "MoveBoss";
    }
    return "?";
}

void Soldier::Awake()
{
    levelComplete_ = Level::onLevelComplete.Subscribe([this] { LevelCompleteCallback(); });
}

void Soldier::Start()
{
    SetCharacter();
    rig = GetComponent<engine::Rigidbody>();
    soldierAnimator = GetComponent<SoldierAnimator>();
    soldierDetection = GetComponent<SoldierDetection>();
    attackSystem = GetComponent<SoldierAttackSystem>();
    if (soldierDetection) soldierDetection->detectionRadius = kDetectionRadius;

    soldierState = isStop ? SoldierState::Stop : SoldierState::Running;
    SetShown(runHuman, !isStop);
    SetShown(stopHuman, isStop);
    // A recruit's capsule is a trigger until it joins: hold its body still so it does not sink
    // through the floor while it waits.
    if (isStop && rig && !rig->isKinematic) {
        rig->isKinematic = true;
        stoppedKinematic_ = true;
    }

    soldierSteeringSpeed = engine::Random::Range(kSteeringMin, kSteeringMax);
    if (isBig) {
        health = kBigHealth;
        transform().SetLocalScale(glm::vec3(kBigScale));
    }
    minDistanceToAttack = kAttackDistance;
    moveSoldierX.fill(0.0f);
}

void Soldier::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(soldierAnimator);
    visitor(soldierDetection);
    visitor(attackSystem);
    visitor(rig);
    visitor(ragdollParent);
    visitor(runHuman);
    visitor(stopHuman);
    visitor(defaultRagdoll);
    visitor(currentTarget);
    visitor(currentAttackTarget);
    visitor(splashParticles);
}

void Soldier::SetCharacter()
{
    static bool warnedNoModels = false;
    LevelManager* manager = LevelManager::Instance.get();
    if (!manager || manager->allCharacters.empty()) {
        WarnOnce(warnedNoModels,
                 "LevelManager.allCharacters is empty: soldiers keep their placeholder model");
        return;
    }
    const size_t count = manager->allCharacters.size();
    int index = Brackwater::PlayerPrefsManager::GetCurCharacter();
    if (index < 0 || static_cast<size_t>(index) >= count) {
        WarnBadCharacterIndex(*manager, index, count);
        index = 0;
    }
    engine::GameObject* model = manager->allCharacters[static_cast<size_t>(index)].get();
    if (!model) {
        WarnOnce(warnedNoModels, "LevelManager.allCharacters[" + std::to_string(index) +
                                     "] is missing: soldiers keep their placeholder model");
        return;
    }
    SetShown(defaultRagdoll, false);
    engine::GameObject& clone = engine::Instantiate(*model, &transform());
    clone.transform().SetLocalPosition(kModelOffset);
    clone.transform().SetLocalScale(glm::vec3(kModelScale));
    ragdollParent = &clone.transform();
    runHuman = &clone.transform();
    if (auto* animator = GetComponent<SoldierAnimator>())
        animator->animator = clone.GetComponentInChildren<engine::Animator>(true);
}

void Soldier::Update()
{
    LevelManager* manager = LevelManager::Instance.get();
    // The boss fight pulls every walker in, whatever it was doing.
    if (!isStop && manager && manager->isBossAttack) {
        soldierState = SoldierState::MoveBoss;
        if (manager->bossTrans)
            manager->setCameraStateBoss();
        else
            soldierState = SoldierState::Complete;
    }
    ManageSoldierState(manager);
}

void Soldier::ManageSoldierState(LevelManager* manager)
{
    position_ = UnitPositions::Of(transform());
    if (manager && manager->getCameraPos().z - position_.z > kBehindCameraLimit) DieSilent();

    switch (soldierState) {
    case SoldierState::Idle:
        if (soldierAnimator) soldierAnimator->Idle();
        break;
    case SoldierState::Running: {
        engine::Transform* target = soldierDetection ? soldierDetection->GetTarget() : nullptr;
        // Whatever touches the 1-unit sphere also touches the 50-unit one: no need to look again
        // when that search found nothing.
        engine::Transform* near = soldierDetection && soldierDetection->lastCandidateCount() > 0
                                      ? soldierDetection->GetAttackTarget()
                                      : nullptr;
        if (near) currentAttackTarget = near;
        if (target) {
            currentTarget = target;
            MoveTowardsTarget(manager);
            if (soldierAnimator) soldierAnimator->Walk();
        } else {
            ManageMovement();
        }
        break;
    }
    case SoldierState::Attacking:
        AttackCurrentTarget(manager);
        break;
    case SoldierState::Dead:
        if (soldierAnimator) soldierAnimator->Die();
        break;
    case SoldierState::Complete:
        ManageCompleteState();
        break;
    case SoldierState::Stop:
    case SoldierState::Bonus:
        break;
    case SoldierState::MoveBoss:
        if (soldierAnimator) soldierAnimator->Attack();
        if (manager && manager->isBossAttack && manager->bossTrans) {
            currentTarget = manager->bossTrans;
            MoveTowardsTarget(manager);
            AttackCurrentTarget(manager);
        } else {
            ManageMovement();
        }
        break;
    }
}

void Soldier::ManageMovement()
{
    // |cos| keeps the direction from ever pointing backwards: as lookAngle grows it sweeps from
    // forward to the right, back to forward, to the left and forward again.
    glm::vec3 dir = NormalizedOrZero(std::abs(std::cos(lookAngle)) * kForward + std::sin(lookAngle) * kRight);
    glm::vec3 origin = position_ - kUp * kRayDrop;
    float reach = engine::Random::Range(kLookAheadMin, kLookAheadMax);
    if (!engine::Physics::Raycast(origin, dir, reach, terrainMask)) {
        SetVelocity(dir * forwardForce);
        LookFowardsDirection();
        if (soldierAnimator) soldierAnimator->Walk();
        return;
    }
    // Blocked: keep the velocity the physics left and turn a little further.
    lookAngle += engine::Time::deltaTime() * soldierSteeringSpeed;
    if (NothingForward(position_)) lookAngle = 0.0f;
}

bool Soldier::NothingForward(glm::vec3 position) const
{
    // Looks back along -Z: a soldier with nothing close behind it turns straight ahead again.
    return !engine::Physics::Raycast(position - kUp * kRayDrop, -kForward, kBackRayLength, terrainMask);
}

void Soldier::MoveTowardsTarget(LevelManager* manager)
{
    engine::Transform* target = currentTarget.get();
    if (!target) {
        soldierState = manager && manager->isBossAttack ? SoldierState::MoveBoss : SoldierState::Running;
        return;
    }
    glm::vec3 dir = NormalizedOrZero(UnitPositions::Of(*target) - position_);
    glm::vec3 velocity = Velocity();
    SetVelocity(velocity + (dir * forwardForce - velocity) * kVelocityBlend);
    LookFowardsDirection();
    if (currentAttackTarget) CheckIfCanAttack();
}

void Soldier::LookFowardsDirection()
{
    engine::Transform* model = ragdollParent.get();
    if (!model) return;
    glm::vec3 heading = NormalizedOrZero(Velocity());
    // A unit at rest keeps its facing.
    if (heading == glm::vec3(0.0f)) return;
    // The parent's rotation once, for reading the model's forward and for setting its new one.
    const engine::Transform* parent = model->parent();
    const glm::quat parentRotation = parent ? parent->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 forward = (parentRotation * model->localRotation()) * kForward;
    glm::vec3 blended = forward + (heading - forward) * kFacingBlend;
    if (glm::length(blended) < 1e-6f) return;
    model->SetLocalRotation(glm::inverse(parentRotation) * LookRotation(glm::normalize(blended)));
}

void Soldier::CheckIfCanAttack()
{
    engine::Transform* near = currentAttackTarget.get();
    if (near && glm::distance(position_, UnitPositions::Of(*near)) < minDistanceToAttack)
        soldierState = SoldierState::Attacking;
}

void Soldier::AttackCurrentTarget(LevelManager* manager)
{
    engine::Transform* target = currentTarget.get();
    if (!target) {
        soldierState = manager && manager->isBossAttack ? SoldierState::MoveBoss : SoldierState::Running;
        return;
    }
    if (soldierAnimator) soldierAnimator->Attack();
    if (attackSystem) attackSystem->AttackTarget(target);
    if (soldierAttackEvent) soldierAttackEvent->RaiseEvent();
}

void Soldier::ManageCompleteState() { SetVelocity({-kCompletePull * position_.x, 0.0f, kCompleteSpeed}); }

void Soldier::TakeDamage()
{
    // A soldier already on its way out takes no more hits and dies only once.
    if (gameObject().destroyPending()) return;
    health -= 1;
    if (health <= 0) Die();
}

void Soldier::Die()
{
    if (gameObject().destroyPending()) return;
    if (engine::GameObject* splash = splashParticles.get()) {
        splash->SetActive(true);
        splash->transform().SetParent(nullptr);
        // It plays on where the soldier fell, then goes: a big crowd leaves no pile of effects.
        engine::Destroy(splash, kSplashSeconds);
    }
    if (soldiedDiedEvent) soldiedDiedEvent->RaiseEvent();
    engine::Destroy(&gameObject());
}

void Soldier::DieSilent() { engine::Destroy(&gameObject()); }

void Soldier::RunHuman()
{
    LeaveStandingPost();
    soldierState = SoldierState::Running;
    if (soldierAddedEvent) soldierAddedEvent->RaiseEvent();
}

void Soldier::LeaveStandingPost()
{
    isStop = false;
    if (auto* capsule = GetComponent<engine::CapsuleCollider>()) capsule->isTrigger = false;
    if (stoppedKinematic_ && rig) rig->isKinematic = false;
    stoppedKinematic_ = false;
    gameObject().tag = "Untagged";
    SetShown(runHuman, true);
    SetShown(stopHuman, false);
    if (engine::GameObject* crowd = engine::FindGameObject(kSoldiersParent))
        transform().SetParent(&crowd->transform());
    else
        engine::Log::Warning(kChannel, "a recruit joined but there is no \"Soldiers Parent\" to join");
    onRecruited.Invoke(*this);
}

void Soldier::CreateDoubles(AmountEffector& effector, int amount)
{
    if (soldierState == SoldierState::Complete) return;
    if (soldierAddedEvent) soldierAddedEvent->RaiseEvent();
    engine::Transform* crowd = SoldiersParent();
    LevelManager* manager = LevelManager::Instance.get();
    engine::GameObject* source = manager ? manager->_soldier.get() : nullptr;
    if (amount > 1 && (!crowd || !source)) {
        static bool warned = false;
        WarnOnce(warned, !crowd ? "a gate multiplied a soldier but there is no \"Soldiers Parent\""
                                : "a gate multiplied a soldier but LevelManager._soldier is not set");
        return;
    }
    const glm::vec3 at = transform().position();
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    const SoldierDetection* own = GetComponent<SoldierDetection>();
    for (int i = 1; i < amount; ++i) {
        engine::GameObject& clone = engine::Instantiate(*source, at, identity, crowd);
        // Born inside this gate's trigger: it must not be multiplied by it again. It also inherits
        // every gate its original passed: two multipliers that touch would otherwise multiply each
        // other's clones without end.
        if (auto* detection = clone.GetComponent<SoldierDetection>()) {
            if (own)
                for (const engine::Ref<AmountEffector>& gate : own->touchedAmountEffectors)
                    if (AmountEffector* g = gate.get()) detection->AddEffectorToTouchedEffectors(*g);
            detection->AddEffectorToTouchedEffectors(effector);
        }
    }
}

engine::Transform* Soldier::SoldiersParent() const
{
    // A walker already hangs below the container; looking it up by name walks every object.
    engine::Transform* parent = transform().parent();
    if (parent && parent->gameObject().name == kSoldiersParent && parent->gameObject().activeInHierarchy())
        return parent;
    engine::GameObject* found = engine::FindGameObject(kSoldiersParent);
    return found ? &found->transform() : nullptr;
}

void Soldier::LevelCompleteCallback()
{
    LevelManager* manager = LevelManager::Instance.get();
    StartRoutine(DelayLevelComplete(manager && manager->bossTrans ? kBossCompleteDelay : 0.0f));
}

engine::Routine Soldier::DelayLevelComplete(float delay)
{
    co_await engine::Wait(delay);
    // A recruit nobody touched runs to the stairs too. Held still and a trigger while it waited, it
    // would stand where it is under the completion velocity; in the crowd, the stairs lift it by the
    // crowd's heights and no later touch turns it back into a walker.
    if (soldierState == SoldierState::Stop) LeaveStandingPost();
    soldierState = SoldierState::Complete;
}

void Soldier::PlayVibration()
{
    if (LevelManager* manager = LevelManager::Instance.get()) manager->TriggerHeavyImpact();
}

void Soldier::RaisePowerUpEvent()
{
    if (soldiedPowerUpEvent) soldiedPowerUpEvent->RaiseEvent();
}

void Soldier::SetShown(const engine::Ref<engine::Transform>& model, bool shown)
{
    if (engine::Transform* t = model.get()) t->gameObject().SetActive(shown);
}

glm::vec3 Soldier::Velocity() const { return rig ? rig->velocity() : glm::vec3(0.0f); }

void Soldier::SetVelocity(glm::vec3 velocity)
{
    if (engine::Rigidbody* body = rig.get()) body->SetVelocity(velocity);
}
