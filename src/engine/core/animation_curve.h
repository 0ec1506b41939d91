#pragma once
// A curve of keyframes: a value that changes over time (a scale pulse, a fade), evaluated anywhere.
// Between two keys the curve is a cubic Hermite segment shaped by the left key's out-tangent and the
// right key's in-tangent (slopes, value per unit of time); an infinite tangent holds the left value
// up to the next key. Before the first key and after the last the curve holds the end values.
#include <vector>

namespace engine {

struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// How SetTangents shapes every segment.
enum class CurveTangents
{
    Linear,   // straight lines between keys
    Smooth,   // slopes through the neighbours (Catmull-Rom), flat at both ends
    Flat,     // zero slope at every key: eases in and out of each key
    Constant, // steps: each key's value holds until the next key
};

class AnimationCurve
{
public:
    AnimationCurve() = default;
    // Keys are sorted by time; of keys with equal times the first is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Inserts in time order and returns the key's index, or -1 when a key already sits at that time
    // (the curve is left unchanged).
    int AddKey(Keyframe key);
    // A key with flat tangents.
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    void SetTangents(CurveTangents tangents);

    // An empty curve is 0 everywhere; a NaN time reads the first key.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

private:
    std::vector<Keyframe> keys_; // increasing time
};

} // namespace engine
