#pragma once
// The tweening package: value tweens with easing, delays, loops (restart or yoyo), sequences,
// completion callbacks and delayed calls. Tweens belong to a target object and die with it.
// Create them through the functions of tween.h; the scene updates them once per frame after
// routines and before LateUpdate.
#include "engine/core/object.h"
#include "engine/tween/ease.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

enum class LoopType
{
    Restart,
    Yoyo
};

class TweenCore
{
public:
    virtual ~TweenCore() = default;

    Handle target;      // the tween dies when this object is gone (empty: no target)
    float delay = 0.0f; // seconds before the first loop
    int loops = 1;      // -1 loops forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool realtime = false; // advance with real time, ignoring the time scale
    std::function<void()> onComplete;

    bool killed = false;
    bool finished = false; // reached its end (onComplete has run)
    bool inSequence = false;
    double elapsed = 0.0; // seconds since creation, for tweens the manager drives

    // Length of one loop in seconds.
    virtual float Duration() const = 0;
    // Total length including delay and loops; infinite loops count once.
    float TotalDuration() const { return delay + Duration() * static_cast<float>(loops < 0 ? 1 : loops); }
    // Puts the tween at `elapsed` seconds from its creation; true when it has reached its end.
    bool Goto(double elapsed);
    bool targetAlive() const;

protected:
    // First time the tween plays (after its delay): capture start values.
    virtual void OnFirstPlay() {}
    virtual void OnLoopRestart() {}
    // Shows the state at `position` seconds into one loop (0..Duration()).
    virtual void Render(float position) = 0;

private:
    bool started_ = false;
    long long lastLoop_ = 0;
};

class TweenManager
{
public:
    void Add(std::shared_ptr<TweenCore> tween) { tweens_.push_back(std::move(tween)); }
    void Update(float deltaTime, float unscaledDeltaTime);
    // Kills the tweens of a target; with complete they jump to their end and call onComplete.
    int KillTarget(Handle target, bool complete = false);
    void KillAll();
    size_t activeCount() const;

private:
    static void Finish(TweenCore& core);
    std::vector<std::shared_ptr<TweenCore>> tweens_;
};

} // namespace engine
