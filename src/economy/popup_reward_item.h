#pragma once
// One row of the key room's end-of-round popup: a reward's icon and its coin count.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Lootwick {

class PopupRewardItem : public engine::ComponentOf<PopupRewardItem>
{
public:
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Text> rewardAmount;

    void VisitRefs(engine::RefVisitor& visitor) override
    {
        visitor(rewardIcon);
        visitor(rewardAmount);
    }
};

} // namespace Lootwick
