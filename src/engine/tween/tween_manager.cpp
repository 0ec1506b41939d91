/*
 * Advances tweens along their timelines and retires them when they end, are killed or lose their
 * target. Update adds the frame's time to a tween's elapsed seconds and hands the sum to Goto,
 * which works out the loop and the position in it, then calls Render. When Goto returns true,
 * Finish marks the tween and runs its callback. Flagged tweens stay in the list until the sweep
 * that ends Update, so indices hold during the pass.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool TweenCore::targetAlive() const { return target.index == 0 || Object::Lookup(target) != nullptr; }

bool TweenCore::Goto(double elapsedTime)
{
    if (elapsedTime < delay) return false;
    // Start values are captured only once the delay has passed, so changes made to the target
    // while waiting are taken into account.
    if (!started_) {
        started_ = true;
        OnFirstPlay();
    }
    double local = elapsedTime - delay;
    double d = Duration();
    // A zero length would divide by zero below. Such a tween ends at once, unless it loops
    // forever.
    if (d <= 0.0) {
        Render(0.0f);
        return loops >= 0;
    }
    auto loop = static_cast<long long>(std::floor(local / d));
    if (loops >= 0 && loop >= loops) {
        // The end of the last loop: a yoyo with an even loop count ends where it began.
        bool backwards = loopType == LoopType::Yoyo && (loops - 1) % 2 == 1;
        Render(backwards ? 0.0f : static_cast<float>(d));
        return true;
    }
    // A long frame that skips several loops still gives a single OnLoopRestart.
    if (loop != lastLoop_) {
        lastLoop_ = loop;
        if (loopType == LoopType::Restart) OnLoopRestart();
    }
    // With d = 2, delay = 1 and yoyo, elapsed 3.5 gives local 2.5, loop 1 and position 0.5,
    // mirrored to 1.5.
    double position = local - static_cast<double>(loop) * d;
    if (loopType == LoopType::Yoyo && loop % 2 == 1) position = d - position;
    Render(static_cast<float>(position));
    return false;
}

void TweenManager::Finish(TweenCore& core)
{
    // Set before the callback, so a KillTarget made from inside it skips this tween.
    core.finished = true;
    if (core.onComplete) {
        // The copy keeps the running function alive if the callback replaces onComplete.
        auto callback = core.onComplete;
        callback();
    }
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime)
{
    // Tweens created during this pass start with the next one.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenCore> t = tweens_[i];
        if (t->killed || t->finished || t->inSequence) continue;
        if (!t->targetAlive()) {
            t->killed = true;
            continue;
        }
        t->elapsed += t->realtime ? unscaledDeltaTime : deltaTime;
        if (t->Goto(t->elapsed)) Finish(*t);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) {
        return t->killed || t->finished || t->inSequence;
    });
}

int TweenManager::KillTarget(Handle target, bool complete)
{
    int count = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        std::shared_ptr<TweenCore> t = tweens_[i];
        if (t->killed || t->finished || t->inSequence || !(t->target == target)) continue;
        ++count;
        if (complete) {
            // Jump to the end; an endless tween just stops where its first loop ends.
            t->Goto(t->TotalDuration() + 1e-6);
            Finish(*t);
        }
        t->killed = true;
    }
    return count;
}

void TweenManager::KillAll()
{
    for (auto& t : tweens_) t->killed = true;
    tweens_.clear();
}

size_t TweenManager::activeCount() const
{
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<TweenCore>& t) {
            return !t->killed && !t->finished && !t->inSequence;
        }));
}

} // namespace engine
