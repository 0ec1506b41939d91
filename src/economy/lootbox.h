#pragma once
// A chest of the key room: where its reward is shown once it is opened.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Lootwick {

class Lootbox : public engine::ComponentOf<Lootbox>
{
public:
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Image> background;

    void VisitRefs(engine::RefVisitor& visitor) override
    {
        visitor(rewardImage);
        visitor(rewardText);
        visitor(background);
    }
};

} // namespace Lootwick
