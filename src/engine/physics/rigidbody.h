#pragma once
// A rigid body simulated by the physics world. Colliders on its object and on descendants that have
// no nearer Rigidbody move with it as one body. Settings are fields the next physics step reads: the
// drags every step, the others (Watched) when a write gives them a new value. Velocity is read and
// written through methods because the step changes it.
#include "engine/core/component.h"
#include "engine/core/watched.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

class PhysicsWorld;
struct BodyRecord;

enum class ForceMode
{
    Force,         // mass · distance / s², applied over the next step
    Acceleration,  // distance / s², applied over the next step whatever the mass
    Impulse,       // mass · distance / s, at once
    VelocityChange // distance / s, at once whatever the mass
};

// Axes the simulation may not move or turn the body along (values as the authoring tools use them).
enum class RigidbodyConstraints : uint32_t
{
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags)
{
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

enum class CollisionDetectionMode
{
    Discrete,  // contacts at the step's poses: fine for bodies that move less than their size per step
    Continuous // a swept test keeps fast bodies from passing through thin walls (costs a sweep per step)
};

class Rigidbody : public ComponentOf<Rigidbody>
{
public:
    Watched<float, Rigidbody> mass{this, 1.0f}; // relative units; kept above zero
    float drag = 0.0f;                          // per second: each step velocity *= max(0, 1 - drag * step)
    float angularDrag = 0.05f;                  // the same for the angular velocity
    Watched<bool, Rigidbody> useGravity{this, true};
    // Moved only by code (transform, tweens, MovePosition); pushes dynamic bodies, is not pushed.
    Watched<bool, Rigidbody> isKinematic{this, false};
    // The simulation never turns the body (same as all three FreezeRotation constraints).
    Watched<bool, Rigidbody> freezeRotation{this, false};
    Watched<RigidbodyConstraints, Rigidbody> constraints{this, RigidbodyConstraints::None};
    Watched<CollisionDetectionMode, Rigidbody> collisionDetectionMode{this, CollisionDetectionMode::Discrete};
    // One of a crowd (soldiers, enemies): another crowd unit pushes it through the world's crowd
    // solver, which costs a few neighbours per unit however big the crowd, instead of through
    // contacts of the general solver. Walls, props, triggers and queries treat it like any body.
    // Only a body whose one solid collider is a capsule is handled so; others ignore the flag.
    Watched<bool, Rigidbody> crowdUnit{this, false};

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // World units per second. A value set here is what the next step starts from.
    glm::vec3 velocity() const { return velocity_; }
    void SetVelocity(glm::vec3 v) { velocity_ = v; }
    // Radians per second about each world axis.
    glm::vec3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(glm::vec3 w) { angularVelocity_ = w; }

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // Moves the body to this world pose during the next step. A kinematic body sweeps there and pushes
    // what is in the way; a dynamic one is placed there.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);

    glm::vec3 position() const;
    glm::quat rotation() const;

    // True while the body is part of a physics world (its object is active and a world is installed).
    bool isSimulated() const { return record_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class PhysicsWorldImpl;
    template <class, class> friend class Watched;
    // A setting the Bullet body is built from changed: the world looks at this body next step.
    void SettingChanged();

    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingAcceleration_{0.0f}; // from Force/Acceleration, consumed by the next step
    glm::vec3 movePosition_{0.0f};
    glm::quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;

    PhysicsWorld* world_ = nullptr;
    BodyRecord* record_ = nullptr;
};

} // namespace engine
