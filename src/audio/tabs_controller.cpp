/*
 * A null tab is ignored; others move to sibling index tabCount.
 */
#include "audio/tabs_controller.h"

void TabsController::SetTabFront(engine::GameObject* tabObject)
{
    if (tabObject) tabObject->transform().SetSiblingIndex(tabCount);
}
