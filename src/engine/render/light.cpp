/*
 * Picks the scene's light by a linear search that takes the first enabled one, and derives its
 * direction from the transform.
 */
#include "engine/render/light.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

Light* Light::main()
{
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    for (Light* light : scene->FindObjectsOfType<Light>())
        if (light->enabled()) return light;
    return nullptr;
}

glm::vec3 Light::direction() const { return glm::normalize(transform().forward()); }

} // namespace engine
