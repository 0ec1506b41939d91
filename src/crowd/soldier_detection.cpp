/*
 * Sorts a soldier's trigger contacts in a fixed order (gate, deadly tag, recruit, stair step,
 * final bonus), and the first match ends the handling. Gates go through TouchGate, which uses
 * touchedAmountEffectors to count the soldier once per gate. Both enemy searches share Nearest and
 * differ only in radius, so each overwrites the candidate count of the one before.
 */
#include "crowd/soldier_detection.h"

#include "crowd/amount_effector.h"
#include "crowd/contact_tags.h"
#include "crowd/prop_mover.h"
#include "crowd/soldier.h"
#include "crowd/target_search.h"
#include "crowd/unit_positions.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "flow/level_manager.h"

#include <algorithm>

void SoldierDetection::Awake() { soldier = GetComponent<Soldier>(); }

void SoldierDetection::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(soldier);
    visitor(touchedAmountEffectors);
}

void SoldierDetection::OnTriggerEnter(engine::Collider& other)
{
    // Once the stairs are finished nothing can kill, multiply or count a soldier any more.
    LevelManager* manager = LevelManager::Instance.get();
    if (manager && manager->CurrentState() == LevelManager::State::Over) return;
    Soldier* self = soldier.get();
    if (!self) return;
    engine::GameObject& object = other.gameObject();

    if (auto* gate = object.GetComponent<AmountEffector>()) {
        TouchGate(*gate);
        // Every touch slows a moving gate, also by soldiers it already counted.
        if (auto* mover = object.GetComponent<PropMover>()) mover->speed = kTouchedMoverSpeed;
        return;
    }
    const std::string& tag = object.tag;
    if (ContactTags::IsDeadly(tag)) {
        self->Die();
        return;
    }
    if (tag == ContactTags::kStopHuman) {
        // The tag sits on the recruit, so the other object starts to run, not this soldier.
        if (auto* recruit = object.GetComponent<Soldier>()) recruit->RunHuman();
        return;
    }
    // Zero means the tag names no stair step, and the contact falls through to the bonus check.
    if (int step = ContactTags::StairStep(tag)) {
        self->EnterStairStep(step);
        return;
    }
    if (tag == ContactTags::kBonusFinal) self->Bonus_Final();
}

void SoldierDetection::TouchGate(AmountEffector& effector)
{
    if (HasTouched(effector)) return;
    // Recorded before the gate's callback runs, so a repeated contact with this gate returns at
    // the check above.
    AddEffectorToTouchedEffectors(effector);
    bool isMultiplier = false;
    // The callback also sets isMultiplier. Only a multiplier gate uses the amount here; at any
    // other gate this soldier dies.
    int amount = effector.EffectorTouchedCallback(isMultiplier);
    Soldier* self = soldier.get();
    if (!self) return;
    if (isMultiplier)
        self->CreateDoubles(effector, amount);
    else
        self->Die();
}

void SoldierDetection::AddEffectorToTouchedEffectors(AmountEffector& effector)
{
    // Keeps the list free of duplicates for direct callers too; TouchGate has already checked.
    if (!HasTouched(effector)) touchedAmountEffectors.emplace_back(effector);
}

bool SoldierDetection::HasTouched(const AmountEffector& effector) const
{
    const engine::Handle handle = effector.handle();
    return std::any_of(touchedAmountEffectors.begin(), touchedAmountEffectors.end(),
                       [handle](const engine::Ref<AmountEffector>& r) { return r.handle() == handle; });
}

engine::Transform* SoldierDetection::GetTarget() { return Nearest(detectionRadius); }

engine::Transform* SoldierDetection::GetAttackTarget() { return Nearest(kAttackRadius); }

engine::Transform* SoldierDetection::Nearest(float radius)
{
    return TargetSearch::Nearest(UnitPositions::Of(transform()), radius, enemiesMask, lastCandidates_);
}
