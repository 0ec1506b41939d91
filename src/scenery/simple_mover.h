#pragma once
// A prop that drifts along its own forward axis and pulses its scale along a curve, then jumps back
// to where it started and drifts again. The step is a fixed distance per frame, so the distance of
// one cycle follows the frame rate; the cycle length is time-based.
#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

#include <glm/glm.hpp>

class SimpleMover : public engine::ComponentOf<SimpleMover>
{
public:
    glm::vec3 forward{0.0f, 0.0f, 1.0f}; // direction in the prop's own space
    // Uniform scale over one cycle, sampled at 0..1 of the cycle. Flat 1 until the layout sets one.
    engine::AnimationCurve curve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    float MoveTime = 10.0f;         // seconds per cycle, before the random extra
    float speed = 0.07f;            // world units per frame
    float RandomFactorScale = 0.0f; // the random extra is uniform in [0, this] seconds

    float rnd = 0.0f; // this prop's random extra, drawn on its first frame
    engine::Ref<engine::Transform> trans;
    glm::vec3 startPos{0.0f}; // world position on the first frame
    float curTime = 0.0f;     // seconds into the current cycle

    void Start() override;
    void Update() override;
    void VisitRefs(engine::RefVisitor& visitor) override { visitor(trans); }
};
