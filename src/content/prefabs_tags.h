#pragma once
// Which tags a level layout may give its objects. The tags themselves, the stair steps and the unit
// layers belong to the crowd (ContactTags, StairSteps, CrowdLayers); a layout may use "Untagged",
// the deadly tags, "StopHuman", the stair step tags and "Bonus_Final". The needle's zones and the
// shop backdrop belong to the interface, not to a course.
#include <string>
#include <string_view>
#include <vector>

class PrefabTags
{
public:
    static bool IsLayoutTag(std::string_view tag);
    // The layout tag that differs from `tag` only in letter case, or empty; for "did you mean".
    static std::string CaseInsensitiveMatch(std::string_view tag);
    static const std::vector<std::string_view>& LayoutTags();
};
