#pragma once
// The Bullet side of a PhysicsWorld: records of registered bodies and colliders, their (re)building,
// the pose exchange with transforms around each step, and the step itself. Internal to
// src/engine/physics; game code reaches it only through PhysicsWorld and the components.
#include "engine/physics/crowd_solver.h"
#include "engine/physics/internal/capsule_box_algorithm.h"
#include "engine/physics/internal/physics_records.h"
#include "engine/physics/internal/query_index.h"
#include "engine/physics/internal/trigger_tracker.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine {

class GameObject;
class PhysicsWorld;
class Scene;
class Transform;

// Decides which pairs of Bullet objects the broad phase hands to the narrow phase.
struct PairFilter : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

class PhysicsWorldImpl
{
public:
    explicit PhysicsWorldImpl(PhysicsWorld& owner);
    PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
    PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;
    ~PhysicsWorldImpl();

    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // A setting of the record's component changed, or a transform it depends on reported a change
    // (OnTransformChanged): the next step looks at the record again.
    void SettingChanged(BodyRecord& body);
    void SettingChanged(ColliderRecord& rec);
    void OnTransformChanged(Transform& transform, unsigned changes);

    void Step();
    // Settings and transforms into the world now; a step also gathers its crowd units on the way.
    void SyncTransforms(bool gatherCrowd = false);
    // Builds colliders and bodies that joined or were rebuilt since the last flush; queries call it
    // so that a collider enabled this frame can be found at once.
    void FlushPending();
    void OnSceneCleared();

    QueryIndex& queries() { return queries_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }
    uint64_t stepCount() const { return steps_; }

private:
    void MarkPending(ColliderRecord& rec);
    void MarkPending(BodyRecord& body);
    BodyRecord* FindBody(const Collider& collider) const;
    void ReadSettings(ColliderRecord& rec);
    void Attach(ColliderRecord& rec, BodyRecord* body);
    void Detach(ColliderRecord& rec);
    void BuildGrid(ColliderRecord& rec);
    void BuildShape(ColliderRecord& rec);
    void BuildStatic(ColliderRecord& rec);
    void BuildBody(BodyRecord& body);
    void RemoveFromWorld(ColliderRecord& rec);
    void RemoveFromWorld(BodyRecord& body);
    void ApplyBodySettings(BodyRecord& body);
    void PlaceAttached(BodyRecord& body, const Pose& bodyWorld);
    void RefreshMesh(ColliderRecord& rec);
    // Takes a Bullet object out of use now and out of the world at the next flush, together with
    // the others retired meanwhile: one pass over the pair cache instead of one per object.
    void Retire(std::unique_ptr<btCollisionObject> object);
    void RemoveRetired();
    void DetectChanges();
    void CheckCollider(ColliderRecord& rec);
    void CheckBody(BodyRecord& body);
    // Asks the transforms a built collider depends on to report their changes (Transform::Watch).
    void WatchTransforms(ColliderRecord& rec);
    void NoteChangedOn(const GameObject& go);
    void NoteChangedBelow(const Transform& t);
    // Keeps the list of static colliders in the world (no body, own object in the Bullet world).
    void SetStatic(ColliderRecord& rec, bool isStatic);
    void PushPoses(bool gatherCrowd);
    void PullPoses();
    void CheckGlobalSettings();
    // The crowd solver's copy of a crowd unit, taken after its pose and velocity were pushed.
    void GatherCrowdUnit(BodyRecord& body);
    // Unit against unit, before Bullet's step, over the units gathered by PushPoses: velocities and
    // small moves apart.
    void SolveCrowd();
    // The static surfaces each crowd unit touches after the step, for the next crowd solve.
    void CollectWalls();

    PhysicsWorld& owner_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    PairFilter filter_;
    CapsuleBoxAlgorithm::CreateFunc capsuleBox_;
    CapsuleBoxAlgorithm::CreateFunc boxCapsule_;
    btEmptyShape emptyShape_;

    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<ColliderRecord*> pendingColliders_;
    std::vector<BodyRecord*> pendingBodies_;
    // Records that reported a change since the last step; the step looks at these and no others.
    std::vector<ColliderRecord*> changedColliders_;
    std::vector<BodyRecord*> changedBodies_;
    std::vector<ColliderRecord*> checkingColliders_;
    std::vector<BodyRecord*> checkingBodies_;
    // The colliders PushPoses follows by hand, in colliders_ order when staticsInOrder_.
    std::vector<ColliderRecord*> statics_;
    bool staticsInOrder_ = true;
    // Shapes replaced since the last flush; a body out of the world may still point at them.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
    std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds_;
    std::vector<std::unique_ptr<btCollisionObject>> retiredObjects_; // still in the Bullet world
    std::vector<Collider*> scratchColliders_;

    CrowdSolver crowd_;
    std::vector<CrowdSolver::Unit> crowdUnits_;
    std::vector<BodyRecord*> crowdBodies_; // crowdUnits_[i] is crowdBodies_[i]; valid within a step
    QueryIndex queries_;
    TriggerTracker triggers_;
    glm::vec3 gravity_;
    uint64_t settingsVersion_;
    uint64_t steps_ = 0;
    int nextFilterId_ = 0;
};

} // namespace engine
