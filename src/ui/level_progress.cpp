/*
 * Takes the largest z among the crowd's children, scales it between the first front it measured
 * and the castle, and keeps the best result until Reset.
 */
#include "ui/level_progress.h"

#include <algorithm>

namespace Brackwater {

std::optional<float> LevelProgress::Measure(const engine::Transform* soldiersParent,
                                            const engine::Transform* castle)
{
    if (!soldiersParent || !castle || soldiersParent->childCount() == 0) return std::nullopt;

    float frontZ = soldiersParent->GetChild(0)->position().z;
    for (const engine::Transform* soldier : soldiersParent->children())
        frontZ = std::max(frontZ, soldier->position().z);
    if (!startZ_) startZ_ = frontZ;

    // Starting at z 10 with the castle at 110, a front at 35 gives 25 / 100 = 0.25.
    float span = castle->position().z - *startZ_;
    // A castle at or behind the start line: the crowd is already there.
    float value = span > 0.0f ? (frontZ - *startZ_) / span : 1.0f;
    best_ = std::max(best_, std::clamp(value, 0.0f, 1.0f));
    return best_;
}

void LevelProgress::Reset()
{
    startZ_.reset();
    best_ = 0.0f;
}

} // namespace Brackwater
