/*
 * Keeps the state that game code sets on a body and leaves the simulation to PhysicsWorld:
 * impulses change the velocity at once, while forces and move targets are stored for a later step.
 * OnEnable registers the body with its scene's world, and OnDisable or the destructor takes it out
 * again.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"

#include <algorithm>

namespace engine {

// Each Watched field is bound to the copy, not to the source. World, record, pending acceleration
// and move targets are not copied, so the copy starts unregistered.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf<Rigidbody>(other), mass(this, other.mass), drag(other.drag), angularDrag(other.angularDrag),
      useGravity(this, other.useGravity), isKinematic(this, other.isKinematic),
      freezeRotation(this, other.freezeRotation), constraints(this, other.constraints),
      collisionDetectionMode(this, other.collisionDetectionMode), crowdUnit(this, other.crowdUnit),
      velocity_(other.velocity_), angularVelocity_(other.angularVelocity_)
{}

void Rigidbody::SettingChanged()
{
    if (world_ && record_) world_->SettingChanged(*this);
}

Rigidbody::~Rigidbody()
{
    // Scenes torn down without hooks still leave the world consistent.
    if (world_) world_->Unregister(*this);
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode)
{
    // The floor keeps the divisions below finite: with mass 0, an impulse of 1 adds a velocity of
    // 10000.
    float m = std::max(mass.get(), PhysicsWorld::kMinimumMass);
    switch (mode) {
    case ForceMode::Force:
        // Adds up, so several calls before a step combine.
        pendingAcceleration_ += force / m;
        break;
    case ForceMode::Acceleration:
        pendingAcceleration_ += force;
        break;
    case ForceMode::Impulse:
        velocity_ += force / m;
        break;
    case ForceMode::VelocityChange:
        velocity_ += force;
        break;
    }
}

void Rigidbody::MovePosition(glm::vec3 position)
{
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(glm::quat rotation)
{
    moveRotation_ = glm::normalize(rotation);
    hasMoveRotation_ = true;
}

glm::vec3 Rigidbody::position() const { return transform().position(); }
glm::quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::ForScene(gameObject().scene())) world->Register(*this);
}

void Rigidbody::OnDisable()
{
    if (world_) world_->Unregister(*this);
}

} // namespace engine
