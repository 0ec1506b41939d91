#pragma once
// Turns the button on its object into one that offers a reward for watching a video: a click asks
// the advert manager for a rewarded video, and the reward runs only when it was watched to the end.
#include "engine/core/component.h"
#include "engine/events/engine_event.h"
#include "engine/ui/button.h"

class RewardVideoButton : public engine::ComponentOf<RewardVideoButton>
{
public:
    engine::Ref<engine::Button> button; // found on the same object at creation
    engine::EngineEvent<> rewardVideoWatchedEvent;

    void Awake() override;
    void OnRewardButtonClicked();
    void VisitRefs(engine::RefVisitor& v) override
    {
        v(button);
        v(rewardVideoWatchedEvent);
    }
};
