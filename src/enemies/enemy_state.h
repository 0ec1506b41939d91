#pragma once
// What an enemy is doing; its state machine dispatches on it once per frame.
#include <cstdint>

enum class EnemyState : int32_t
{
    Idle = 0,
    Running = 1,
    Attacking = 2,
    Dead = 3,
};

const char* ToString(EnemyState state);
