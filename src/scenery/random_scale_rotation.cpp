/*
 * Rolls each enabled property once, at start; the result replaces the authored scale or rotation
 * instead of adding to it.
 */
#include "scenery/random_scale_rotation.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"

using namespace engine;

void RandomScaleRotation::Start()
{
    if (doScale) transform().SetLocalScale(glm::vec3(Random::Range(kMinScale, kMaxScale)));
    if (doRotation) transform().SetLocalEulerAngles(glm::vec3(0.0f, Random::Range(0.0f, 360.0f), 0.0f));
}
