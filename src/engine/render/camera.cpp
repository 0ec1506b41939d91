/*
 * Picks the scene's camera and converts between world space, clip space and window pixels. The
 * pose comes from the transform and the lens from the vertical field of view and the screen size,
 * read afresh at each call, so there is no cached matrix to invalidate. ScreenPointToRay and
 * WorldToScreenPoint share the same tangent and aspect, so one undoes the other for points in
 * front.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Camera* Camera::main()
{
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    Camera* best = nullptr;
    // The strict comparison keeps the first camera found when depths tie.
    for (Camera* c : scene->FindObjectsOfType<Camera>())
        if (c->enabled() && (!best || c->depth < best->depth)) best = c;
    return best;
}

float Camera::aspect() const
{
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

glm::mat4 Camera::viewMatrix() const
{
    // The world is left-handed with +Z forward; flip Z so the right-handed GL projection looks along it.
    glm::mat4 world = glm::mat4_cast(transform().rotation());
    // Scale is left out, so a scaled object does not distort the view.
    world[3] = glm::vec4(transform().position(), 1.0f);
    glm::mat4 view = glm::inverse(world);
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * view;
}

glm::mat4 Camera::projectionMatrix() const
{
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(glm::vec2 pixel) const
{
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // With a width of 800, x = 600 gives 0.5.
    float ndcX = pixel.x / w * 2.0f - 1.0f;
    float ndcY = pixel.y / h * 2.0f - 1.0f;
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    glm::vec3 local(ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f);
    Ray ray;
    ray.origin = transform().position();
    ray.direction = glm::normalize(transform().rotation() * local);
    return ray;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const
{
    glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point in the camera's own plane has no projection; this avoids dividing by almost zero.
    if (std::abs(local.z) < 1e-6f) return {0.0f, 0.0f, local.z};
    float ndcX = local.x / (local.z * tanHalf * aspect());
    float ndcY = local.y / (local.z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(Screen::height()), local.z};
}

} // namespace engine
