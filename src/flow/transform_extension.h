#pragma once
// Helpers on transforms shared by the level manager and the terrain generator.
#include "engine/core/transform.h"

namespace Brackwater {

class TransformExtension
{
public:
    // Detaches every child of `parent` and destroys it, until none is left. The children are gone from
    // the hierarchy at once; the objects themselves go at the end of the frame.
    static void Clear(engine::Transform& parent);
};

} // namespace Brackwater
