/*
 * Moves the tab to sibling index tabCount; null is ignored.
 */
#include "audio/tab_controller.h"

void TabController::SetTabFront(engine::GameObject* tabObject)
{
    if (tabObject) tabObject->transform().SetSiblingIndex(tabCount);
}
