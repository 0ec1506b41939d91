/*
 * Builds keyframe curves and evaluates them. The constructor and AddKey keep key times strictly
 * increasing, which lets Evaluate find a segment by binary search and lets both it and SetTangents
 * divide by time differences that are not zero.
 */
#include "engine/core/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys)
{
    // Stable, so that "first" among equal times means first in the caller's order: times 2, 1, 2
    // keep the second key, then the first.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (const Keyframe& k : keys)
        if (std::isfinite(k.time) && (keys_.empty() || keys_.back().time != k.time)) keys_.push_back(k);
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value)
{
    return AnimationCurve({{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    AnimationCurve c({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
    // Replaces the zero tangents with the slope between the keys: from (0, 0) to (2, 10) both
    // inner tangents become 5.
    c.SetTangents(CurveTangents::Linear);
    return c;
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

// Also returns -1 for a time that is not finite. Neighbours keep their tangents, and the indices
// of later keys move up by one.
int AnimationCurve::AddKey(Keyframe key)
{
    if (!std::isfinite(key.time)) return -1;
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::SetTangents(CurveTangents tangents)
{
    const size_t n = keys_.size();
    auto slope = [&](size_t a, size_t b) {
        return (keys_[b].value - keys_[a].value) / (keys_[b].time - keys_[a].time);
    };
    for (size_t i = 0; i < n; ++i) {
        Keyframe& k = keys_[i];
        switch (tangents) {
        case CurveTangents::Linear:
            k.inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
            k.outTangent = i + 1 < n ? slope(i, i + 1) : 0.0f;
            break;
        case CurveTangents::Smooth:
            // For keys (0, 0), (1, 2) and (4, 8) the middle slope is (8 - 0) / (4 - 0) = 2.
            k.inTangent = k.outTangent = (i > 0 && i + 1 < n) ? slope(i - 1, i + 1) : 0.0f;
            break;
        case CurveTangents::Flat:
            k.inTangent = k.outTangent = 0.0f;
            break;
        case CurveTangents::Constant:
            k.inTangent = k.outTangent = std::numeric_limits<float>::infinity();
            break;
        }
    }
}

float AnimationCurve::Evaluate(float time) const
{
    if (keys_.empty()) return 0.0f;
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // The segment whose right key is the first one after `time`.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    // The early returns leave only times strictly between the first and last key, so both
    // neighbours exist. A time exactly on an inner key makes that key the left one.
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    float m0 = k0.outTangent;
    float m1 = k1.inTangent;
    // One infinite tangent on either side is enough to make the segment a step.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;

    float dt = k1.time - k0.time;
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are per unit of time while `s` runs from 0 to 1, hence the factor `dt`. With keys
    // (0, 0) and (2, 10) and tangents of 5, time 0.5 gives s = 0.25 and 1.40625 + 1.5625 - 0.46875
    // = 2.5.
    return h00 * k0.value + h10 * dt * m0 + h01 * k1.value + h11 * dt * m1;
}

} // namespace engine
