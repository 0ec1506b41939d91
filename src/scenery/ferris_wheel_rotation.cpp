/*
 * Scales the turn by frame time: at speed 90, a revolution takes four seconds.
 */
#include "scenery/ferris_wheel_rotation.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

using namespace engine;

void FerrisWheel_Rotation::Update()
{
    transform().Rotate(glm::vec3(0.0f, 0.0f, speed * Time::deltaTime()), Space::Self);
}
