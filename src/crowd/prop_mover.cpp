#include "crowd/prop_mover.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <cmath>

void PropMover::Start() { start_ = transform().localPosition(); }

void PropMover::Update()
{
    if (speed < 0.0f) speed = 0.0f;
    phase += speed * engine::Time::deltaTime();
    // Two trips make one cycle; keep the phase small so it never loses precision.
    phase = std::fmod(phase, 2.0f);
    transform().SetLocalPosition(start_ + offset * PathFraction(phase));
}

float PropMover::PathFraction(float phase)
{
    float p = std::fmod(phase, 2.0f);
    if (p < 0.0f) p += 2.0f;
    float linear = p <= 1.0f ? p : 2.0f - p;
    // Smoothstep: the prop slows to a halt at each end.
    return linear * linear * (3.0f - 2.0f * linear);
}
