/*
 * Turns the object in the fixed step while isRotate is set. At speed 0.5, a 0.02 second step turns
 * it 0.01 degrees.
 */
#include "scenery/camera_animation.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

using namespace engine;

void CameraAnimation::Start()
{
    if (IsRotateCameraButton)
        IsRotateCameraButton->onClick.AddListener<CameraAnimation>(
            *this, [](CameraAnimation& c) { c.ChangeIsRotate(); });
}

void CameraAnimation::FixedUpdate()
{
    if (isRotate) transform().Rotate(glm::vec3(0.0f, speed * Time::fixedDeltaTime(), 0.0f), Space::World);
}
