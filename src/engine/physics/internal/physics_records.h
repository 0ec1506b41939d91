#pragma once
// What the physics world keeps for each registered Rigidbody and Collider: the Bullet objects, the
// settings they were built from (to notice changes) and the poses last exchanged with the transforms.
// Internal to src/engine/physics.
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/crowd_solver.h"
#include "engine/physics/internal/triangle_grid.h"
#include "engine/physics/pose.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_geometry.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

struct btDbvtNode;

namespace engine {

struct BodyRecord;
struct ColliderRecord;

// Read by the broad-phase filter and the trigger scan from a Bullet object's user pointer.
struct ObjectTag
{
    BodyRecord* body = nullptr;         // the body this object is or follows; null for static colliders
    ColliderRecord* collider = nullptr; // null for a body's own object
    int layer = 0;
    bool trigger = false;
    bool dynamic = false; // a simulated (non-kinematic) body's own object
    bool hasShape = true; // false for a body without solid colliders
    bool crowd = false;   // a crowd unit's own object: its contacts with other units are not Bullet's
};

struct ColliderRecord
{
    ObjectTag tag;
    Collider* collider = nullptr;
    Handle handle;
    uint64_t serial = 0;
    size_t index = 0; // in PhysicsWorldImpl::colliders_

    BodyRecord* body = nullptr;
    bool onBodyObject = false; // on the same scene object as its body
    bool pending = true;       // waiting for (re)build at the next flush
    bool changed = false;      // reported a change: looked at by the next step's DetectChanges

    // Settings the Bullet side was built from.
    ColliderShape shape;
    glm::vec3 scale{1.0f};
    bool isTrigger = false;
    int layer = 0;
    uint64_t ancestry = 0; // static: hash of the ancestor chain, to notice reparenting
    uint64_t chain = 0;    // attached to a body on another object: hash of the local poses up to it

    TriangleGrid grid;       // mesh colliders
    bool meshWarned = false; // a broken mesh is reported once per collider
    QueryShape query;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object; // own Bullet object: static or trigger colliders
    bool objectInWorld = false;

    Pose centerOffset;   // collider frame relative to its transform (the scaled centre)
    Pose attachFrame;    // attached: collider frame relative to the body's scene object
    Pose bodyToCollider; // attached: collider frame relative to the Bullet body's frame
    Pose world;          // collider frame in the world, as of the last sync or step
    Pose lastTransform;  // static: the transform's world pose last pushed

    btDbvtNode* leaf = nullptr;
    int leafLayer = -1;
    int dirtySlot = -1;  // position in the query index's list of moved colliders, -1 when placed
    int staticSlot = -1; // position in the world's list of static colliders, -1 when not one
};

struct BodyRecord
{
    ObjectTag tag;
    Rigidbody* rigidbody = nullptr;
    Handle handle;
    uint64_t serial = 0;
    size_t index = 0; // in PhysicsWorldImpl::bodies_
    bool pending = true;
    bool changed = false; // a setting was written: looked at by the next step's DetectChanges

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    bool inWorld = false;
    std::vector<ColliderRecord*> solids;   // by serial; compound child i is solids[i]
    std::vector<ColliderRecord*> triggers; // by serial

    Pose bodyFromObject; // the Bullet body's frame relative to the scene object's transform
    Pose lastTransform;  // the transform's world pose last exchanged with the body

    // Settings applied to the Bullet body.
    float mass = 1.0f;
    bool kinematic = false;
    bool gravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    bool crowdUnit = false; // as asked by the Rigidbody when built

    // Crowd units: handled by the crowd solver (crowdUnit and one upright capsule).
    bool crowd = false;
    int stillSteps = 0;
    glm::vec2 walls[CrowdSolver::kMaxWalls] = {}; // static surfaces touched in the last step
    int wallCount = 0;
};

} // namespace engine
