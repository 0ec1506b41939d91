#pragma once
// One of the layout's defenders, a direct child of an enemy group. It waits until a soldier comes
// near, runs at it and strikes it. The group child named "Boss" is the level's boss: it never moves,
// strikes any soldier within 10 units, and once a wound leaves it with 2 or more health the whole
// crowd converges on it until it dies. The enemy object carries EnemyDetection, EnemyAnimator,
// EnemyAttackSystem, a rigid body with its colliders and a splash effect child; the boss also a
// health bar.
#include "enemies/enemy_state.h"
#include "enemies/game_event.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Rigidbody;
class Slider;
} // namespace engine

class EnemyAnimator;
class EnemyAttackSystem;
class EnemyDetection;
class LevelManager;

class Enemy : public engine::ComponentOf<Enemy>
{
public:
    static constexpr float kBehindCameraLimit = 10.0f;
    static constexpr float kVelocityBlend = 0.3f;
    static constexpr float kBossReach = 10.0f;      // the boss's minDistanceToAttack
    static constexpr float kBossAttackSpeed = 0.3f; // seconds between two boss strikes
    static constexpr int kBossFightHealth = 2;      // a wound leaving at least this starts the fight
    static constexpr float kBossModelY = -0.56f;
    static constexpr float kBossModelScale = 10.0f;
    static constexpr float kBossSplashScale = 0.4f;
    static constexpr glm::vec3 kModelOffset{0.0f, -0.5f, 0.0f};
    static constexpr float kModelScale = 3.0f;
    static constexpr glm::vec3 kModelRotation{0.0f, 180.0f, 0.0f}; // local Euler angles, degrees
    static constexpr float kSplashSeconds = 2.0f;   // a released splash is removed after playing
    static constexpr float kBossRemoveAfter = 1.2f; // seconds from the boss's death to its removal
    static constexpr float kBossEventAfter = 0.5f;
    static constexpr float kBossFightEndsAfter = 0.6f; // after the boss event

    EnemyState state = EnemyState::Idle;
    bool isBig = false; // kept for the layout; nothing reads it
    bool isBoss = false;
    bool isBossDie = false;
    int health = 1;
    engine::Ref<engine::Transform> renderer; // the visible model, replaced by the character clone
    engine::Ref<engine::Rigidbody> rig;
    engine::Ref<EnemyAttackSystem> attackSystem;
    engine::Ref<EnemyDetection> enemyDetection;
    engine::Ref<EnemyAnimator> enemyAnimator;
    float moveSpeed = 4.0f;           // world units per second
    float minDistanceToAttack = 1.5f; // the boss uses kBossReach
    engine::Ref<engine::Transform> currentTarget;
    engine::Ref<engine::GameObject> splashParticles;
    GameEventPtr attackEvent;
    GameEventPtr enemyDiedEvent;
    GameEventPtr bossEvent;
    GameEventPtr bossAttackEvent;
    engine::Ref<engine::Transform> defaultRagdoll;
    engine::Ref<engine::Slider> progressBar; // the boss's health bar
    int initHealth = 0;                      // kept for the layout; nothing reads it

    void Start() override;
    void Update() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    void TakeDamage();
    void DieSilent();
    void SetEnemyCharacter();
    void TargetDetectedCallback(engine::Transform* target);
    void UpdateProgressBar(float value);

private:
    void ManageEnemyState(LevelManager* manager);
    void MoveTowardsTarget();
    void MoveTowardsTargetBoss();
    void CheckIfCanAttack();
    void AttackCurrentTarget();
    void Die();
    engine::Routine StartBossDie();

    glm::vec3 position_{0.0f}; // this frame's world position
};
