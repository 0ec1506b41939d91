/*
 * Awake subscribes to the clicks of the button beside it, and a click hands
 * rewardVideoWatchedEvent to the live AdManager as its pending callback. A missing button or
 * manager is logged and nothing else happens.
 */
#include "ads/reward_video_button.h"

#include "ads/ad_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

void RewardVideoButton::Awake()
{
    button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning(engine::LogChannel::Ads,
                             "reward button '" + gameObject().name + "' has no button component");
        return;
    }
    button->onClick.AddListener<RewardVideoButton>(*this,
                                                   [](RewardVideoButton& b) { b.OnRewardButtonClicked(); });
}

void RewardVideoButton::OnRewardButtonClicked()
{
    // Looked up on each click, since the manager may have gone since Awake.
    AdManager* manager = AdManager::instance.get();
    if (!manager) {
        engine::Log::Warning(engine::LogChannel::Ads,
                             "reward button '" + gameObject().name + "' pressed with no advert manager");
        return;
    }
    manager->ShowRewardedVideo(rewardVideoWatchedEvent);
}
