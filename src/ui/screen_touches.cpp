/*
 * Keeps widgets in step with state held elsewhere. AlphaFollower, RetryVideoBadge and
 * SoundStateIcon compare or copy that state in LateUpdate, while ShadeFadeIn waits for the
 * level-complete event and then leaves the work to a tween.
 */
#include "ui/screen_touches.h"

#include "audio/sounds_button.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "ui/ui_manager.h"

void AlphaFollower::LateUpdate()
{
    if (source && target) target->color.a = source->color.a;
}

void AlphaFollower::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(source);
    visitor(target);
}

void ShadeFadeIn::Awake()
{
    entered_ = Brackwater::UIManager::onLevelCompleteSet.Subscribe([this](int) {
        engine::Graphic* g = shade.get();
        if (!g) return;
        // The opacity the layout gave it, taken before the first fade.
        if (alpha_ < 0.0f) alpha_ = g->color.a;
        // A fade still running from an earlier event would go on writing the alpha against the new
        // one.
        engine::KillTweens(*g);
        g->color.a = 0.0f;
        engine::TweenFade(*g, alpha_, kSeconds);
    });
}

void ShadeFadeIn::VisitRefs(engine::RefVisitor& visitor) { visitor(shade); }

void RetryVideoBadge::LateUpdate()
{
    if (engine::GameObject* b = badge.get()) {
        const bool asks = Brackwater::UIManager::RetryAsksForVideo();
        // The state is polled every frame, but the object is touched just when the answer changes.
        if (b->activeSelf() != asks) b->SetActive(asks);
    }
}

void RetryVideoBadge::VisitRefs(engine::RefVisitor& visitor) { visitor(badge); }

void SoundStateIcon::LateUpdate()
{
    if (engine::Image* i = image.get()) {
        const engine::SpritePtr& wanted = Brackwater::SoundsButton::IsSoundOn() ? onSprite : offSprite;
        // If the wanted sprite is not set, the icon keeps the picture it has.
        if (wanted && i->sprite != wanted) i->sprite = wanted;
    }
}

void SoundStateIcon::VisitRefs(engine::RefVisitor& visitor) { visitor(image); }
