#pragma once
// The 3D physics of one scene, over Bullet. The app installs it with one line after creating the
// scene:
//     engine::PhysicsWorld physics(scene);
// It then runs once per fixed step, after FixedUpdate: transforms moved by code are pushed into their
// bodies and colliders, the world advances 0.02 s, dynamic bodies write their pose back to their
// transforms, and trigger enter/exit callbacks are delivered in a fixed order. Rigidbody and Collider
// components join the world of their scene when they are enabled on an active object and leave it
// when disabled or destroyed.
#include "engine/core/scene_system.h"
#include "engine/physics/physics.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Collider;
class PhysicsWorldImpl;
class Rigidbody;
class Scene;
class Transform;

class PhysicsWorld : public SceneSystem
{
public:
    static constexpr float kMinimumMass = 1e-4f;

    explicit PhysicsWorld(Scene& scene);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    // The world installed for a scene, or null.
    static PhysicsWorld* ForScene(const Scene* scene);
    // The world of Scene::Current(), or null.
    static PhysicsWorld* Current();

    Scene& scene() const { return scene_; }

    // One fixed step: what OnFixedStep does.
    void Step();
    void SyncTransforms();

    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                 QueryTriggerInteraction triggers);
    int OverlapSphere(glm::vec3 centre, float radius, int layerMask, QueryTriggerInteraction triggers,
                      std::vector<Collider*>& results);

    size_t bodyCount() const;
    size_t colliderCount() const;
    uint64_t stepCount() const;

    void OnFixedStep(Scene&) override { Step(); }
    void OnSceneCleared(Scene&) override;
    void OnTransformChanged(Transform& transform, unsigned changes) override;

private:
    friend class Rigidbody;
    friend class Collider;
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void SettingChanged(Rigidbody& body);
    void SettingChanged(Collider& collider);
    std::string PainterName() const;

    Scene& scene_;
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

} // namespace engine
