/*
 * Turns the saved level index into a playable level and runs the effects around it. Awake loads
 * the index and hooks the next-level button, Start spawns, and SpawnNextLevel saves a new index
 * and takes the same spawn path. The boosts and the firework are routines that resume in later
 * frames, so they test their references after waiting. The finish passes through StartConfetti and
 * LevelSuccess, which stores the fireworkPos that StartLevelSuccessConfetti reads later.
 */
#include "flow/level_manager.h"

#include "ads/ad_manager.h"
#include "audio/vibration_button.h"
#include "engine/automation/trace.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/services/services.h"
#include "flow/camera_handoff.h"
#include "flow/game_config.h"
#include "flow/level.h"
#include "flow/power_up_receiver.h"
#include "flow/transform_extension.h"
#include "progress/player_prefs_manager.h"
#include "terrain/terrain_generator.h"
#include "ui/ui_manager.h"

#include <string>

using Brackwater::PlayerPrefsManager;
using Brackwater::UIManager;

namespace {

constexpr engine::LogChannel kChannel = engine::LogChannel::Flow;
constexpr const char* kSoldiersParent = "Soldiers Parent";
// Where the soldier models keep the weapon that the power-up shows: under the soldier's fifth
// child, along the right arm, the forearm's second child.
constexpr int kModelChildIndex = 4;
constexpr const char* kForearmPath = "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/"
                                     "Bip001 R Clavicle/Bip001 R UpperArm/Bip001 R Forearm";
constexpr int kWeaponChildIndex = 1;
constexpr float kAddedSoldierHalfWidth = 1.4f;
constexpr float kAddedSoldierZ = -9.0f;
constexpr float kConfettiSideX = 3.5f;
constexpr float kConfettiBehind = 2.0f;
constexpr float kFireworkBelow = 13.0f;
constexpr float kFireworkAhead = 14.0f;
constexpr glm::vec3 kBossCameraOffset{0.0f, 19.0f, -13.0f};

// Returns null as soon as a step of the path is absent, and PowerSoldiers then passes that soldier
// over. The counts are tested before GetChild because the index must exist: index 4 needs at least
// five children.
engine::GameObject* FindWeapon(engine::Transform& soldier)
{
    if (soldier.childCount() <= kModelChildIndex) return nullptr;
    engine::Transform* forearm = soldier.GetChild(kModelChildIndex)->Find(kForearmPath);
    if (!forearm || forearm->childCount() <= kWeaponChildIndex) return nullptr;
    return &forearm->GetChild(kWeaponChildIndex)->gameObject();
}

} // namespace

void LevelManager::Awake()
{
    level = PlayerPrefsManager::GetLevel();
    // A scene that sets no reward table pays the stair rewards of the game's data files.
    if (bonusScore.empty()) {
        const auto& rewards = GameConfig::Shared().bonusScore;
        bonusScore.assign(rewards.begin(), rewards.end());
    }
    // The handler captures this, so the subscription has to end no later than the manager does;
    // its handle is therefore kept as a member.
    nextLevelSubscription_ = UIManager::onNextLevelButtonPressed.Subscribe([this] { SpawnNextLevel(); });
    engine::Services::haptics().Initialize();
    Instance = this;
    StartDependencyCheck();
}

void LevelManager::Start()
{
    // Spawning comes first, so handlers of onLevelInstantiated run before the stair counts and the
    // haptic guards are reset.
    SpawnLevel();
    // A new attempt counts its stair arrivals from zero, even if the last one was abandoned midway.
    for (int step = 1; step <= PlayerPrefsManager::kStairSteps; ++step)
        PlayerPrefsManager::SetStairCount(step, 0);
    vibration_1 = vibration_2 = vibration_3 = vibration_4 = vibration_5 = vibration_6 = false;
    vibration_7 = vibration_8 = vibration_9 = vibration_10 = vibration_11 = false;
}

void LevelManager::OnDisable() { engine::Services::haptics().Release(); }

// Lists every non-static Ref member of the class, so a Ref member added later belongs here too.
void LevelManager::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(terrainGenerator);
    visitor(levelLayouts);
    visitor(allCharacters);
    visitor(allEnemyCharacters);
    visitor(_camera);
    visitor(_light);
    visitor(confettiParticles);
    visitor(_confettiEff);
    visitor(_cloudEff);
    visitor(_starEff);
    visitor(bossTrans);
    visitor(_soldier);
}

void LevelManager::StartDependencyCheck()
{
    // The completion arrives in a later frame, possibly after this manager is gone with a reload.
    engine::Ref<LevelManager> self(this);
    engine::Services::app().CheckAndFixDependenciesAsync([self](const engine::DependencyResult& result) {
        // A failed check is logged and leaves app at its default value, while play goes on.
        if (result.status != engine::DependencyStatus::Available) {
            std::string message = std::string("Could not resolve all app-services dependencies: ") +
                                  engine::ToString(result.status);
            if (!result.message.empty()) message += " (" + result.message + ")";
            engine::Log::Error(kChannel, message);
            return;
        }
        if (self) self->app = result.app;
    });
}

// C++ gives a negative remainder for a negative index, so the count is added and the modulo taken
// again. With 5 layouts, level 7 gives 2 and level -1 gives (-1 + 5) % 5 = 4. An empty list gives
// 0 instead of a division by zero, so callers must still check that a layout exists.
int LevelManager::LayoutIndex() const
{
    const int count = static_cast<int>(levelLayouts.size());
    return count > 0 ? ((level % count) + count) % count : 0;
}

void LevelManager::SpawnLevel()
{
    // The old layout goes before any check, so a spawn that fails below leaves no level under this
    // transform. Those early returns also skip onLevelInstantiated.
    Brackwater::TransformExtension::Clear(transform());
    if (levelLayouts.empty()) {
        engine::Log::Error(kChannel, "LevelManager.levelLayouts is empty: no level to spawn");
        return;
    }
    const int count = static_cast<int>(levelLayouts.size());
    const int index = LayoutIndex();
    Level* layout = nullptr;
    engine::Ref<Level> generated;
    // Only a level past the last template asks for a generated layout. With 20 templates, index 20
    // asks for number 21; if the answer is null, the wrapped template, here index 0, is played.
    if (level >= count && layoutAfterLast) {
        generated = layoutAfterLast(level + 1);
        layout = generated.get();
        if (!layout)
            engine::Log::Warning(kChannel, "no layout for level " + std::to_string(level + 1) + ": layout " +
                                               std::to_string(index) + " is played instead");
    }
    if (!layout) layout = levelLayouts[static_cast<size_t>(index)].get();
    if (!layout) {
        engine::Log::Error(kChannel, "LevelManager.levelLayouts[" + std::to_string(index) + "] is missing");
        return;
    }

    // The clone becomes a child of this manager, which is how the Clear call above finds and
    // removes it at the next spawn. The template itself is not a child and survives.
    engine::GameObject& clone = engine::Instantiate(layout->gameObject(), &transform());
    Level* spawned = clone.GetComponent<Level>();
    // Missing sand is logged but does not stop the spawn: the trace and the event still follow.
    if (!terrainGenerator)
        engine::Log::Error(kChannel, "LevelManager.terrainGenerator is not set: the level has no sand");
    else if (!spawned->levelData)
        engine::Log::Error(kChannel, "level layout " + std::to_string(index) + " has no levelData");
    else
        terrainGenerator->GenerateTerrain(*spawned->levelData);

    // A level past the end that fell back to a template is traced by its layout index, not as
    // generated.
    if (generated && layout == generated.get())
        engine::Trace::Emit("level_spawned", {{"generated", level + 1}, {"level", level}});
    else
        engine::Trace::Emit("level_spawned", {{"layout", index}, {"level", level}});
    if (engine::Log::Enabled(kChannel, engine::LogLevel::Debug))
        engine::Log::Debug(kChannel, "level " + std::to_string(level) + " plays layout " +
                                         std::to_string(index) + " ('" + layout->gameObject().name + "')");
    // Raised before the assignments below, so a handler that reads bossTrans or enemyCharacter
    // from the manager still gets the earlier values.
    onLevelInstantiated.Invoke();

    // Null for a level without a boss; setCameraStateBoss then switches the camera state without
    // moving the camera.
    bossTrans = spawned->CheckBoss();
    isBossAttack = false;
    enemyCharacter = spawned->enemyCharacter;
}

// The index is widened before one is added, so the sum cannot overflow before ClampLevel limits
// it. It is saved before the spawn, so handlers that read the preference during the spawn get the
// new level.
void LevelManager::SpawnNextLevel()
{
    // The last level index repeats rather than wrapping round to a negative one.
    level = PlayerPrefsManager::ClampLevel(static_cast<long long>(level) + 1);
    engine::Prefs::SetInt(PlayerPrefsManager::LEVELKEY, level);
    SpawnLevel();
}

void LevelManager::ShowLevelAd(const engine::EngineEvent<>& callBackAction)
{
    AdManager* ads = AdManager::instance.get();
    if (!ads) {
        // Without an advert manager no interstitial can close, so the waiting screen goes on now.
        engine::Log::Warning(kChannel, "no AdManager in the scene: continuing without an interstitial");
        callBackAction.Invoke();
        return;
    }
    // Stored before the advert is shown, so the callback is in place even if the closing is
    // reported at once.
    ads->rewardVideoWatchedCallback = callBackAction;
    ads->ShowInterstitialAd();
}

void LevelManager::AddSoldiers(int addCnt) { StartRoutine(StartAddSoldiers(addCnt)); }

void LevelManager::PowerSoldiers() { StartRoutine(StartPowerSoldiers()); }

// Adds one soldier per step of 0.05 s, so ten take about half a second. A count of zero or less
// adds none.
engine::Routine LevelManager::StartAddSoldiers(int addCnt)
{
    engine::Ref<engine::GameObject> parent(engine::FindGameObject(kSoldiersParent));
    if (!parent) {
        engine::Log::Warning(kChannel, "no \"Soldiers Parent\" in the scene: no soldiers added");
        co_return;
    }
    if (!_soldier) {
        engine::Log::Error(kChannel, "LevelManager._soldier is not set: no soldiers added");
        co_return;
    }
    for (int i = 0; i < addCnt; ++i) {
        // Frames pass during the wait at the end of the loop, in which the parent or the template
        // may be destroyed, so both are tested again before each clone.
        if (!parent || !_soldier) co_return;
        engine::GameObject& soldier = engine::Instantiate(*_soldier, &parent->transform());
        // Position and scale are local, so they follow the parent: a soldier starts at z -9 from
        // its origin, up to 1.4 to either side.
        float x = engine::Random::Range(-kAddedSoldierHalfWidth, kAddedSoldierHalfWidth);
        soldier.transform().SetLocalPosition({x, 0.0f, kAddedSoldierZ});
        soldier.transform().SetLocalScale(glm::vec3(1.0f));
        co_await engine::Wait(kBoostStepSeconds);
    }
}

engine::Routine LevelManager::StartPowerSoldiers()
{
    engine::Ref<engine::GameObject> parent(engine::FindGameObject(kSoldiersParent));
    if (!parent) {
        engine::Log::Warning(kChannel, "no \"Soldiers Parent\" in the scene: no soldiers powered up");
        co_return;
    }
    // The crowd may grow or shrink while the boost runs: the position is checked against the child
    // count of the moment.
    for (int i = 0; parent && i < parent->transform().childCount(); ++i) {
        // This reference is used only up to the wait below and is fetched again by index on each
        // pass, since the soldier may be gone by then.
        engine::Transform& soldier = *parent->transform().GetChild(i);
        // A soldier without a weapon gets no health, event or star, yet still takes up one step of
        // the wait. One without a receiver still shows its weapon and star.
        if (engine::GameObject* weapon = FindWeapon(soldier)) {
            if (auto* receiver = soldier.gameObject().GetComponent<PowerUpReceiver>()) {
                receiver->RaisePowerUpEvent();
                receiver->SetHealth(kPowerUpHealth);
            }
            weapon->SetActive(true);
            if (_starEff) {
                engine::GameObject& star = engine::Instantiate(*_starEff, &soldier);
                star.transform().SetLocalPosition(glm::vec3(0.0f));
                engine::Destroy(&star, kStarEffectSeconds);
            }
        }
        co_await engine::Wait(kBoostStepSeconds);
    }
}

void LevelManager::StartConfetti(glm::vec3 pos, glm::vec3 cameraPos)
{
    // The camera's stop watch and the final stair step may both report the finish.
    if (isConfetti) return;
    // Nothing in this class clears the flag, so later calls also skip LevelSuccess.
    isConfetti = true;
    if (_confettiEff) {
        glm::quat rotation = _confettiEff->transform().rotation();
        // A finish at z 70 puts the two bursts at z 68, with x -3.5 and 3.5, at the soldier's
        // height.
        float z = pos.z - kConfettiBehind;
        engine::Instantiate(*_confettiEff, glm::vec3(-kConfettiSideX, pos.y, z), rotation);
        engine::Instantiate(*_confettiEff, glm::vec3(kConfettiSideX, pos.y, z), rotation);
    }
    LevelSuccess(cameraPos);
}

void LevelManager::LevelSuccess(glm::vec3 pos)
{
    // Stored before the delegate runs, so a handler that starts the firework straight away gets
    // this position and not an older one.
    fireworkPos = pos;
    UIManager::setLevelCompleteDelegate.Invoke(3);
}

// The position is passed by value, so a change to fireworkPos during the delay does not move this
// firework.
void LevelManager::StartLevelSuccessConfetti() { StartRoutine(LevelSuccessConfetti(fireworkPos)); }

engine::Routine LevelManager::LevelSuccessConfetti(glm::vec3 pos)
{
    co_await engine::Wait(kFireworkDelaySeconds);
    if (confettiParticles) {
        engine::GameObject& firework = engine::Instantiate(confettiParticles->gameObject());
        // Placed relative to the camera but centred on the course: a camera at y 20 and z 60 gives
        // a firework at (0, 7, 74).
        firework.transform().SetPosition({0.0f, pos.y - kFireworkBelow, pos.z + kFireworkAhead});
        if (auto* particles = firework.GetComponent<engine::ParticleSystem>()) particles->Play();
    }
    // The event and the haptic follow even when no firework template is set.
    if (FireworkEvent) FireworkEvent->RaiseEvent();
    TriggerSuccess();
}

// Looks the component up on each call, so a changed _camera counts at once. The result is null
// without a camera or without the component on it, and each caller tests for that.
CameraHandoff* LevelManager::cameraHandoff() const
{
    return _camera ? _camera->gameObject().GetComponent<CameraHandoff>() : nullptr;
}

void LevelManager::CameraAdjustStair()
{
    if (isStairCamera) return;
    // Latched before the lookup, so a call that finds no hand-off component also uses up the one
    // switch.
    isStairCamera = true;
    if (CameraHandoff* camera = cameraHandoff()) camera->SetStairState();
}

bool LevelManager::isLastStair() const
{
    CameraHandoff* camera = cameraHandoff();
    return camera && camera->IsLastStair();
}

// Without a camera this gives the origin, which a caller cannot tell from a camera that stands
// there.
glm::vec3 LevelManager::getCameraPos() const
{
    return _camera ? _camera->transform().position() : glm::vec3(0.0f);
}

void LevelManager::setCameraStateBoss()
{
    CameraHandoff* camera = cameraHandoff();
    if (!camera) return;
    camera->SetBossState();
    // Only the boss's z counts; a boss at z 60.5 puts the camera at (0, 19, 47.5). A hand-off
    // component was found above, so _camera is known to be set here.
    if (bossTrans)
        _camera->transform().SetPosition(glm::vec3(0.0f, 0.0f, bossTrans->position().z) + kBossCameraOffset);
}

// The typed wrappers below all pass through here, so the switch is tested in one place and on each
// call. TriggerVibrate repeats the test because it calls a different service method.
void LevelManager::TriggerHaptic(engine::HapticType type)
{
    if (!Brackwater::VibrationButton::state) return;
    engine::Services::haptics().Haptic(type);
}

void LevelManager::TriggerVibrate()
{
    if (!Brackwater::VibrationButton::state) return;
    engine::Services::haptics().Vibrate();
}

void LevelManager::TriggerSelection() { TriggerHaptic(engine::HapticType::Selection); }
void LevelManager::TriggerSuccess() { TriggerHaptic(engine::HapticType::Success); }
void LevelManager::TriggerWarning() { TriggerHaptic(engine::HapticType::Warning); }
void LevelManager::TriggerFailure() { TriggerHaptic(engine::HapticType::Failure); }
void LevelManager::TriggerLightImpact() { TriggerHaptic(engine::HapticType::LightImpact); }
void LevelManager::TriggerMediumImpact() { TriggerHaptic(engine::HapticType::MediumImpact); }
void LevelManager::TriggerHeavyImpact() { TriggerHaptic(engine::HapticType::HeavyImpact); }
void LevelManager::TriggerRigidImpact() { TriggerHaptic(engine::HapticType::RigidImpact); }
void LevelManager::TriggerSoftImpact() { TriggerHaptic(engine::HapticType::SoftImpact); }
