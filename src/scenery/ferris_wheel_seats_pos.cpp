#include "scenery/ferris_wheel_seats_pos.h"

#include "engine/core/transform.h"

#include <glm/gtx/quaternion.hpp>

using namespace engine;

void FerrisWheel_SeatsPos::LateUpdate()
{
    Transform* parent = transform().parent();
    if (!parent) {
        transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    // The shortest world rotation that turns the wheel's down onto world down, expressed in the
    // wheel's own frame, so the seat also hangs level on a wheel that faces another way.
    glm::quat wheel = parent->rotation();
    glm::quat straighten = glm::rotation(glm::normalize(-parent->up()), glm::vec3(0.0f, -1.0f, 0.0f));
    transform().SetLocalRotation(glm::inverse(wheel) * straighten * wheel);
}
