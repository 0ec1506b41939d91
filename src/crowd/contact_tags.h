#pragma once
// The labels of colliders that soldiers, enemies and the level-complete needle react to. Comparisons
// are exact and case-sensitive.
#include <array>
#include <string_view>

class ContactTags
{
public:
    // Water, the traps and the arrows they shoot: a soldier dies, an enemy loses one health.
    static constexpr std::array<std::string_view, 15> kDeadly = {"Water",
                                                                 "jjibu",
                                                                 "jjibu_fire",
                                                                 "doldolri",
                                                                 "SpinningSaws",
                                                                 "SpringTrap",
                                                                 "ObstacleSaw",
                                                                 "MovingGrinder",
                                                                 "SpikeyHorizontalTrap",
                                                                 "SwingMace",
                                                                 "SwingingHammers",
                                                                 "SpinningSticksVertical",
                                                                 "SpikeyOverheadTrap2",
                                                                 "PatrolSaw",
                                                                 "Arrow"};
    static constexpr std::string_view kArrow = "Arrow";
    // A standing recruit, and what it becomes once it joined.
    static constexpr std::string_view kStopHuman = "StopHuman";
    static constexpr std::string_view kUntagged = "Untagged";
    // Triggers of stair steps 1..10, in step order.
    static constexpr std::array<std::string_view, 10> kStairSteps = {
        "Bonus",   "Bonus_2", "Bonus_3", "Bonus_4", "Bonus_5",
        "Bonus_6", "Bonus_7", "Bonus_8", "Bonus_9", "Bonus_10"};
    static constexpr std::string_view kBonusFinal = "Bonus_Final";
    // Zones of the level-complete multiplier bar and the shop backdrop; the needle and the shop read them.
    static constexpr std::array<std::string_view, 7> kNeedleZones = {
        "get_2x", "get_3x", "get_4x", "get_5x", "get_2x_r", "get_3x_r", "get_4x_r"};
    static constexpr std::string_view kShopBackdrop = "shopPartiBg";

    static bool IsDeadly(std::string_view tag);
    // 1..10 for the trigger of a stair step, 0 for anything else.
    static int StairStep(std::string_view tag);
};
