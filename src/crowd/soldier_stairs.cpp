// The finish stairs part of Soldier: counting arrivals per step, settling on a step with room,
// lifting off a full one, and the victory routine that ends the level.
#include "crowd/soldier.h"

#include "crowd/soldier_animator.h"
#include "crowd/stair_steps.h"
#include "engine/automation/trace.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "flow/level_manager.h"
#include "progress/player_prefs_manager.h"
#include "ui/ui_manager.h"

#include <algorithm>

using Brackwater::PlayerPrefsManager;

float Soldier::StepCapacity(int step) const
{
    switch (step) {
    case 1:
        return limitBounsCnt_01;
    case 2:
        return limitBounsCnt_02;
    case 3:
        return limitBounsCnt_03;
    case 4:
        return limitBounsCnt_04;
    case 5:
        return limitBounsCnt_05;
    case 6:
        return limitBounsCnt_06;
    case 7:
        return limitBounsCnt_07;
    case 8:
        return limitBounsCnt_08;
    case 9:
        return limitBounsCnt_09;
    case 10:
        return limitBounsCnt_10;
    default:
        return 0.0f;
    }
}

void Soldier::EnterStairStep(int step)
{
    const StairStep* stair = StairSteps::Find(step);
    if (!stair) return;
    LevelManager* manager = LevelManager::Instance.get();
    if (manager) manager->finishSoldierpos = transform().position();

    const int count = PlayerPrefsManager::GetStairCount(step) + 1;
    PlayerPrefsManager::SetStairCount(step, count);
    if (engine::Trace::enabled()) engine::Trace::Emit("stair", {{"step", step}, {"count", count}});
    // Raised after the count is stored, so a response sees this soldier counted.
    if (stairStepEvent) stairStepEvent->RaiseEvent();

    engine::Ref<Soldier> self(this);
    if (static_cast<float>(count) <= StepCapacity(step)) {
        // Room on this step: move onto its centre line and turn to the camera.
        const auto slot =
            static_cast<size_t>(std::clamp(count - 1, 0, static_cast<int>(moveSoldierX.size()) - 1));
        engine::TweenLocalX(transform(), moveSoldierX[slot], SettlingSeconds(step)).OnComplete([self, stair] {
            if (!self) return;
            self->SetLastMotion();
            self->SetLevelScore(stair->scoreIndex);
            LevelManager* m = LevelManager::Instance.get();
            if (m && m->isLastStair()) self->Bonus_Final();
        });
        return;
    }
    // Full: lift to the next step's height and run on.
    engine::TweenLocalY(transform(), stair->lift, upSpeed)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, stair] {
            if (!self) return;
            if (stair->step == StairSteps::kCount) self->SetLevelScore(StairSteps::kTopScoreIndex);
            self->checkSoldierFinish(self->transform().position());
            LevelManager* m = LevelManager::Instance.get();
            // The first lift off each step gives one pulse.
            if (m && !(m->*(stair->hapticFlag))) {
                m->*(stair->hapticFlag) = true;
                self->PlayVibration();
            }
        });
}

void Soldier::LiftIfStepFull(int step)
{
    const StairStep* stair = StairSteps::Find(step);
    if (!stair) return;
    if (StepCapacity(step) < static_cast<float>(PlayerPrefsManager::GetStairCount(step)))
        engine::TweenLocalY(transform(), stair->lift, upSpeed).SetEase(engine::Ease::Linear);
}

void Soldier::SetLastMotion()
{
    transform().SetLocalEulerAngles(kFacingCamera);
    if (soldierAnimator) soldierAnimator->Salsa();
    if (engine::Rigidbody* body = rig.get()) {
        // Settled soldiers are hard to push off their step.
        body->drag = kSettledDrag;
        body->mass = kSettledMass;
    }
}

void Soldier::SetLevelScore(int levelIdx)
{
    // The index only rises within a level: the settlers of a step finish their 0.5 s move after the
    // soldiers lifted past them have reached higher, so a late settler must not take the reward down.
    if (LevelManager* manager = LevelManager::Instance.get())
        manager->getStairScore = std::max(manager->getStairScore, levelIdx);
    // Also after the level-complete screen has opened: the reward shown and paid follows the index.
    if (Brackwater::UIManager* ui = Brackwater::UIManager::instance.get()) ui->SetLevelComplateScore();
}

void Soldier::checkSoldierFinish(glm::vec3 /*pos*/)
{
    LevelManager* manager = LevelManager::Instance.get();
    if (manager && manager->isLastStair()) Bonus_Final();
}

void Soldier::Bonus_Final()
{
    LevelManager* manager = LevelManager::Instance.get();
    if (!manager) return;
    // From now on no contact counts: nothing on the stairs changes the result.
    manager->SetStategOver();
    StartRoutine(BonusFinal());
    if (!manager->isLastStair()) manager->CameraAdjustStair();
}

engine::Routine Soldier::BonusFinal()
{
    soldierState = SoldierState::Bonus;
    transform().SetLocalEulerAngles(kFacingCamera);
    if (soldierAnimator) soldierAnimator->Victory();
    co_await engine::Wait(kVictoryWait);
    if (engine::Rigidbody* body = rig.get()) body->drag = kSettledDrag;
    LevelManager* manager = LevelManager::Instance.get();
    if (!manager) co_return;
    manager->StartConfetti(transform().position(), manager->getCameraPos());
    if (!manager->vibration_11) {
        manager->vibration_11 = true;
        PlayVibration();
    }
}
