#pragma once
// What a soldier is doing; its state machine dispatches on it once per frame.
#include <cstdint>

enum class SoldierState : int32_t
{
    Idle = 0,      // before the first frame
    Running = 1,   // walking forward or running at an enemy
    Attacking = 2, // striking the current target
    Dead = 3,      // plays the dying animation (a soldier that dies is removed at once instead)
    Complete = 4,  // level finished: running straight ahead to the stairs
    Stop = 5,      // a standing recruit waiting to be touched
    Bonus = 6,     // finished on the stairs
    MoveBoss = 7,  // boss fight: running at and striking the boss
};

const char* ToString(SoldierState state);
