#pragma once
// How a coin of a burst was asked to move. Carried through the coin's start call for the layout's
// sake; every kind moves the same way.
#include <cstdint>

enum class CoinItemEffectType : int32_t
{
    Explostion_First = 0,
    JumpAway_First = 1,
    FlyAway = 2,
};
