#pragma once
// A live scene with a physics world, and builders for the bodies and colliders the tests use.
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/test_support.h"

#include <memory>
#include <string>

namespace enginetest {

struct PhysicsFixture : SceneFixture
{
    engine::PhysicsWorld world{scene};

    PhysicsFixture() { engine::Physics::ResetSettings(); }
    ~PhysicsFixture() { engine::Physics::ResetSettings(); }

    // Frames of exactly one fixed step each.
    void Steps(int n) { Frames(n, engine::Time::kFixedDeltaTime); }

    engine::GameObject& Object(const std::string& name, glm::vec3 position, int layer = 0)
    {
        auto& go = scene.CreateGameObject(name);
        go.transform().SetPosition(position);
        go.layer = layer;
        return go;
    }
    engine::BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0,
                             bool trigger = false)
    {
        // Fields first, then the component joins the world as an enabled one would.
        auto& go = Object(name, position, layer);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }
    engine::SphereCollider& Sphere(const std::string& name, glm::vec3 position, float radius, int layer = 0,
                                   bool trigger = false)
    {
        auto& go = Object(name, position, layer);
        auto& s = go.AddComponent<engine::SphereCollider>();
        s.radius = radius;
        s.isTrigger = trigger;
        return s;
    }
    // A soldier-sized unit: capsule radius 0.25, height 1, rotation frozen.
    engine::Rigidbody& Unit(const std::string& name, glm::vec3 position, int layer = 0)
    {
        auto& go = Object(name, position, layer);
        auto& rb = go.AddComponent<engine::Rigidbody>();
        rb.freezeRotation = true;
        auto& capsule = go.AddComponent<engine::CapsuleCollider>();
        capsule.radius = 0.25f;
        capsule.height = 1.0f;
        return rb;
    }
    engine::Rigidbody& KinematicTrigger(const std::string& name, glm::vec3 position, float radius,
                                        int layer = 0)
    {
        auto& go = Object(name, position, layer);
        auto& rb = go.AddComponent<engine::Rigidbody>();
        rb.isKinematic = true;
        auto& s = go.AddComponent<engine::SphereCollider>();
        s.radius = radius;
        s.isTrigger = true;
        return rb;
    }
};

// A vertical wall band along X at depth z, from x0 to x1, between y = -1 and y = 0 as the sand walls
// are built: quads of two triangles each way round.
inline engine::MeshPtr WallMesh(float z, float x0, float x1, int quads = 8, float bottom = -1.0f,
                                float top = 0.0f)
{
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "wall";
    for (int i = 0; i < quads; ++i) {
        float a = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(quads);
        float b = x0 + (x1 - x0) * static_cast<float>(i + 1) / static_cast<float>(quads);
        auto s = static_cast<uint32_t>(mesh->vertices.size());
        mesh->vertices.push_back({a, top, z});
        mesh->vertices.push_back({b, top, z});
        mesh->vertices.push_back({a, bottom, z});
        mesh->vertices.push_back({b, bottom, z});
        for (uint32_t k : {s, s + 2, s + 3, s + 3, s + 1, s, s, s + 3, s + 2, s + 3, s, s + 1})
            mesh->triangles.push_back(k);
    }
    return mesh;
}

} // namespace enginetest
