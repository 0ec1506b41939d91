#pragma once
// The one component of the game scene that owns the level sequence. At creation it reads the saved
// level index; on its first frame it clones that level's layout, has the sand built and announces the
// new level. It also holds the scene-wide references others reach through Instance (camera, soldier
// template, appearance lists, effect templates, the stair rewards), runs the two paid boosts, the
// finish confetti and firework, the camera hand-offs, the haptic wrappers every part uses, and the
// start-up check of the app services.
//
// The scene reloads for every level attempt, so one manager lives exactly as long as one attempt.
#include "enemies/game_event.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/events/engine_event.h"
#include "engine/events/event.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/services/app_services.h"
#include "engine/services/haptic_service.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

class CameraHandoff;
class Level;
class TerrainGenerator;

class LevelManager : public engine::ComponentOf<LevelManager>
{
public:
    enum class State : int32_t
    {
        None = 0,
        Playing = 1,
        // The crowd reached the final stair step; soldiers ignore their contacts from now on.
        Over = 2,
    };

    static inline engine::Ref<LevelManager> Instance;
    // Raised once per spawned level, after its terrain is built.
    static inline engine::Event<> onLevelInstantiated;

    engine::Ref<TerrainGenerator> terrainGenerator;
    std::vector<engine::Ref<Level>> levelLayouts; // layout templates in play order
    // The layout of a level past the last of levelLayouts, by its number as the player counts it
    // (level + 1). Left empty, or when it gives no layout, the sequence starts over.
    std::function<engine::Ref<Level>(int levelNumber)> layoutAfterLast;
    int level = 0;          // zero-based, as saved under "LEVEL"
    int enemyCharacter = 0; // index into allEnemyCharacters, from the layout
    std::vector<engine::Ref<engine::GameObject>> allCharacters;
    std::vector<engine::Ref<engine::GameObject>> allEnemyCharacters;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Light> _light;
    engine::Ref<engine::ParticleSystem> confettiParticles; // the firework, cloned per win
    engine::Ref<engine::GameObject> _confettiEff;
    engine::Ref<engine::GameObject> _cloudEff;
    engine::Ref<engine::GameObject> _starEff;
    GameEventPtr FireworkEvent;
    std::vector<int> bonusScore; // coins per stair score index 0..9; left empty, the config's table
    int getStairScore = 0;
    bool isConfetti = false;
    glm::vec3 finishSoldierpos{0.0f};
    bool isStairCamera = false;
    engine::Ref<engine::Transform> bossTrans;
    bool isBossAttack = false;
    engine::Ref<engine::GameObject> _soldier;
    bool isPowerUp = false;
    engine::AppHandle app;
    // One-shot guards of the stair haptics: steps 1..10, then the final step.
    bool vibration_1 = false, vibration_2 = false, vibration_3 = false, vibration_4 = false,
         vibration_5 = false, vibration_6 = false, vibration_7 = false, vibration_8 = false,
         vibration_9 = false, vibration_10 = false, vibration_11 = false;
    glm::vec3 fireworkPos{0.0f};

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    State CurrentState() const { return currentState_; }
    void SetStateNone() { currentState_ = State::None; }
    void SetStatePlayIng() { currentState_ = State::Playing; }
    void SetStategOver() { currentState_ = State::Over; }

    void SpawnLevel();
    void SpawnNextLevel();
    // The place in levelLayouts of the layout `level` plays (0 when there is none): the sequence
    // repeats after the last layout, and a damaged negative index still lands on one.
    int LayoutIndex() const;
    // Leaves `callBackAction` with the advert manager, to run when the interstitial closes.
    void ShowLevelAd(const engine::EngineEvent<>& callBackAction);
    int GetEnemyCharacter() const { return enemyCharacter; }

    void AddSoldiers(int addCnt);
    void PowerSoldiers();

    // `pos`: where the finishing soldier stands; `cameraPos`: where the camera is.
    void StartConfetti(glm::vec3 pos, glm::vec3 cameraPos);
    void LevelSuccess(glm::vec3 pos);
    void StartLevelSuccessConfetti();

    void CameraAdjustStair();
    bool isLastStair() const;
    glm::vec3 getCameraPos() const;
    void setCameraStateBoss();

    // Each is silent while the vibration switch is off.
    void TriggerVibrate();
    void TriggerSelection();
    void TriggerSuccess();
    void TriggerWarning();
    void TriggerFailure();
    void TriggerLightImpact();
    void TriggerMediumImpact();
    void TriggerHeavyImpact();
    void TriggerRigidImpact();
    void TriggerSoftImpact();

    static constexpr float kBoostStepSeconds = 0.05f; // between two soldiers of a boost
    static constexpr float kFireworkDelaySeconds = 0.5f;
    static constexpr float kStarEffectSeconds = 0.3f;
    static constexpr int kPowerUpHealth = 2;

private:
    engine::Routine StartAddSoldiers(int addCnt);
    engine::Routine StartPowerSoldiers();
    engine::Routine LevelSuccessConfetti(glm::vec3 pos);
    void StartDependencyCheck();
    void TriggerHaptic(engine::HapticType type);
    CameraHandoff* cameraHandoff() const;

    State currentState_ = State::None;
    engine::Subscription nextLevelSubscription_;
};
