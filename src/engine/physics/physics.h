#pragma once
// Scene queries and global physics settings. Queries act on the physics world of Scene::Current()
// and see it as of the last physics step (or Physics::SyncTransforms): colliders enabled since then
// are included at their current pose, but transforms moved by code, changed collider settings and
// replaced meshes take effect at the next step.
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction
{
    Ignore,
    Collide
};

struct RaycastHit
{
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // unit length, facing the ray's origin
    float distance = 0.0f;  // from the origin along the ray
    // Valid for the rest of this frame; keep a Ref to hold on to them longer.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the body the collider belongs to, or null for a static one
    Transform* transform = nullptr; // the collider's transform
    int triangleIndex = -1;         // mesh colliders: the triangle of the mesh that was hit
};

class Physics
{
public:
    static constexpr int kAllLayers = -1;
    // Every layer except "Ignore Raycast" (2).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Closest hit of a ray that starts at `origin` and runs `maxDistance` along `direction` (need not
    // be unit length). A collider the ray starts inside is not hit. Triggers only when asked.
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                        RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Colliders on the layers of `layerMask` whose shape touches the sphere, in the order the colliders
    // were created. Colliders of objects being destroyed are left out. Triggers are included unless
    // told otherwise, as the engine this game was made for does.
    static std::vector<Collider*>
    OverlapSphere(glm::vec3 centre, float radius, int layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The same into a caller's list (cleared first), so per-frame queries need not allocate.
    static int OverlapSphereNonAlloc(glm::vec3 centre, float radius, std::vector<Collider*>& results,
                                     int layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Pushes transforms moved by code and changed collider settings into the world now, as the next
    // step would (queries after it see them).
    static void SyncTransforms();

    // The layer collision matrix: every pair of layers collides (and reports triggers) unless ignored.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Bits of the layers that `layer` collides with.
    static uint32_t CollisionMask(int layer)
    {
        return layer >= 0 && layer < LayerMask::kLayerCount ? collisionMasks_[layer] : 0u;
    }

    static void SetLayerName(int layer, std::string name) { LayerMask::SetLayerName(layer, std::move(name)); }
    static int NameToLayer(std::string_view name) { return LayerMask::NameToLayer(name); }

    // World units per second squared; (0, -9.81, 0) at start.
    static glm::vec3 gravity() { return gravity_; }
    static void SetGravity(glm::vec3 g);

    // Gravity, layer matrix and layer names back to their start-up values (tests).
    static void ResetSettings();

    // Moves on whenever the layer matrix changes, so worlds can refilter their pairs.
    static uint64_t settingsVersion() { return settingsVersion_; }

private:
    static inline glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    static inline uint32_t collisionMasks_[LayerMask::kLayerCount] = {
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
    static inline uint64_t settingsVersion_ = 1;
};

} // namespace engine
