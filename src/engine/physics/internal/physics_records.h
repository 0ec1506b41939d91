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

// Read by the trigger scan and the crowd's wall search from a Bullet object's user pointer. The
// broad-phase filter reads a copy of the bits it needs stamped on the Bullet object itself.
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

// A search of the query index reads the first two cache lines of every collider it finds, the
// index's own upkeep those and the third, the change detection the second to the fourth; the Bullet
// side and the rest sit behind.
struct alignas(64) ColliderRecord
{
    Pose world; // collider frame in the world, as of the last sync or step
    QueryShape query;
    BodyRecord* body = nullptr;
    btDbvtNode* leaf = nullptr;
    int leafLayer = -1;
    int dirtySlot = -1; // position in the query index's list of moved colliders, -1 when placed
    Collider* collider = nullptr;
    uint64_t serial = 0;

    alignas(64) Pose bodyToCollider; // attached: collider frame relative to the Bullet body's frame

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

    std::unique_ptr<btCollisionObject> object; // own Bullet object: static or trigger colliders
    ObjectTag tag;
    Handle handle;
    size_t index = 0; // in PhysicsWorldImpl::colliders_

    TriangleGrid grid;       // mesh colliders
    bool meshWarned = false; // a broken mesh is reported once per collider
    std::unique_ptr<btCollisionShape> btShape;
    bool objectInWorld = false;

    Pose centerOffset;   // collider frame relative to its transform (the scaled centre)
    Pose attachFrame;    // attached: collider frame relative to the body's scene object
    Pose lastTransform;  // static: the transform's world pose last pushed
    int staticSlot = -1; // position in the world's list of static colliders, -1 when not one
};

// Every step walks all bodies several times (poses in with the crowd units, crowd units out, poses
// out, walls), and in a crowd of thousands each record touched is a cache miss of its own. So each
// walk finds what it needs in one or two cache lines: the first is read by all of them, the second
// by the crowd units' walks, the third by the poses out; the rest sits behind.
struct alignas(64) BodyRecord
{
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    Pose lastTransform; // the transform's world pose last exchanged with the body
    bool inWorld = false;
    bool pending = true;
    bool kinematic = false; // as applied to the Bullet body, like the settings further down
    bool gravity = true;
    bool crowdUnit = false; // as asked by the Rigidbody when built
    // Crowd units: handled by the crowd solver (crowdUnit and one upright capsule).
    bool crowd = false;
    bool hasTriggers = false; // !triggers.empty()
    uint8_t unitAxis = 1;     // of a crowd unit's capsule: 0, 1, 2 for X, Y, Z
    int stillSteps = 0;
    int wallCount = 0;
    float mass = 1.0f;

    ObjectTag tag;
    glm::vec2 walls[CrowdSolver::kMaxWalls] = {}; // static surfaces touched in the last step
    // A crowd unit's capsule as the crowd solver sees it, taken from its collider when built.
    float unitRadius = 0.0f;
    float unitHalfSegment = 0.0f;
    uint64_t unitId = 0;

    Pose bodyFromObject; // the Bullet body's frame relative to the scene object's transform
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    std::vector<ColliderRecord*> solids; // by serial; compound child i is solids[i]
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;

    std::vector<ColliderRecord*> triggers; // by serial
    Handle handle;
    uint64_t serial = 0;
    size_t index = 0;     // in PhysicsWorldImpl::bodies_
    int filterId = 0;     // stamped on its Bullet objects for the pair filter; never 0
    bool changed = false; // a setting was written: looked at by the next step's DetectChanges
    std::unique_ptr<btCompoundShape> compound;
};

} // namespace engine
