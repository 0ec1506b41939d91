#pragma once
// Small finishing touches of the screens, each keeping one widget in step with the game:
//
// - AlphaFollower: a widget fades in and out with another one (the level-complete next button's
//   face with its caption, so the button never shows as an empty pill);
// - ShadeFadeIn: the level-complete screen's shade darkens the course over the moment the reward box
//   takes to appear, instead of darkening it at once with nothing on it;
// - RetryVideoBadge: the video badge on the retry button, shown when the next press asks for a video;
// - SoundStateIcon: the menu's speaker shows whether sound is on.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "engine/ui/sprite.h"

namespace engine {
class GameObject;
class Graphic;
class Image;
} // namespace engine

class AlphaFollower : public engine::ComponentOf<AlphaFollower>
{
public:
    engine::Ref<engine::Graphic> source, target;
    void LateUpdate() override;
    void VisitRefs(engine::RefVisitor& visitor) override;
};

class ShadeFadeIn : public engine::ComponentOf<ShadeFadeIn>
{
public:
    static constexpr float kSeconds = 0.3f;
    engine::Ref<engine::Graphic> shade;
    void Awake() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

private:
    float alpha_ = -1.0f; // the shade's own opacity, reached at the end of the fade; unknown yet
    engine::Subscription entered_;
};

class RetryVideoBadge : public engine::ComponentOf<RetryVideoBadge>
{
public:
    engine::Ref<engine::GameObject> badge;
    void LateUpdate() override;
    void VisitRefs(engine::RefVisitor& visitor) override;
};

class SoundStateIcon : public engine::ComponentOf<SoundStateIcon>
{
public:
    engine::Ref<engine::Image> image;
    engine::SpritePtr onSprite, offSprite;
    void LateUpdate() override;
    void VisitRefs(engine::RefVisitor& visitor) override;
};
