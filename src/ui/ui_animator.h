#pragma once
// Stages the level-complete screen: the reward box first, then (after an interstitial from the third
// level on, when one is loaded) the title with the firework, then the multiplier bar with the double
// and next buttons, and last the next button's caption, after which the next button works. The
// wait before the plain button gives the double-reward offer its moment.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Brackwater {

class UIAnimator : public engine::ComponentOf<UIAnimator>
{
public:
    engine::Ref<engine::RectTransform> levelCompleteTextContainer; // the title block
    engine::Ref<engine::RectTransform> getMoneyContainer;          // the reward box
    engine::Ref<engine::RectTransform> luckyContainer;             // the multiplier bar and needle
    engine::Ref<engine::RectTransform> doubleButton;
    engine::Ref<engine::RectTransform> nextButton; // carries the plain next button
    engine::Ref<engine::Text> nextTxt;             // the next button's caption

    static constexpr float kRewardBoxDelay = 0.3f;
    static constexpr float kAdvertDelay = 0.5f;
    static constexpr float kButtonsDelay = 0.5f;
    static constexpr float kCaptionDelay = 1.0f;
    static constexpr float kCaptionFadeSeconds = 1.0f;

    void Start() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    void StartLevelCompleteAnimation(int starsCount);
    // The part after the interstitial (if any).
    void StartCompleteAdRoutine();

private:
    engine::Routine LevelCompleteAnimationRoutine();
    engine::Routine CompleteAdRoutine();
    void SetNextButtonClickable(bool clickable);

    engine::Subscription levelCompleteSubscription_;
};

} // namespace Brackwater
