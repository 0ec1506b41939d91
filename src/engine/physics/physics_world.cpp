/*
 * Ties a scene to its physics implementation. Construction enters the world in a global list, in
 * the scene's systems and among the debug painters, then registers the bodies and colliders
 * already active; destruction undoes those links before the implementation goes. Static queries
 * find their world by searching the list for the scene. The `world_` pointer in each body and
 * collider records which world it has joined and guards both registering and unregistering.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_debug_draw.h"
#include "engine/physics/internal/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/debug_draw.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {
std::vector<PhysicsWorld*>& Installed()
{
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}
} // namespace

std::string PhysicsWorld::PainterName() const
{
    // One painter per world: a test may run two scenes at once.
    return "physics " + std::to_string(reinterpret_cast<uintptr_t>(this));
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<PhysicsWorldImpl>(*this))
{
    Installed().push_back(this);
    scene.AddSystem(this);
    DebugDraw::SetPainter(PainterName(), [this](DebugDraw& draw) { PaintColliders(scene_, draw); });
    // Components already active in the scene join now.
    for (auto& go : scene.objects()) {
        if (!go->activeInHierarchy()) continue;
        for (auto& c : go->components()) {
            if (!c->isActiveAndEnabled() || c->destroyPending()) continue;
            // Components register in the order they are listed, so a collider can reach the
            // implementation before a Rigidbody that comes after it on the same object.
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) Register(*rb);
            if (auto* col = dynamic_cast<Collider*>(c.get())) Register(*col);
        }
    }
}

PhysicsWorld::~PhysicsWorld()
{
    scene_.RemoveSystem(this);
    // The painter's callback captures this world, so it must be gone before the world is. The name
    // comes from the address and therefore matches the one used in the constructor.
    DebugDraw::RemovePainter(PainterName());
    std::erase(Installed(), this);
    // Released by hand, once the scene, the painters and ForScene can no longer reach this world
    // and while its other members still exist.
    impl_.reset();
}

PhysicsWorld* PhysicsWorld::ForScene(const Scene* scene)
{
    if (!scene) return nullptr;
    // Scenes are matched by address, and the world installed first wins.
    for (PhysicsWorld* w : Installed())
        if (&w->scene_ == scene) return w;
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return ForScene(Scene::Current()); }

void PhysicsWorld::Step() { impl_->Step(); }
void PhysicsWorld::SyncTransforms() { impl_->SyncTransforms(); }

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                           RaycastHit& hit, QueryTriggerInteraction triggers)
{
    // Brings in colliders enabled since the last step, which the query would otherwise miss.
    impl_->FlushPending();
    return impl_->queries().Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

int PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, int layerMask,
                                QueryTriggerInteraction triggers, std::vector<Collider*>& results)
{
    impl_->FlushPending();
    return impl_->queries().OverlapSphere(centre, radius, layerMask, triggers, results);
}

size_t PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }
uint64_t PhysicsWorld::stepCount() const { return impl_->stepCount(); }

void PhysicsWorld::OnSceneCleared(Scene&) { impl_->OnSceneCleared(); }
void PhysicsWorld::OnTransformChanged(Transform& transform, unsigned changes)
{
    impl_->OnTransformChanged(transform, changes);
}
// Both overloads dereference the component's record, so it must have one when they are called.
void PhysicsWorld::SettingChanged(Rigidbody& body) { impl_->SettingChanged(*body.record_); }
void PhysicsWorld::SettingChanged(Collider& collider) { impl_->SettingChanged(*collider.record_); }

void PhysicsWorld::Register(Rigidbody& body)
{
    // A component belongs to one world at a time, and registering it again does nothing. The
    // pointer is set first, so the implementation already sees the component as joined.
    if (body.world_) return;
    body.world_ = this;
    impl_->Register(body);
}

void PhysicsWorld::Unregister(Rigidbody& body)
{
    if (body.world_ != this) return;
    // The pointer is cleared only afterwards, so the component still names its world while the
    // implementation removes it.
    impl_->Unregister(body);
    body.world_ = nullptr;
}

void PhysicsWorld::Register(Collider& collider)
{
    if (collider.world_) return;
    collider.world_ = this;
    impl_->Register(collider);
}

void PhysicsWorld::Unregister(Collider& collider)
{
    if (collider.world_ != this) return;
    impl_->Unregister(collider);
    collider.world_ = nullptr;
}

} // namespace engine
