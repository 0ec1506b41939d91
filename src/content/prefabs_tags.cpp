/*
 * Gathers the tags a layout may use into one list, which both the exact check and the
 * case-insensitive suggestion search.
 */
#include "content/prefabs_tags.h"

#include "crowd/contact_tags.h"

#include <algorithm>
#include <cctype>

namespace {

// The size test comes first because std::equal reads as many characters from b as a holds. The
// casts matter because tolower is undefined for negative char values.
bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

const std::vector<std::string_view>& PrefabTags::LayoutTags()
{
    // Built on the first call and then reused, so the returned reference stays valid.
    static const std::vector<std::string_view> tags = [] {
        std::vector<std::string_view> all{ContactTags::kUntagged, ContactTags::kStopHuman};
        all.insert(all.end(), ContactTags::kDeadly.begin(), ContactTags::kDeadly.end());
        all.insert(all.end(), ContactTags::kStairSteps.begin(), ContactTags::kStairSteps.end());
        all.push_back(ContactTags::kBonusFinal);
        return all;
    }();
    return tags;
}

bool PrefabTags::IsLayoutTag(std::string_view tag)
{
    const auto& tags = LayoutTags();
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::string PrefabTags::CaseInsensitiveMatch(std::string_view tag)
{
    // An exact match is returned as well.
    for (std::string_view known : LayoutTags())
        if (EqualIgnoringCase(known, tag)) return std::string(known);
    return {};
}
