/*
 * Drives one defender through a state machine that Update steps once a frame, from idling through
 * running to attacking. Start collects the sibling components and clones the level's character
 * model; each step then caches the position, takes a target from the detection, steers the rigid
 * body and hands strikes to the attack system. Losing the target leads back to Idle. Wounds come
 * in through TakeDamage, the one way to Die, whereas falling behind the camera removes the enemy
 * without its death event.
 */
#include "enemies/enemy.h"

#include "crowd/unit_positions.h"
#include "enemies/enemy_animator.h"
#include "enemies/enemy_attack_system.h"
#include "enemies/enemy_detection.h"
#include "enemies/hit_flash.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/ui/slider.h"
#include "flow/level_manager.h"

#include <climits>
#include <cmath>
#include <string>

namespace {

constexpr engine::LogChannel kChannel = engine::LogChannel::Enemies;

// Below a length of 1e-6 the direction means nothing and the division could blow up, so callers
// get zero and must treat it as no direction.
glm::vec3 NormalizedOrZero(glm::vec3 v)
{
    float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0.0f);
}

// Turns local z onto a unit vector. Close to vertical, the cross product with world up would
// shrink towards zero and could not be normalized, so z serves as up instead.
glm::quat LookRotation(glm::vec3 forward)
{
    glm::vec3 up = std::abs(forward.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::vec3 right = glm::normalize(glm::cross(up, forward));
    return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

// Every enemy of a level asks for the same model, so a bad index is reported once per level attempt.
void WarnBadModelIndex(const LevelManager& manager, int index, size_t count)
{
    static engine::Handle warnedManager;
    static int warnedIndex = INT_MIN;
    if (warnedManager == manager.handle() && warnedIndex == index) return;
    warnedManager = manager.handle();
    warnedIndex = index;
    engine::Log::Warning(kChannel, "enemy character index " + std::to_string(index) + " is not below the " +
                                       std::to_string(count) +
                                       " entries of LevelManager.allEnemyCharacters: enemies use model 0");
}

} // namespace

const char* ToString(EnemyState state)
{
    switch (state) {
    case EnemyState::Idle:
        return "Idle";
    case EnemyState::Running:
        return "Running";
    case EnemyState::Attacking:
        return "Attacking";
    case EnemyState::Dead:
        return "Dead";
    }
    return "?";
}

void Enemy::Start()
{
    if (defaultRagdoll) defaultRagdoll->gameObject().SetActive(false);
    rig = GetComponent<engine::Rigidbody>();
    attackSystem = GetComponent<EnemyAttackSystem>();
    enemyDetection = GetComponent<EnemyDetection>();
    enemyAnimator = GetComponent<EnemyAnimator>();
    // Comes last, because it sets the attack system's speed and hands the animator component its
    // animator, both looked up above.
    SetEnemyCharacter();
}

void Enemy::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(renderer);
    visitor(rig);
    visitor(attackSystem);
    visitor(enemyDetection);
    visitor(enemyAnimator);
    visitor(currentTarget);
    visitor(splashParticles);
    visitor(defaultRagdoll);
    visitor(progressBar);
}

void Enemy::SetEnemyCharacter()
{
    if (isBoss) {
        minDistanceToAttack = kBossReach;
        if (splashParticles) splashParticles->transform().SetLocalScale(glm::vec3(kBossSplashScale));
        if (attackSystem) attackSystem->attackSpeed = kBossAttackSpeed;
        // The bar's full mark is the health at this moment, so a boss's health has to be set
        // before this runs.
        if (engine::Slider* bar = progressBar.get()) {
            bar->maxValue = static_cast<float>(health);
            bar->SetValue(static_cast<float>(health));
        }
    }

    LevelManager* manager = LevelManager::Instance.get();
    if (!manager || manager->allEnemyCharacters.empty()) {
        static bool warned = false;
        if (!warned)
            engine::Log::Warning(kChannel, "LevelManager.allEnemyCharacters is empty: enemies have no model");
        warned = true;
        return;
    }
    const size_t count = manager->allEnemyCharacters.size();
    int index = manager->enemyCharacter;
    if (index < 0 || static_cast<size_t>(index) >= count) {
        WarnBadModelIndex(*manager, index, count);
        index = 0;
    }
    engine::GameObject* model = manager->allEnemyCharacters[static_cast<size_t>(index)].get();
    if (!model) return;
    engine::GameObject& clone = engine::Instantiate(*model, &transform());
    engine::Transform& t = clone.transform();
    t.SetLocalEulerAngles(kModelRotation);
    if (isBoss) {
        // Centred under the boss like every other model, so it stands where the boss's collider and
        // health bar are.
        t.SetLocalPosition({0.0f, kBossModelY, 0.0f});
        t.SetLocalScale(glm::vec3(kBossModelScale));
    } else {
        t.SetLocalPosition(kModelOffset);
        t.SetLocalScale(glm::vec3(kModelScale));
    }
    // The run turns this clone and not the enemy object, so the colliders do not swing round with
    // the heading.
    renderer = &t;
    if (EnemyAnimator* a = enemyAnimator.get())
        a->animator = clone.GetComponentInChildren<engine::Animator>(true);
}

void Enemy::Update()
{
    ManageEnemyState(LevelManager::Instance.get());
    if (isBoss) UpdateProgressBar(static_cast<float>(health));
}

void Enemy::ManageEnemyState(LevelManager* manager)
{
    position_ = UnitPositions::Of(transform());
    // With the camera at z 50, an enemy at z 39 is 11 units behind and goes, while one at z 40
    // stays.
    if (manager && manager->getCameraPos().z - position_.z > kBehindCameraLimit) DieSilent();

    // One case runs per step, so a state set here takes effect in the next update: an idle enemy
    // that finds a target starts moving a frame later.
    switch (state) {
    case EnemyState::Idle: {
        if (isBoss && enemyAnimator) enemyAnimator->IdleBoss();
        engine::Transform* target = enemyDetection ? enemyDetection->GetTarget() : nullptr;
        if (target) {
            state = EnemyState::Running;
            currentTarget = target;
        }
        break;
    }
    case EnemyState::Running:
        if (isBoss) {
            MoveTowardsTargetBoss();
        } else {
            MoveTowardsTarget();
            if (enemyAnimator) enemyAnimator->Walk();
        }
        break;
    case EnemyState::Attacking:
        AttackCurrentTarget();
        if (enemyAnimator) enemyAnimator->Salsa();
        break;
    case EnemyState::Dead:
        if (enemyAnimator) enemyAnimator->Die();
        break;
    }
}

void Enemy::MoveTowardsTarget()
{
    engine::Transform* target = currentTarget.get();
    if (!target) {
        state = EnemyState::Idle;
        return;
    }
    glm::vec3 dir = NormalizedOrZero(UnitPositions::Of(*target) - position_);
    glm::vec3 velocity = rig ? rig->velocity() : glm::vec3(0.0f);
    // Closes 30 percent of the gap to the wanted velocity per update, which smooths turns: from
    // rest at moveSpeed 4 the speed goes 1.2, 2.04, 2.63 if nothing else touches the body.
    velocity += (dir * moveSpeed - velocity) * kVelocityBlend;
    if (rig) rig->SetVelocity(velocity);
    glm::vec3 heading = NormalizedOrZero(velocity);
    if (renderer && heading != glm::vec3(0.0f)) renderer->SetRotation(LookRotation(heading));
    CheckIfCanAttack();
}

void Enemy::MoveTowardsTargetBoss()
{
    // The boss stands its ground.
    if (!currentTarget) {
        state = EnemyState::Idle;
        return;
    }
    CheckIfCanAttack();
}

void Enemy::CheckIfCanAttack()
{
    engine::Transform* target = currentTarget.get();
    if (target && glm::distance(position_, UnitPositions::Of(*target)) < minDistanceToAttack)
        state = EnemyState::Attacking;
}

void Enemy::AttackCurrentTarget()
{
    engine::Transform* target = currentTarget.get();
    if (!target) {
        state = EnemyState::Idle;
        return;
    }
    // Asked for on each attacking update; the attack system's gate decides which requests become a
    // hit.
    if (attackSystem) attackSystem->AttackTarget(target);
    if (health < 0) return;
    if (attackEvent) attackEvent->RaiseEvent();
    if (isBoss && bossAttackEvent) bossAttackEvent->RaiseEvent();
}

void Enemy::TakeDamage()
{
    // An ordinary enemy's splash is detached before Die can destroy the enemy, and the parent test
    // keeps a second wound from releasing it again.
    if (engine::GameObject* splash = splashParticles.get()) {
        splash->SetActive(true);
        if (isBoss) {
            splash->transform().SetLocalScale(glm::vec3(1.0f));
            if (auto* particles = splash->GetComponent<engine::ParticleSystem>()) particles->Play();
        } else if (splash->transform().parent() == &transform()) {
            // It plays on where the enemy was hit, then goes.
            splash->transform().SetParent(nullptr);
            engine::Destroy(splash, kSplashSeconds);
        }
    }
    HitFlash::On(gameObject());
    health -= 1;
    const int h = health;
    // A boss with health 3 starts the fight on the first wound (2 left), does nothing more on the
    // second (1 left) and dies on the third.
    if (isBoss) {
        if (h >= kBossFightHealth) {
            if (LevelManager* manager = LevelManager::Instance.get()) manager->isBossAttack = true;
        } else if (h <= 0) {
            Die();
        }
    } else if (h <= 0) {
        Die();
    }
}

void Enemy::Die()
{
    // A second lethal wound in the same frame (a strike and a trap) changes nothing.
    if (state == EnemyState::Dead) return;
    // Set before the event, so a listener that wounds this enemy again finds it dead and no second
    // event is raised.
    state = EnemyState::Dead;
    if (enemyDiedEvent) enemyDiedEvent->RaiseEvent();
    if (isBoss)
        StartRoutine(StartBossDie());
    else
        engine::Destroy(&gameObject());
}

engine::Routine Enemy::StartBossDie()
{
    // The removal is booked first and the routine runs inside that window: event at 0.5 s, end of
    // the fight at 1.1 s, removal at 1.2 s. Keep the two waits together below kBossRemoveAfter.
    engine::Destroy(&gameObject(), kBossRemoveAfter);
    isBossDie = true;
    co_await engine::Wait(kBossEventAfter);
    if (bossEvent) bossEvent->RaiseEvent();
    co_await engine::Wait(kBossFightEndsAfter);
    // The fight ends just before the boss object goes, so the crowd stops converging on it.
    if (LevelManager* manager = LevelManager::Instance.get()) manager->isBossAttack = false;
}

void Enemy::DieSilent() { engine::Destroy(&gameObject()); }

void Enemy::TargetDetectedCallback(engine::Transform* target)
{
    state = EnemyState::Running;
    currentTarget = target;
}

void Enemy::UpdateProgressBar(float value)
{
    if (engine::Slider* bar = progressBar.get()) bar->SetValue(value);
}
