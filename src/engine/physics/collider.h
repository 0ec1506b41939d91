#pragma once
// Base of the collider components. A collider belongs to the nearest active Rigidbody on its object or
// an ancestor and moves with it; without one it is static (it still follows its transform when code
// moves it). A trigger takes part in no collisions but reports OnTriggerEnter/OnTriggerExit when
// another collider starts or stops overlapping it, provided one of the two belongs to a rigid body.
// The calls go, after the physics step, to every component of both objects (and of a body's object
// when the collider sits on a child), disabled components included as in the engine this game was
// made for, but not to objects that are inactive or being destroyed. A collider that leaves the
// world while inside reports its exit at the next step if both objects still exist.
// Settings are Watched fields: a write with a new value tells the world, which reads it at the next
// step.
#include "engine/core/component.h"
#include "engine/core/watched.h"
#include "engine/physics/bounds.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;

// The geometry a collider asks for, in its object's local units (before the transform's scale).
struct ColliderShape
{
    enum class Kind : uint8_t
    {
        Box,
        Sphere,
        Capsule,
        Mesh
    };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f}; // box: full size on each axis
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule: end to end, including both caps
    int direction = 1;    // capsule: axis 0 = X, 1 = Y, 2 = Z
    uint64_t meshRevision = 0;
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Component
{
public:
    Watched<bool, Collider> isTrigger{this, false};

    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider at its transform's current pose.
    Bounds bounds() const;
    // Order of creation among colliders; queries report in this order.
    uint64_t serial() const { return serial_; }
    // True while the collider is part of a physics world.
    bool isSimulated() const { return record_ != nullptr; }

    virtual ColliderShape Describe() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // A setting that shapes the Bullet side changed: the world looks at this collider next step.
    void SettingChanged();

private:
    friend class PhysicsWorld;
    friend class PhysicsWorldImpl;
    template <class, class> friend class Watched;

    uint64_t serial_;
    PhysicsWorld* world_ = nullptr;
    ColliderRecord* record_ = nullptr;
};

} // namespace engine
