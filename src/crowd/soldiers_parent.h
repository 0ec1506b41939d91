#pragma once
// The crowd container "Soldiers Parent": its children are exactly the soldiers that count. This
// component on it ends the level as lost when the crowd is empty during play, until the level's
// enemies are beaten. It also writes the crowd's line to the trace once per second of game time, and
// after every physics step keeps its soldiers out of the uncarved sand (SandGuard).
#include "crowd/sand_guard.h"
#include "engine/core/component.h"
#include "engine/events/event.h"
#include "engine/routine/routine.h"

class SoldiersParent : public engine::ComponentOf<SoldiersParent>
{
public:
    static constexpr double kTraceSeconds = 1.0;

    bool canCheckForGameover = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void StopCheckingForGameover() { canCheckForGameover = false; }
    void CheckForGameover();
    // The `crowd` trace line: soldiers, enemies, the front soldier's z, the camera state and the
    // boss's health.
    void TraceCrowd() const;

private:
    engine::Routine KeepOutOfSand();

    engine::Subscription levelComplete_;
    engine::RoutineId sandRoutine_ = 0;
    SandGuard sandGuard_;
    double nextTraceAt_ = 0.0;
};
