/*
 * Links a collider to its physics world through world_ and record_, which this code reads but does
 * not set. Enabling registers it; disabling or destroying it unregisters it. Its body and bounds
 * come from the record where that is usable, otherwise from the scene itself.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/internal/physics_records.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_geometry.h"

namespace engine {
namespace {
uint64_t NextSerial()
{
    static uint64_t counter = 0;
    return ++counter;
}
} // namespace

Collider::Collider() : serial_(NextSerial()) {}

// A copy gets its own serial and starts with no world or record, whatever its source has.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(this, other.isTrigger), serial_(NextSerial())
{}

void Collider::SettingChanged()
{
    if (world_ && record_) world_->SettingChanged(*this);
}

Collider::~Collider()
{
    // The derived part is already gone here, so nothing reached from this call may use Describe.
    if (world_) world_->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const
{
    if (record_ && !record_->pending) return record_->body ? record_->body->rigidbody : nullptr;
    // Not built yet, or not in a world: the body it would join.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
                if (rb->isActiveAndEnabled() && !rb->destroyPending()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const
{
    const Transform& t = transform();
    ColliderShape shape = Describe();
    glm::vec3 scale = t.lossyScale();
    Pose frame{t.position() + t.rotation() * (scale * shape.center), t.rotation()};
    glm::vec3 lo, hi;
    if (shape.kind == ColliderShape::Kind::Mesh) {
        // The built shape serves only while geometry and scale still match what it was built from.
        if (record_ && record_->shape == shape && record_->scale == scale) {
            ShapeBounds(record_->query, frame, lo, hi);
            return Bounds::FromMinMax(lo, hi);
        }
        // Not read into a world yet: bound the mesh's own vertices.
        const MeshPtr& mesh = static_cast<const MeshCollider&>(*this).sharedMesh();
        if (!mesh || mesh->vertices.empty()) return Bounds{frame.position, glm::vec3(0.0f)};
        glm::vec3 mlo, mhi;
        mesh->Bounds(mlo, mhi);
        mlo *= scale;
        mhi *= scale;
        glm::vec3 c = frame.TransformPoint((mlo + mhi) * 0.5f);
        glm::mat3 r = glm::mat3_cast(frame.rotation);
        // Absolute rotation entries give the half extents of the box around the turned box: (2, 1,
        // 1) turned 90 degrees about Y becomes (1, 1, 2).
        for (int i = 0; i < 3; ++i) r[i] = glm::abs(r[i]);
        glm::vec3 e = r * glm::abs(mhi - mlo) * 0.5f;
        return Bounds{c, e};
    }
    ShapeBounds(MakeQueryShape(shape, scale, nullptr), frame, lo, hi);
    return Bounds::FromMinMax(lo, hi);
}

void Collider::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::ForScene(gameObject().scene())) world->Register(*this);
}

void Collider::OnDisable()
{
    if (world_) world_->Unregister(*this);
}

} // namespace engine
