/*
 * Runs the level-complete entrance as two coroutines with an optional advert between them. The
 * level-complete event starts the first, which hides the staged widgets and brings up the reward
 * box. It then starts the second itself or gives completeAdEvent to the level manager;
 * UIManager::BindRewardEvents ties that event back to StartCompleteAdRoutine.
 */
#include "ui/ui_animator.h"

#include "ads/ad_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_tweens.h"
#include "flow/level_manager.h"
#include "progress/player_prefs_manager.h"
#include "ui/ui_manager.h"

namespace Brackwater {

namespace {

template <class T> void SetShown(const engine::Ref<T>& widget, bool shown)
{
    if (widget) widget->gameObject().SetActive(shown);
}

} // namespace

void UIAnimator::Start()
{
    levelCompleteSubscription_ =
        UIManager::onLevelCompleteSet.Subscribe([this](int stars) { StartLevelCompleteAnimation(stars); });
}

void UIAnimator::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(levelCompleteTextContainer);
    visitor(getMoneyContainer);
    visitor(luckyContainer);
    visitor(doubleButton);
    visitor(nextButton);
    visitor(nextTxt);
}

void UIAnimator::StartLevelCompleteAnimation(int /*starsCount*/)
{
    StartRoutine(LevelCompleteAnimationRoutine());
}

void UIAnimator::StartCompleteAdRoutine() { StartRoutine(CompleteAdRoutine()); }

void UIAnimator::SetNextButtonClickable(bool clickable)
{
    if (!nextButton) return;
    if (auto* button = nextButton->GetComponent<engine::Button>()) button->SetEnabled(clickable);
}

engine::Routine UIAnimator::LevelCompleteAnimationRoutine()
{
    SetShown(levelCompleteTextContainer, false);
    SetShown(getMoneyContainer, false);
    SetShown(luckyContainer, false);
    SetShown(doubleButton, false);
    SetShown(nextButton, false);
    SetShown(nextTxt, false);
    // The button is shown about two seconds (1.0 + 1.0) before it may be clicked, so hiding it is
    // not enough.
    SetNextButtonClickable(false);

    co_await engine::Wait(kRewardBoxDelay);
    SetShown(getMoneyContainer, true);
    co_await engine::Wait(kAdvertDelay);

    AdManager* ads = AdManager::instance.get();
    // The level is a zero-based index, so 2 is the first to pass. If any part of the advert chain
    // is missing, the entrance goes on without it.
    bool advert = PlayerPrefsManager::GetLevel() > 1 && ads && ads->IsLoadedInterstitialAd() &&
                  LevelManager::Instance && UIManager::instance;
    if (advert)
        LevelManager::Instance->ShowLevelAd(UIManager::instance->completeAdEvent); // continues when it closes
    else
        StartCompleteAdRoutine();
}

engine::Routine UIAnimator::CompleteAdRoutine()
{
    if (LevelManager::Instance) LevelManager::Instance->StartLevelSuccessConfetti();
    SetShown(levelCompleteTextContainer, true);

    co_await engine::Wait(kButtonsDelay);
    SetShown(luckyContainer, true);
    SetShown(doubleButton, true);
    SetShown(nextButton, true);
    engine::Ref<engine::Text> caption = nextTxt;
    // The zero-length fade makes the caption transparent before it is activated, so it does not
    // flash at full opacity.
    if (caption) engine::TweenFade(*caption, 0.0f, 0.0f).OnComplete([caption] { SetShown(caption, true); });

    co_await engine::Wait(kCaptionDelay);
    if (!caption) {
        // No caption to fade in: the button still waits as long as the fade would have taken.
        co_await engine::Wait(kCaptionFadeSeconds);
        SetNextButtonClickable(true);
        co_return;
    }
    // The tween can outlive this component; the reference then reads as empty, where a captured
    // `this` would dangle.
    engine::Ref<UIAnimator> self(this);
    engine::TweenFade(*caption, 1.0f, kCaptionFadeSeconds).OnComplete([self] {
        if (self) self->SetNextButtonClickable(true);
    });
}

} // namespace Brackwater
