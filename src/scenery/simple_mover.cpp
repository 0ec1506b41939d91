/*
 * Advances timer, scale and position each frame, and resets timer and position after the cycle
 * ends.
 */
#include "scenery/simple_mover.h"

#include "engine/core/random.h"
#include "engine/core/time.h"

using namespace engine;

void SimpleMover::Start()
{
    trans = &transform();
    startPos = trans->position();
    rnd = Random::Range(0.0f, RandomFactorScale);
}

void SimpleMover::Update()
{
    if (!trans) return;
    curTime += Time::deltaTime();
    float cycle = MoveTime + rnd;
    // Sampled before the wrap check, so a cycle's last frame can ask for slightly more than 1.
    trans->SetLocalScale(glm::vec3(1.0f) * curve.Evaluate(curTime / cycle));
    trans->Translate(forward * speed, Space::Self);
    if (curTime > cycle) {
        trans->SetPosition(startPos);
        curTime = 0.0f;
    }
}
