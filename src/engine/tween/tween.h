#pragma once
// Creating tweens. Every function registers the tween with the current scene at once; it plays from
// the next frame. Example:
//   TweenLocalY(transform(), 2.61f, upSpeed).SetEase(Ease::Linear).OnComplete([this] { ... });
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class Tween
{
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // true: advance in real time, unaffected by the time scale.
    Tween& SetRealtime(bool realtime = true);
    Tween& SetTarget(const Object& target);
    Tween& OnComplete(std::function<void()> callback);
    void Kill(bool complete = false);
    bool IsActive() const { return core_ && !core_->killed && !core_->finished; }
    const std::shared_ptr<TweenCore>& core() const { return core_; }

private:
    std::shared_ptr<TweenCore> core_;
};

class Sequence
{
public:
    Sequence();
    // Adds after everything so far.
    Sequence& Append(const Tween& tween);
    // Starts together with the last appended item.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atPosition, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
    Sequence& SetDelay(float seconds);
    Sequence& SetRealtime(bool realtime = true);
    Sequence& SetTarget(const Object& target);
    Sequence& OnComplete(std::function<void()> callback);
    void Kill(bool complete = false);
    bool IsActive() const;
    operator Tween() const;

private:
    std::shared_ptr<class SequenceCore> core_;
};

// A tween of any value with lerp semantics: from the value at the first played frame to `end`.
template <class T> class ValueTween : public TweenCore
{
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), duration_(duration)
    {}
    float Duration() const override { return duration_; }

protected:
    void OnFirstPlay() override { from_ = getter_(); }
    void Render(float position) override
    {
        if (!targetAlive()) return;
        float f = duration_ > 0.0f ? Evaluate(ease, position / duration_) : 1.0f;
        setter_(from_ + (end_ - from_) * f);
    }

private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T from_{};
    T end_;
    float duration_;
};

// Registers a tween with the current scene.
Tween Register(std::shared_ptr<TweenCore> core);

template <class T>
Tween TweenTo(const Object* target, std::function<T()> getter, std::function<void(const T&)> setter, T end,
              float duration)
{
    auto core = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    if (target) core->target = target->handle();
    return Register(core);
}

// Transform tweens (the target is the transform).
Tween TweenMove(Transform& t, glm::vec3 to, float duration);
Tween TweenMoveX(Transform& t, float to, float duration);
Tween TweenMoveY(Transform& t, float to, float duration);
Tween TweenMoveZ(Transform& t, float to, float duration);
Tween TweenLocalMove(Transform& t, glm::vec3 to, float duration);
Tween TweenLocalX(Transform& t, float to, float duration);
Tween TweenLocalY(Transform& t, float to, float duration);
Tween TweenLocalZ(Transform& t, float to, float duration);
Tween TweenScale(Transform& t, glm::vec3 to, float duration);
Tween TweenScale(Transform& t, float to, float duration);
Tween TweenLocalRotate(Transform& t, glm::vec3 eulerDegrees, float duration);
Tween TweenRotate(Transform& t, glm::vec3 eulerDegrees, float duration);
// Scale that jumps by `punch` and settles back to where it was.
Tween TweenPunchScale(Transform& t, glm::vec3 punch, float duration);

// Calls `callback` after `delay` seconds, real time by default.
Tween DelayedCall(float delay, std::function<void()> callback, bool realtime = true);

// Kills every tween whose target is `target`; with complete each jumps to its end first.
int KillTweens(const Object& target, bool complete = false);

} // namespace engine
