/*
 * Switches panels by writing three fields of their canvas groups and leaves their objects' active
 * state alone.
 */
#include "ui/utils.h"

namespace Brackwater {

void Utils::EnableCG(engine::CanvasGroup& cg)
{
    cg.alpha = 1.0f;
    cg.interactable = true;
    cg.blocksRaycasts = true;
}

void Utils::DisableCG(engine::CanvasGroup& cg)
{
    cg.alpha = 0.0f;
    cg.interactable = false;
    cg.blocksRaycasts = false;
}

void Utils::HideAllCGs(std::span<const engine::Ref<engine::CanvasGroup>> cgs,
                       const engine::CanvasGroup* toShow)
{
    for (const auto& cg : cgs) {
        if (!cg) continue;
        // Compared by address: a `toShow` missing from the list is not shown, though the rest are
        // hidden.
        if (cg.get() == toShow)
            EnableCG(*cg);
        else
            DisableCG(*cg);
    }
}

} // namespace Brackwater
