#pragma once
// The ten finish stair steps: which trigger starts each, the height a soldier is lifted to when the
// step is full (local Y under "Soldiers Parent"), the score index a soldier settling on it reports
// and the level manager's one-shot haptic flag of its first lift.
#include "crowd/contact_tags.h"
#include "flow/level_manager.h"

#include <array>
#include <string_view>

struct StairStep
{
    int step;             // 1..10
    std::string_view tag; // trigger tag
    float lift;           // local Y of a soldier lifted off this step
    int scoreIndex;       // reported by a soldier settling on this step
    bool LevelManager::*hapticFlag;
};

class StairSteps
{
public:
    static constexpr int kCount = 10;
    static constexpr int kTopScoreIndex = 9; // reported by a soldier lifted off the top step
    static constexpr std::array<StairStep, kCount> kSteps = {{
        {1, ContactTags::kStairSteps[0], 2.61f, 0, &LevelManager::vibration_1},
        {2, ContactTags::kStairSteps[1], 5.55f, 0, &LevelManager::vibration_2},
        {3, ContactTags::kStairSteps[2], 8.613f, 1, &LevelManager::vibration_3},
        {4, ContactTags::kStairSteps[3], 11.59f, 2, &LevelManager::vibration_4},
        {5, ContactTags::kStairSteps[4], 14.62f, 3, &LevelManager::vibration_5},
        {6, ContactTags::kStairSteps[5], 17.6f, 4, &LevelManager::vibration_6},
        {7, ContactTags::kStairSteps[6], 20.616f, 5, &LevelManager::vibration_7},
        {8, ContactTags::kStairSteps[7], 23.6f, 6, &LevelManager::vibration_8},
        {9, ContactTags::kStairSteps[8], 26.596f, 7, &LevelManager::vibration_9},
        {10, ContactTags::kStairSteps[9], 29.51f, 8, &LevelManager::vibration_10},
    }};

    // Null outside 1..10.
    static const StairStep* Find(int step)
    {
        return step >= 1 && step <= kCount ? &kSteps[static_cast<size_t>(step - 1)] : nullptr;
    }
};
