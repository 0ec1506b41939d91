#pragma once
// The finish pieces: the ten-step stairs with "Bonus_Final" on top, and the tower.
//
// The stairs stand on the floor (their origin at the front edge of step 1, at floor height, which is
// "Soldiers Parent"'s height minus half a unit). Step 1's tread is the floor; step k + 1's tread lies
// at the height a soldier is lifted to when step k is full, so a lifted soldier lands on it.
#include <array>

class Prefabs;

class PrefabsFinish
{
public:
    static constexpr int kSteps = 10;
    static constexpr float kTriggerHeight = 2.0f; // above each tread
    static constexpr float kBlockBelow = 0.2f;    // each block reaches this far below the floor

    // Tread height of step 1 .. 10 above the stairs' origin, then the top platform's.
    static std::array<float, kSteps + 1> TreadHeights();

    static void Register(Prefabs& prefabs);
};
