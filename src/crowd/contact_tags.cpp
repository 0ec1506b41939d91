/*
 * Matches tags by linear scan; a stair tag's index plus one is its step, so "Bonus_3" at index 2
 * gives 3 and reordering the array renumbers the stairs.
 */
#include "crowd/contact_tags.h"

bool ContactTags::IsDeadly(std::string_view tag)
{
    for (std::string_view deadly : kDeadly)
        if (tag == deadly) return true;
    return false;
}

int ContactTags::StairStep(std::string_view tag)
{
    for (size_t i = 0; i < kStairSteps.size(); ++i)
        if (tag == kStairSteps[i]) return static_cast<int>(i) + 1;
    return 0;
}
