#pragma once
// Showing and hiding screen panels through their canvas groups.
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"

#include <span>

namespace Brackwater {

class Utils
{
public:
    // Opaque, takes input, blocks touches.
    static void EnableCG(engine::CanvasGroup& cg);
    // Transparent, no input, lets touches through.
    static void DisableCG(engine::CanvasGroup& cg);
    // Shows `toShow` and hides every other group of `cgs`; with no `toShow` all are hidden. Missing
    // groups are skipped.
    static void HideAllCGs(std::span<const engine::Ref<engine::CanvasGroup>> cgs,
                           const engine::CanvasGroup* toShow = nullptr);
};

} // namespace Brackwater
