#pragma once
// A tab strip helper: brings the given tab to a fixed place among its siblings, which sets its
// drawing order (later siblings draw on top).
#include "engine/core/component.h"
#include "engine/core/game_object.h"

#include <cstdint>

class TabsController : public engine::ComponentOf<TabsController>
{
public:
    int32_t tabCount = 0; // the sibling index a tab is moved to

    void SetTabFront(engine::GameObject* tabObject);
};
