/*
 * Implements the handles that configure tweens and the cores that do the work. A Tween shares its
 * core with the current scene's manager, so its setters act on a tween that is already registered.
 * A Sequence is a core too: Insert takes a child over from the manager, and Render then moves it
 * along with Goto, counted from the child's own start. The transform functions wrap getters and
 * setters around a Ref, so a tween can outlast its transform, and DelayedCall is a tween with a
 * delay but no duration.
 */
#include "engine/tween/tween.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"

#include <cmath>

namespace engine {

namespace {
TweenManager& Manager()
{
    static TweenManager orphan; // used only when no scene is current (never updated)
    Scene* s = Scene::Current();
    return s ? s->tweens() : orphan;
}
} // namespace

// The manager gets the core as well as the returned handle, so callers may throw the handle away.
Tween Register(std::shared_ptr<TweenCore> core)
{
    Manager().Add(core);
    return Tween(std::move(core));
}

// ----- Tween

Tween& Tween::SetEase(Ease ease)
{
    // A default-built handle has no core; this and the other setters then do nothing and can still
    // be chained.
    if (core_) core_->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type)
{
    if (core_) {
        core_->loops = loops;
        core_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds)
{
    if (core_) core_->delay = seconds;
    return *this;
}
Tween& Tween::SetRealtime(bool realtime)
{
    if (core_) core_->realtime = realtime;
    return *this;
}
Tween& Tween::SetTarget(const Object& target)
{
    // Kept as a handle, by which KillTweens finds the tween and a sequence learns that the target
    // is gone.
    if (core_) core_->target = target.handle();
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback)
{
    if (core_) core_->onComplete = std::move(callback);
    return *this;
}
// Without complete, the values stay where they are and onComplete is not called.
void Tween::Kill(bool complete)
{
    if (!core_ || core_->killed || core_->finished) return;
    if (complete) {
        // Slightly past the end, so rounding cannot leave the position just short of it.
        core_->Goto(core_->TotalDuration() + 1e-6);
        // Set before the callback, so a Kill from inside it returns at the first check and
        // onComplete does not run twice.
        core_->finished = true;
        if (core_->onComplete) core_->onComplete();
    }
    core_->killed = true;
}

// ----- Sequence

class SequenceCore : public TweenCore
{
public:
    // One step of the timeline, starting `start` seconds into the sequence; `done` stops it from
    // running again in the same loop.
    struct Item
    {
        float start;
        std::shared_ptr<TweenCore> tween; // null for a callback or interval
        std::function<void()> callback;
        bool done = false;
    };
    // In the order added, not sorted by start: items due in the same frame run in that order.
    std::vector<Item> items;
    // The end of the item that reaches furthest, which is where Append places the next one.
    float length = 0.0f;
    // Where Join places its tween.
    float lastStart = 0.0f;

    SequenceCore() { ease = Ease::Linear; }
    float Duration() const override { return length; }

protected:
    void OnLoopRestart() override
    {
        for (Item& item : items) item.done = false;
    }
    // Drives every item that has started and is not done. With two one-second tweens appended,
    // position 1.25 sends the first to 1.25, which ends it, and the second to 0.25. A long frame
    // can finish several items in one call.
    void Render(float position) override
    {
        for (Item& item : items) {
            if (item.done || position < item.start) continue;
            if (item.tween) {
                // A child whose target is gone is dropped without its onComplete, and the rest of
                // the sequence plays on.
                if (!item.tween->targetAlive()) {
                    item.done = true;
                    continue;
                }
                if (item.tween->Goto(position - item.start)) {
                    // The child's callback is called here because the sequence drives it, not the
                    // manager. Marking it done first keeps a callback that leads back into Render
                    // from repeating it.
                    item.done = true;
                    if (item.tween->onComplete) item.tween->onComplete();
                }
            } else {
                item.done = true;
                if (item.callback) item.callback();
            }
        }
    }
};

// Registered while still empty; it plays from the next frame, so the calls chained after it can
// fill it first.
Sequence::Sequence() : core_(std::make_shared<SequenceCore>()) { Register(core_); }

Sequence& Sequence::Insert(float at, const Tween& tween)
{
    const auto& t = tween.core();
    if (!t) return *this;
    t->inSequence = true; // the manager drops it; the sequence drives it from now on
    core_->items.push_back({at, t, {}, false});
    core_->lastStart = at;
    // The length only grows: at length 2, a one-second tween inserted at 1.5 makes it 2.5, while
    // one at 0.5 leaves it. The child's duration is read once, so later changes to the child do
    // not move what follows.
    core_->length = std::max(core_->length, at + t->TotalDuration());
    return *this;
}
// Append A (1 s), Append B (0.5 s), Join C (2 s): A starts at 0, B and C at 1, and the length
// becomes 3.
Sequence& Sequence::Append(const Tween& tween) { return Insert(core_->length, tween); }
Sequence& Sequence::Join(const Tween& tween) { return Insert(core_->lastStart, tween); }
// Adds no item, only length; a negative time counts as zero. A Join after it starts with the gap,
// not after it.
Sequence& Sequence::AppendInterval(float seconds)
{
    core_->lastStart = core_->length;
    core_->length += std::max(0.0f, seconds);
    return *this;
}
// Takes no time, so a tween appended next has the same start, but the callback runs first as it
// was added first.
Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    core_->items.push_back({core_->length, nullptr, std::move(callback), false});
    core_->lastStart = core_->length;
    return *this;
}
Sequence& Sequence::SetLoops(int loops, LoopType type)
{
    // The temporary Tween shares the core, so the change reaches the sequence itself. The setters
    // below do the same.
    Tween(core_).SetLoops(loops, type);
    return *this;
}
Sequence& Sequence::SetDelay(float s)
{
    Tween(core_).SetDelay(s);
    return *this;
}
Sequence& Sequence::SetRealtime(bool r)
{
    Tween(core_).SetRealtime(r);
    return *this;
}
Sequence& Sequence::SetTarget(const Object& target)
{
    Tween(core_).SetTarget(target);
    return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> callback)
{
    Tween(core_).OnComplete(std::move(callback));
    return *this;
}
void Sequence::Kill(bool complete) { Tween(core_).Kill(complete); }
bool Sequence::IsActive() const { return Tween(core_).IsActive(); }
// Lets a sequence be passed to Append or Insert and so be nested in another.
Sequence::operator Tween() const { return Tween(core_); }

// ----- transform tweens

namespace {

Tween TransformTween(Transform& t, glm::vec3 to, float duration, glm::vec3 (*get)(const Transform&),
                     void (*set)(Transform&, glm::vec3))
{
    // The lambdas hold a Ref and test it, so once the transform is gone the getter gives zero and
    // the setter does nothing.
    Ref<Transform> ref(t);
    return TweenTo<glm::vec3>(
        &t, [ref, get] { return ref ? get(*ref) : glm::vec3(0.0f); },
        [ref, set](const glm::vec3& v) {
            if (ref) set(*ref, v);
        },
        to, duration);
}

Tween AxisTween(Transform& t, int axis, float to, float duration, bool local)
{
    Ref<Transform> ref(t);
    return TweenTo<float>(
        &t,
        [ref, axis, local] { return ref ? (local ? ref->localPosition() : ref->position())[axis] : 0.0f; },
        [ref, axis, local](const float& v) {
            if (!ref) return;
            // Reads the current position each time and replaces one axis, so tweens of X and Y can
            // run together on one transform.
            glm::vec3 p = local ? ref->localPosition() : ref->position();
            p[axis] = v;
            if (local)
                ref->SetLocalPosition(p);
            else
                ref->SetPosition(p);
        },
        to, duration);
}

} // namespace

Tween TweenMove(Transform& t, glm::vec3 to, float d)
{
    return TransformTween(
        t, to, d, [](const Transform& x) { return x.position(); },
        [](Transform& x, glm::vec3 v) { x.SetPosition(v); });
}
Tween TweenLocalMove(Transform& t, glm::vec3 to, float d)
{
    return TransformTween(
        t, to, d, [](const Transform& x) { return x.localPosition(); },
        [](Transform& x, glm::vec3 v) { x.SetLocalPosition(v); });
}
Tween TweenMoveX(Transform& t, float to, float d) { return AxisTween(t, 0, to, d, false); }
Tween TweenMoveY(Transform& t, float to, float d) { return AxisTween(t, 1, to, d, false); }
Tween TweenMoveZ(Transform& t, float to, float d) { return AxisTween(t, 2, to, d, false); }
Tween TweenLocalX(Transform& t, float to, float d) { return AxisTween(t, 0, to, d, true); }
Tween TweenLocalY(Transform& t, float to, float d) { return AxisTween(t, 1, to, d, true); }
Tween TweenLocalZ(Transform& t, float to, float d) { return AxisTween(t, 2, to, d, true); }
Tween TweenScale(Transform& t, glm::vec3 to, float d)
{
    return TransformTween(
        t, to, d, [](const Transform& x) { return x.localScale(); },
        [](Transform& x, glm::vec3 v) { x.SetLocalScale(v); });
}
Tween TweenScale(Transform& t, float to, float d) { return TweenScale(t, glm::vec3(to), d); }

Tween TweenLocalRotate(Transform& t, glm::vec3 euler, float d)
{
    // Interpolates the angles themselves so a turn of 360 degrees turns once around.
    return TransformTween(
        t, euler, d, [](const Transform& x) { return x.localEulerAngles(); },
        [](Transform& x, glm::vec3 v) { x.SetLocalEulerAngles(v); });
}
// Each angle goes straight from start to end, not the shortest way: from 350 to 10 it turns back
// through 180.
Tween TweenRotate(Transform& t, glm::vec3 euler, float d)
{
    return TransformTween(
        t, euler, d, [](const Transform& x) { return x.eulerAngles(); },
        [](Transform& x, glm::vec3 v) { x.SetEulerAngles(v); });
}

namespace {
class PunchTween : public TweenCore
{
public:
    PunchTween(Ref<Transform> t, glm::vec3 punch, float duration) : t_(t), punch_(punch), duration_(duration)
    {
        ease = Ease::Linear;
    }
    float Duration() const override { return duration_; }

protected:
    void OnFirstPlay() override
    {
        // Taken at the first play, not at creation, so a delayed punch returns to the scale found
        // when it begins.
        if (t_) base_ = t_->localScale();
    }
    void Render(float position) override
    {
        if (!t_) return;
        // A duration of zero gives 1, which avoids the division and leaves the scale at its base.
        float f = duration_ > 0.0f ? position / duration_ : 1.0f;
        // A damped swing that starts and ends at the original scale.
        float swing = std::sin(f * 3.14159265f * 2.0f) * (1.0f - f);
        // With a base of 1 and a punch of 0.2, the scale is 1.15 at a quarter of the time, 1 at
        // half, 0.95 at three quarters and 1 at the end.
        t_->SetLocalScale(base_ + punch_ * swing);
    }

private:
    Ref<Transform> t_;
    glm::vec3 punch_;
    glm::vec3 base_{1.0f};
    float duration_;
};
} // namespace

Tween TweenPunchScale(Transform& t, glm::vec3 punch, float duration)
{
    auto core = std::make_shared<PunchTween>(Ref<Transform>(t), punch, duration);
    // Set by hand, as this core does not go through TweenTo; KillTweens needs it.
    core->target = t.handle();
    return Register(core);
}

namespace {
// Draws nothing and lasts no time: the wait lies in `delay` and the effect in onComplete.
class DelayCore : public TweenCore
{
public:
    float Duration() const override { return 0.0f; }

protected:
    void Render(float) override {}
};
} // namespace

// No target is set, so KillTweens cannot find the call by an object unless the caller adds one
// with SetTarget. Whatever the callback captures must still exist when it runs.
Tween DelayedCall(float delay, std::function<void()> callback, bool realtime)
{
    auto core = std::make_shared<DelayCore>();
    core->delay = delay;
    core->realtime = realtime;
    core->onComplete = std::move(callback);
    return Register(core);
}

// Looks only in the manager of the current scene.
int KillTweens(const Object& target, bool complete)
{
    return Manager().KillTarget(target.handle(), complete);
}

} // namespace engine
