#include "engine/physics/internal/physics_world_impl.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/internal/grid_mesh_shape.h"
#include "engine/physics/internal/pose_cache.h"
#include "engine/physics/internal/prefetch_ahead.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace engine {
namespace {

btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btTransform ToBt(const Pose& p)
{
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                       ToBt(p.position));
}
Pose ToPose(const btTransform& t)
{
    btQuaternion q = t.getRotation();
    return {ToGlm(t.getOrigin()), glm::quat(q.w(), q.x(), q.y(), q.z())};
}

Pose WorldPose(const Transform& t) { return {t.position(), t.rotation()}; }

uint64_t Ancestry(const Transform& t)
{
    uint64_t h = 1469598103934665603ull;
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        h ^= (uint64_t(p->handle().index) << 32) | p->handle().generation;
        h *= 1099511628211ull;
    }
    return h;
}

// Hash of the local poses from `t` up to, not including, `stop`: changes when any link moves,
// turns, scales or is reparented.
uint64_t LocalChain(const Transform& t, const Transform* stop)
{
    uint64_t h = 0x9E3779B97F4A7C15ull;
    auto mix = [&h](uint32_t word) {
        h ^= word;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
    };
    auto mixFloats = [&mix](const float* f, int n) {
        for (int i = 0; i < n; ++i) mix(std::bit_cast<uint32_t>(f[i]));
    };
    for (const Transform* p = &t; p && p != stop; p = p->parent()) {
        glm::vec3 pos = p->localPosition(), scale = p->localScale();
        glm::quat rot = p->localRotation();
        mixFloats(&pos.x, 3);
        mixFloats(&rot.x, 4);
        mixFloats(&scale.x, 3);
        mix(p->handle().index);
        mix(p->handle().generation);
    }
    return h;
}

constexpr int kRetiredMark = -7; // user index of Bullet objects waiting for removal
// Contact points nearer than this, world units, count as a crowd unit leaning on a surface.
constexpr float kWallTouch = 0.02f;

void InsertBySerial(std::vector<ColliderRecord*>& list, ColliderRecord* rec)
{
    auto it =
        std::lower_bound(list.begin(), list.end(), rec, [](const ColliderRecord* a, const ColliderRecord* b) {
            return a->serial < b->serial;
        });
    list.insert(it, rec);
}

RigidbodyConstraints EffectiveConstraints(const Rigidbody& rb)
{
    return rb.freezeRotation ? rb.constraints | RigidbodyConstraints::FreezeRotation : rb.constraints;
}

btVector3 Factor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                 RigidbodyConstraints z)
{
    return {HasAny(c, x) ? 0.0f : 1.0f, HasAny(c, y) ? 0.0f : 1.0f, HasAny(c, z) ? 0.0f : 1.0f};
}

bool AllRotationFrozen(RigidbodyConstraints c)
{
    uint32_t all = static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
    return (static_cast<uint32_t>(c) & all) == all;
}

// Smallest extent of a body's solids, for continuous collision thresholds.
float SmallestExtent(const BodyRecord& body)
{
    float e = 1e9f;
    for (const ColliderRecord* s : body.solids) {
        const QueryShape& q = s->query;
        switch (q.kind) {
        case ColliderShape::Kind::Box:
            e = std::min({e, q.halfExtents.x, q.halfExtents.y, q.halfExtents.z});
            break;
        case ColliderShape::Kind::Sphere:
        case ColliderShape::Kind::Capsule:
            e = std::min(e, q.radius);
            break;
        case ColliderShape::Kind::Mesh:
            break;
        }
    }
    return e < 1e9f ? e : 0.0f;
}

std::string ObjectName(const Collider& c) { return "'" + c.gameObject().name + "'"; }

// Broad-phase group and mask of a layer, kept in step with the layer matrix for the places where
// Bullet tests them itself as well as asking the pair filter (continuous-collision sweeps).
int Group(int layer) { return static_cast<int>(1u << layer); }
int Mask(int layer) { return static_cast<int>(Physics::CollisionMask(layer)); }

// What the pair filter needs of an object's tag, kept on the Bullet object itself (user index 3;
// user index 2 holds the body's filter id, 0 for none). Unstamped objects have -1 there.
constexpr int kFilterSolid = 1 << 0; // has a shape that takes part in contacts or trigger overlaps
constexpr int kFilterTrigger = 1 << 1;
constexpr int kFilterDynamic = 1 << 2;
constexpr int kFilterCrowd = 1 << 3;
constexpr int kFilterOfBody = 1 << 4; // is or follows a rigid body
constexpr int kFilterLayerShift = 8;

// Called whenever an object goes into the Bullet world, and when its tag changes while it is there.
void StampFilter(btCollisionObject& object, const ObjectTag& tag)
{
    int bits = tag.layer << kFilterLayerShift;
    if (tag.hasShape) bits |= kFilterSolid;
    if (tag.trigger) bits |= kFilterTrigger;
    if (tag.dynamic) bits |= kFilterDynamic;
    if (tag.crowd) bits |= kFilterCrowd;
    if (tag.body) bits |= kFilterOfBody;
    object.setUserIndex3(bits);
    object.setUserIndex2(tag.body ? tag.body->filterId : 0);
}

// Puts a record on a list of those to look at once, however often it is asked for.
template <class Record> void QueueOnce(Record& rec, bool& queued, std::vector<Record*>& queue)
{
    if (queued) return;
    queued = true;
    queue.push_back(&rec);
}

} // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    // Only the two words stamped on each Bullet object are read: the broad phase asks about pairs of
    // objects scattered over the whole crowd, and the records behind them would be two more misses.
    auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const int a = o0->getUserIndex3(), b = o1->getUserIndex3();
    if (!(a & b & kFilterSolid) || a < 0 || b < 0) return false;
    const int bodyA = o0->getUserIndex2();
    if (bodyA != 0 && bodyA == o1->getUserIndex2()) return false;
    if (!(Physics::CollisionMask(a >> kFilterLayerShift) & (1u << (b >> kFilterLayerShift)))) return false;
    // Unit against unit is the crowd solver's (a unit's trigger colliders have objects of their own).
    if (a & b & kFilterCrowd) return false;
    // Trigger reports need a rigid body on one side; contacts need a simulated body on one side.
    if ((a | b) & kFilterTrigger) return ((a | b) & kFilterOfBody) != 0;
    return ((a | b) & kFilterDynamic) != 0;
}

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& owner)
    : owner_(owner), dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_),
      gravity_(Physics::gravity()), settingsVersion_(Physics::settingsVersion())
{
    world_.setGravity(ToBt(gravity_));
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    boxCapsule_.m_swapped = true;
    dispatcher_.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox_);
    dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule_);
    // Static colliders are refreshed by hand when they move; only active objects need new boxes.
    world_.setForceUpdateAllAabbs(false);
    // Broad-phase boxes reach one and a half half-sizes ahead along a body's motion, so a walking
    // unit's box is moved in the tree (a query of the whole tree) every ten steps or so rather than
    // every few. The larger boxes overlap more, but crowd units' pairs with each other are dropped by
    // the filter at once: a 4000-unit step costs about a sixth less than with half a half-size.
    broadphase_.setVelocityPrediction(1.5f);
    // As many solver passes as the engine the game was tuned in; crowds need no more.
    world_.getSolverInfo().m_numIterations = 6;
}

PhysicsWorldImpl::~PhysicsWorldImpl()
{
    for (auto& body : bodies_) {
        for (ColliderRecord* c : body->triggers)
            if (c->objectInWorld) Retire(std::move(c->object));
        if (body->inWorld) Retire(std::move(body->body));
        body->rigidbody->world_ = nullptr;
        body->rigidbody->record_ = nullptr;
    }
    for (auto& rec : colliders_) {
        if (rec->objectInWorld) Retire(std::move(rec->object));
        rec->collider->world_ = nullptr;
        rec->collider->record_ = nullptr;
    }
    RemoveRetired();
    // Bodies before shapes: a body may use a collider's shape.
    bodies_.clear();
    colliders_.clear();
}

void PhysicsWorldImpl::Retire(std::unique_ptr<btCollisionObject> object)
{
    if (!object) return;
    object->setUserPointer(nullptr); // the filter and the trigger scan skip it from now on
    object->setUserIndex3(0);
    object->setUserIndex(kRetiredMark);
    retiredObjects_.push_back(std::move(object));
}

void PhysicsWorldImpl::RemoveRetired()
{
    if (retiredObjects_.empty()) return;
    struct DropRetired : btOverlapCallback
    {
        bool processOverlap(btBroadphasePair& pair) override
        {
            auto retired = [](btBroadphaseProxy* p) {
                return static_cast<btCollisionObject*>(p->m_clientObject)->getUserIndex() == kRetiredMark;
            };
            return retired(pair.m_pProxy0) || retired(pair.m_pProxy1);
        }
    } drop;
    // One pass drops every pair of every retired object; removing each object then finds few pairs.
    world_.getPairCache()->processAllOverlappingPairs(&drop, &dispatcher_);
    for (auto& object : retiredObjects_) {
        if (auto* body = btRigidBody::upcast(object.get()))
            world_.removeRigidBody(body);
        else
            world_.removeCollisionObject(object.get());
    }
    retiredObjects_.clear();
}

// ----- registration

void PhysicsWorldImpl::Register(Rigidbody& rb)
{
    auto rec = std::make_unique<BodyRecord>();
    rec->rigidbody = &rb;
    rec->handle = rb.handle();
    rec->index = bodies_.size();
    rec->pending = false;
    // Unique among the bodies in the world (it would take 2^31 registrations to come round again).
    nextFilterId_ = nextFilterId_ == std::numeric_limits<int>::max() ? 1 : nextFilterId_ + 1;
    rec->filterId = nextFilterId_;
    rb.record_ = rec.get();
    BodyRecord& body = *rec;
    bodies_.push_back(std::move(rec));
    MarkPending(body);
    // Colliders below may now belong to this body.
    rb.gameObject().GetComponentsInChildren<Collider>(true).swap(scratchColliders_);
    for (Collider* c : scratchColliders_)
        if (c->record_ && c->world_ == &owner_) MarkPending(*c->record_);
    scratchColliders_.clear();
}

void PhysicsWorldImpl::Unregister(Rigidbody& rb)
{
    BodyRecord* body = rb.record_;
    if (!body) return;
    if (body->changed) std::erase(changedBodies_, body);
    // Its colliders stay where they are until the next flush makes them static or moves them to
    // another body; a dying unit's colliders usually leave right after and are never rebuilt.
    for (auto* list : {&body->solids, &body->triggers})
        for (ColliderRecord* c : *list) {
            c->body = nullptr;
            c->tag.body = nullptr;
            if (c->objectInWorld) StampFilter(*c->object, c->tag);
            MarkPending(*c);
        }
    if (body->inWorld) Retire(std::move(body->body));
    std::erase(pendingBodies_, body);
    rb.record_ = nullptr;
    rb.world_ = nullptr;
    size_t i = body->index;
    if (body->compound) retiredCompounds_.push_back(std::move(body->compound));
    std::swap(bodies_[i], bodies_.back());
    bodies_[i]->index = i;
    bodies_.pop_back();
}

void PhysicsWorldImpl::Register(Collider& collider)
{
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &collider;
    rec->handle = collider.handle();
    rec->serial = collider.serial();
    rec->index = colliders_.size();
    rec->pending = false;
    rec->tag.collider = rec.get();
    collider.record_ = rec.get();
    ColliderRecord& r = *rec;
    colliders_.push_back(std::move(rec));
    MarkPending(r);
}

void PhysicsWorldImpl::Unregister(Collider& collider)
{
    ColliderRecord* rec = collider.record_;
    if (!rec) return;
    triggers_.Forget(*rec);
    queries_.Remove(*rec);
    // The body rebuilt at the next flush no longer uses this collider's shape; until then the shape
    // is kept alive with the retired ones.
    Detach(*rec);
    std::erase(pendingColliders_, rec);
    if (rec->changed) std::erase(changedColliders_, rec);
    SetStatic(*rec, false);
    if (rec->objectInWorld) Retire(std::move(rec->object));
    rec->object.reset();
    if (rec->btShape) retiredShapes_.push_back(std::move(rec->btShape));
    collider.record_ = nullptr;
    collider.world_ = nullptr;
    size_t i = rec->index;
    std::swap(colliders_[i], colliders_.back());
    colliders_[i]->index = i;
    colliders_.pop_back();
    staticsInOrder_ = false;
}

void PhysicsWorldImpl::SetStatic(ColliderRecord& rec, bool isStatic)
{
    if (isStatic == (rec.staticSlot >= 0)) return;
    if (isStatic) {
        rec.staticSlot = static_cast<int>(statics_.size());
        statics_.push_back(&rec);
    } else {
        auto slot = static_cast<size_t>(rec.staticSlot);
        statics_[slot] = statics_.back();
        statics_[slot]->staticSlot = static_cast<int>(slot);
        statics_.pop_back();
        rec.staticSlot = -1;
    }
    staticsInOrder_ = false;
}

void PhysicsWorldImpl::SettingChanged(BodyRecord& body) { QueueOnce(body, body.changed, changedBodies_); }

void PhysicsWorldImpl::SettingChanged(ColliderRecord& rec) { QueueOnce(rec, rec.changed, changedColliders_); }

void PhysicsWorldImpl::OnTransformChanged(Transform& transform, unsigned changes)
{
    // The request ended with the report; the colliders that depend on it are looked at next step
    // and ask again.
    if (changes & (kParentOrScaleChanged | kLocalPoseChanged))
        NoteChangedBelow(transform);
    else if (changes & kLayerChanged)
        NoteChangedOn(transform.gameObject());
}

void PhysicsWorldImpl::NoteChangedOn(const GameObject& go)
{
    for (auto& c : go.components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()))
            if (collider->record_ && collider->world_ == &owner_) SettingChanged(*collider->record_);
}

void PhysicsWorldImpl::NoteChangedBelow(const Transform& t)
{
    NoteChangedOn(t.gameObject());
    // Every built collider that is not already waiting to be looked at keeps its whole ancestry
    // watched, so a child that is not watched has none of those below it.
    for (const Transform* child : t.children())
        if (child->watched() & kParentOrScaleChanged) NoteChangedBelow(*child);
}

void PhysicsWorldImpl::WatchTransforms(ColliderRecord& rec)
{
    Transform& own = rec.collider->transform();
    own.Watch(kLayerChanged);
    // Up to the body it rides on: the pose relative to the body; all the way up: scale and ancestry.
    const Transform* body = rec.body && !rec.onBodyObject ? &rec.body->rigidbody->transform() : nullptr;
    unsigned changes = body ? kParentOrScaleChanged | kLocalPoseChanged : kParentOrScaleChanged;
    for (Transform* t = &own; t; t = t->parent()) {
        if (t == body) changes = kParentOrScaleChanged;
        t->Watch(changes);
    }
}

void PhysicsWorldImpl::MarkPending(ColliderRecord& rec) { QueueOnce(rec, rec.pending, pendingColliders_); }

void PhysicsWorldImpl::MarkPending(BodyRecord& body) { QueueOnce(body, body.pending, pendingBodies_); }

BodyRecord* PhysicsWorldImpl::FindBody(const Collider& collider) const
{
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
                if (rb->record_ && rb->world_ == &owner_ && !rb->destroyPending()) return rb->record_;
    return nullptr;
}

void PhysicsWorldImpl::Attach(ColliderRecord& rec, BodyRecord* body)
{
    rec.body = body;
    rec.tag.body = body;
    if (!body) return;
    InsertBySerial(rec.isTrigger ? body->triggers : body->solids, &rec);
    body->hasTriggers = !body->triggers.empty();
    MarkPending(*body);
}

void PhysicsWorldImpl::Detach(ColliderRecord& rec)
{
    if (!rec.body) return;
    std::erase(rec.body->solids, &rec);
    std::erase(rec.body->triggers, &rec);
    rec.body->hasTriggers = !rec.body->triggers.empty();
    MarkPending(*rec.body);
    rec.body = nullptr;
    rec.tag.body = nullptr;
}

// ----- building

void PhysicsWorldImpl::FlushPending()
{
    RemoveRetired();
    if (pendingColliders_.empty() && pendingBodies_.empty()) {
        retiredShapes_.clear();
        retiredCompounds_.clear();
        return;
    }
    // First take everything affected out of the Bullet world, then replace shapes, then rebuild.
    for (size_t i = 0; i < pendingColliders_.size(); ++i) {
        ColliderRecord& rec = *pendingColliders_[i];
        RemoveFromWorld(rec);
        if (rec.body) RemoveFromWorld(*rec.body);
        Detach(rec);
        ReadSettings(rec);
        Attach(rec, FindBody(*rec.collider));
        rec.onBodyObject = rec.body && &rec.body->rigidbody->gameObject() == &rec.collider->gameObject();
        rec.chain = rec.body && !rec.onBodyObject
                        ? LocalChain(rec.collider->transform(), &rec.body->rigidbody->transform())
                        : 0;
        WatchTransforms(rec);
    }
    for (BodyRecord* body : pendingBodies_) RemoveFromWorld(*body);
    for (ColliderRecord* rec : pendingColliders_) {
        BuildShape(*rec);
        if (!rec->body) BuildStatic(*rec);
        SetStatic(*rec, !rec->body && rec->objectInWorld);
        rec->pending = false;
    }
    for (BodyRecord* body : pendingBodies_) {
        BuildBody(*body);
        body->pending = false;
    }
    pendingColliders_.clear();
    pendingBodies_.clear();
    retiredShapes_.clear();
    retiredCompounds_.clear();
}

void PhysicsWorldImpl::ReadSettings(ColliderRecord& rec)
{
    const Collider& c = *rec.collider;
    rec.shape = c.Describe();
    rec.scale = c.transform().lossyScale();
    rec.isTrigger = c.isTrigger;
    rec.layer = std::clamp(c.gameObject().layer.get(), 0, LayerMask::kLayerCount - 1);
    rec.ancestry = Ancestry(c.transform());
    rec.tag.layer = rec.layer;
    rec.tag.trigger = rec.isTrigger;
}

void PhysicsWorldImpl::BuildGrid(ColliderRecord& rec)
{
    auto& mc = static_cast<const MeshCollider&>(*rec.collider);
    if (!mc.sharedMesh()) {
        rec.grid.Clear();
        return;
    }
    TriangleGrid::Problems p = rec.grid.Build(*mc.sharedMesh(), rec.scale);
    if (!p.badIndices && !p.degenerate && !p.partialTriangle) return;
    // Zero-area slivers are normal in carved meshes; only broken indices are worth a warning.
    if ((!p.badIndices && !p.partialTriangle) || rec.meshWarned) return;
    rec.meshWarned = true;
    std::string message = "MeshCollider on " + ObjectName(mc) + ", mesh '" + mc.sharedMesh()->name + "':";
    if (p.badIndices) message += " " + std::to_string(p.badIndices) + " triangles name missing vertices;";
    if (p.partialTriangle) message += " the index count is not a multiple of 3;";
    message += " those are left out (reported once)";
    Log::Warning(LogChannel::Physics, message);
}

void PhysicsWorldImpl::BuildShape(ColliderRecord& rec)
{
    if (rec.btShape) retiredShapes_.push_back(std::move(rec.btShape));
    if (rec.shape.kind == ColliderShape::Kind::Mesh) BuildGrid(rec);
    rec.query = MakeQueryShape(rec.shape, rec.scale, &rec.grid);
    rec.centerOffset = Pose{rec.scale * rec.shape.center, glm::quat(1, 0, 0, 0)};
    const QueryShape& q = rec.query;
    switch (q.kind) {
    case ColliderShape::Kind::Box:
        rec.btShape = std::make_unique<btBoxShape>(ToBt(q.halfExtents));
        break;
    case ColliderShape::Kind::Sphere:
        rec.btShape = std::make_unique<btSphereShape>(q.radius);
        break;
    case ColliderShape::Kind::Capsule:
        if (q.axis == 0)
            rec.btShape = std::make_unique<btCapsuleShapeX>(q.radius, 2.0f * q.halfSegment);
        else if (q.axis == 2)
            rec.btShape = std::make_unique<btCapsuleShapeZ>(q.radius, 2.0f * q.halfSegment);
        else
            rec.btShape = std::make_unique<btCapsuleShape>(q.radius, 2.0f * q.halfSegment);
        break;
    case ColliderShape::Kind::Mesh:
        rec.btShape = std::make_unique<GridMeshShape>(&rec.grid);
        break;
    }
    // An attached solid lives inside its body's object; everything else has an object of its own.
    if (rec.body && !rec.isTrigger) {
        rec.object.reset();
        return;
    }
    if (!rec.object) rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.btShape.get());
    rec.object->setUserPointer(&rec.tag);
    rec.object->setFriction(0.5f);
    rec.object->setRestitution(0.0f);
    rec.tag.dynamic = false;
    rec.tag.hasShape = true;
}

void PhysicsWorldImpl::BuildStatic(ColliderRecord& rec)
{
    Pose pose = WorldPose(rec.collider->transform());
    rec.lastTransform = pose;
    rec.world = pose * rec.centerOffset;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (rec.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rec.object->setCollisionFlags(flags);
    rec.object->setWorldTransform(ToBt(rec.world));
    StampFilter(*rec.object, rec.tag);
    world_.addCollisionObject(rec.object.get(), Group(rec.layer), Mask(rec.layer));
    rec.object->forceActivationState(ISLAND_SLEEPING);
    rec.objectInWorld = true;
    queries_.Place(rec);
}

void PhysicsWorldImpl::BuildBody(BodyRecord& body)
{
    Rigidbody& rb = *body.rigidbody;
    Pose objectWorld = WorldPose(rb.transform());
    for (auto* list : {&body.solids, &body.triggers})
        for (ColliderRecord* c : *list)
            c->attachFrame = c->onBodyObject ? c->centerOffset
                                             : objectWorld.Inverse() * WorldPose(c->collider->transform()) *
                                                   c->centerOffset;

    btCollisionShape* shape = &emptyShape_;
    if (body.compound) retiredCompounds_.push_back(std::move(body.compound));
    body.bodyFromObject = Pose{};
    if (body.solids.size() == 1) {
        shape = body.solids[0]->btShape.get();
        body.bodyFromObject = body.solids[0]->attachFrame;
    } else if (body.solids.size() > 1) {
        body.compound = std::make_unique<btCompoundShape>();
        for (ColliderRecord* c : body.solids)
            body.compound->addChildShape(ToBt(c->attachFrame), c->btShape.get());
        shape = body.compound.get();
    }
    if (!body.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, btVector3(1, 1, 1));
        info.m_linearDamping = 0.0f; // drag is applied by hand, as v * (1 - drag * dt)
        info.m_angularDamping = 0.0f;
        info.m_friction = 0.5f;
        info.m_restitution = 0.0f;
        body.body = std::make_unique<btRigidBody>(info);
    }
    body.body->setCollisionShape(shape);
    body.body->setUserPointer(&body.tag);
    body.tag.body = &body;
    body.tag.collider = nullptr;
    body.tag.hasShape = !body.solids.empty();
    body.tag.layer = body.solids.empty()
                         ? std::clamp(rb.gameObject().layer.get(), 0, LayerMask::kLayerCount - 1)
                         : body.solids[0]->layer;
    // Decided before the body enters the broad phase, which filters its pairs as it goes in.
    body.crowdUnit = rb.crowdUnit;
    body.crowd =
        rb.crowdUnit && body.solids.size() == 1 && body.solids[0]->query.kind == ColliderShape::Kind::Capsule;
    body.tag.crowd = body.crowd;
    if (body.crowd) {
        const ColliderRecord& capsule = *body.solids[0];
        body.unitId = capsule.serial + 1;
        body.unitRadius = capsule.query.radius;
        body.unitHalfSegment = capsule.query.halfSegment;
        body.unitAxis = static_cast<uint8_t>(capsule.query.axis);
    }
    body.wallCount = 0;
    body.stillSteps = 0;
    ApplyBodySettings(body);

    Pose bodyWorld = objectWorld * body.bodyFromObject;
    btTransform t = ToBt(bodyWorld);
    body.body->setWorldTransform(t);
    body.body->setInterpolationWorldTransform(t);
    if (!body.kinematic) {
        body.body->setLinearVelocity(ToBt(rb.velocity_));
        body.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    } else {
        body.body->setLinearVelocity(btVector3(0, 0, 0));
        body.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    body.body->setInterpolationLinearVelocity(body.body->getLinearVelocity());
    body.body->setInterpolationAngularVelocity(body.body->getAngularVelocity());
    body.body->setFlags(body.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    StampFilter(*body.body, body.tag);
    world_.addRigidBody(body.body.get(), Group(body.tag.layer), Mask(body.tag.layer));
    body.body->setGravity(body.gravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    // Crowd units never sleep: a sleeping body would skip its contacts and triggers.
    body.body->forceActivationState(DISABLE_DEACTIVATION);
    body.inWorld = true;
    body.lastTransform = objectWorld;

    for (ColliderRecord* c : body.triggers) {
        c->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c->bodyToCollider = body.bodyFromObject.Inverse() * c->attachFrame;
        c->world = bodyWorld * c->bodyToCollider;
        c->object->setWorldTransform(ToBt(c->world));
        StampFilter(*c->object, c->tag);
        world_.addCollisionObject(c->object.get(), Group(c->layer), Mask(c->layer));
        c->object->forceActivationState(DISABLE_DEACTIVATION);
        c->objectInWorld = true;
    }
    for (ColliderRecord* c : body.solids) c->bodyToCollider = body.bodyFromObject.Inverse() * c->attachFrame;
    PlaceAttached(body, bodyWorld);
}

void PhysicsWorldImpl::ApplyBodySettings(BodyRecord& body)
{
    const Rigidbody& rb = *body.rigidbody;
    btRigidBody& b = *body.body;
    body.kinematic = rb.isKinematic;
    body.mass = std::max(rb.mass.get(), PhysicsWorld::kMinimumMass);
    body.gravity = rb.useGravity;
    body.constraints = EffectiveConstraints(rb);
    body.detection = rb.collisionDetectionMode;
    body.tag.dynamic = !body.kinematic;
    StampFilter(b, body.tag);

    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (body.kinematic) {
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(body.mass, body.mass, body.mass);
        if (!body.solids.empty()) b.getCollisionShape()->calculateLocalInertia(body.mass, inertia);
        b.setMassProps(body.mass, inertia);
    }
    b.setCollisionFlags(flags);
    b.updateInertiaTensor();
    RigidbodyConstraints c = body.constraints;
    using RC = RigidbodyConstraints;
    b.setLinearFactor(Factor(c, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ));
    b.setAngularFactor(Factor(c, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ));
    float extent = SmallestExtent(body);
    if (body.detection == CollisionDetectionMode::Continuous && extent > 0.0f) {
        b.setCcdMotionThreshold(extent * 0.5f);
        b.setCcdSweptSphereRadius(extent * 0.8f);
    } else {
        b.setCcdMotionThreshold(0.0f);
        b.setCcdSweptSphereRadius(0.0f);
    }
}

void PhysicsWorldImpl::PlaceAttached(BodyRecord& body, const Pose& bodyWorld)
{
    for (ColliderRecord* c : body.solids) {
        c->world = bodyWorld * c->bodyToCollider;
        queries_.Place(*c);
    }
    for (ColliderRecord* c : body.triggers) {
        c->world = bodyWorld * c->bodyToCollider;
        c->object->setWorldTransform(ToBt(c->world));
        queries_.Place(*c);
    }
}

void PhysicsWorldImpl::RemoveFromWorld(ColliderRecord& rec)
{
    if (!rec.objectInWorld) return;
    world_.removeCollisionObject(rec.object.get());
    rec.objectInWorld = false;
}

void PhysicsWorldImpl::RemoveFromWorld(BodyRecord& body)
{
    for (ColliderRecord* c : body.triggers) RemoveFromWorld(*c);
    if (!body.inWorld) return;
    world_.removeRigidBody(body.body.get());
    body.inWorld = false;
}

void PhysicsWorldImpl::RefreshMesh(ColliderRecord& rec)
{
    // A static wall whose mesh was replaced: rebuild the triangles in place. The object keeps its
    // broad-phase entry; contact points cached against the old triangles are dropped.
    BuildGrid(rec);
    rec.shape.meshRevision = rec.collider->Describe().meshRevision;
    static_cast<GridMeshShape*>(rec.btShape.get())->Refresh();
    world_.updateSingleAabb(rec.object.get());
    for (int i = 0, n = dispatcher_.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        if (m->getBody0() == rec.object.get() || m->getBody1() == rec.object.get()) m->clearManifold();
    }
    queries_.Place(rec);
    if (Log::Enabled(LogChannel::Physics, LogLevel::Debug))
        Log::Debug(LogChannel::Physics, "mesh collider of '" + rec.collider->gameObject().name +
                                            "' rebuilt at revision " +
                                            std::to_string(rec.shape.meshRevision));
}

// ----- stepping

void PhysicsWorldImpl::CheckGlobalSettings()
{
    if (Physics::gravity() != gravity_) {
        gravity_ = Physics::gravity();
        world_.setGravity(ToBt(gravity_));
        for (auto& body : bodies_)
            if (body->body && body->gravity) body->body->setGravity(ToBt(gravity_));
    }
    if (Physics::settingsVersion() != settingsVersion_) {
        // The layer matrix changed: rebuild every object so the broad phase filters its pairs afresh.
        settingsVersion_ = Physics::settingsVersion();
        for (auto& rec : colliders_) MarkPending(*rec);
        for (auto& body : bodies_) MarkPending(*body);
    }
}

void PhysicsWorldImpl::DetectChanges()
{
    // Only the records that reported a change since the last step, in the order of the record lists:
    // rebuilds then reach the Bullet world in the same order whatever order the changes came in.
    auto byIndex = [](const auto* a, const auto* b) { return a->index < b->index; };
    if (!changedColliders_.empty()) {
        checkingColliders_.swap(changedColliders_);
        std::sort(checkingColliders_.begin(), checkingColliders_.end(), byIndex);
        for (ColliderRecord* rec : checkingColliders_) {
            rec->changed = false;
            CheckCollider(*rec);
        }
        checkingColliders_.clear();
    }
    if (!changedBodies_.empty()) {
        checkingBodies_.swap(changedBodies_);
        std::sort(checkingBodies_.begin(), checkingBodies_.end(), byIndex);
        for (BodyRecord* body : checkingBodies_) {
            body->changed = false;
            CheckBody(*body);
        }
        checkingBodies_.clear();
    }
}

void PhysicsWorldImpl::CheckCollider(ColliderRecord& rec)
{
    if (rec.pending) return; // the flush reads everything afresh
    const Collider& c = *rec.collider;
    ColliderShape shape = c.Describe();
    glm::vec3 scale = c.transform().lossyScale();
    int layer = std::clamp(c.gameObject().layer.get(), 0, LayerMask::kLayerCount - 1);
    bool same = scale == rec.scale && c.isTrigger == rec.isTrigger && layer == rec.layer;
    if (!(shape == rec.shape) || !same) {
        ColliderShape withOldMesh = shape;
        withOldMesh.meshRevision = rec.shape.meshRevision;
        if (same && withOldMesh == rec.shape && !rec.body && rec.objectInWorld)
            RefreshMesh(rec);
        else
            MarkPending(rec);
    } else if (!rec.body) {
        // Static: a new parent may put it under a body.
        if (Ancestry(c.transform()) != rec.ancestry) MarkPending(rec);
    } else if (!rec.onBodyObject) {
        // On a child of its body: rebuilt when the child moves relative to the body or is moved
        // elsewhere in the tree.
        if (LocalChain(c.transform(), &rec.body->rigidbody->transform()) != rec.chain) MarkPending(rec);
    }
    if (!rec.pending) WatchTransforms(rec);
}

void PhysicsWorldImpl::CheckBody(BodyRecord& body)
{
    if (body.pending || !body.body) return;
    const Rigidbody& rb = *body.rigidbody;
    if (rb.isKinematic != body.kinematic || rb.crowdUnit != body.crowdUnit) {
        MarkPending(body);
        return;
    }
    if (std::max(rb.mass.get(), PhysicsWorld::kMinimumMass) != body.mass ||
        EffectiveConstraints(rb) != body.constraints || rb.collisionDetectionMode != body.detection)
        ApplyBodySettings(body);
    if (rb.useGravity != body.gravity) {
        body.gravity = rb.useGravity;
        body.body->setGravity(body.gravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    }
}

void PhysicsWorldImpl::PushPoses(bool gatherCrowd)
{
    const float dt = Time::kFixedDeltaTime;
    if (gatherCrowd) {
        crowdUnits_.clear();
        crowdBodies_.clear();
    }
    PoseCache poses;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        PrefetchAhead(bodies_, i);
        BodyRecord& body = *bodies_[i];
        if (!body.inWorld) continue;
        Rigidbody& rb = *body.rigidbody;
        btRigidBody& b = *body.body;
        Pose objectWorld = poses.Read(rb.transform());
        bool moved = !(objectWorld == body.lastTransform);
        if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
            Pose target = objectWorld;
            if (rb.hasMovePosition_) target.position = rb.movePosition_;
            if (rb.hasMoveRotation_) target.rotation = rb.moveRotation_;
            rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
            btTransform t = ToBt(target * body.bodyFromObject);
            if (moved) {
                // Code placed the object as well: start the sweep from there.
                btTransform from = ToBt(objectWorld * body.bodyFromObject);
                b.setWorldTransform(from);
                b.setInterpolationWorldTransform(from);
            }
            b.setWorldTransform(t);
            // A kinematic body keeps its previous pose as the interpolation start, so Bullet gives it
            // the velocity of the move; a dynamic body is simply placed.
            if (!body.kinematic) b.setInterpolationWorldTransform(t);
            PlaceAttached(body, ToPose(t));
            if (body.kinematic) {
                poses.Write(rb.transform(), target, true);
                target = poses.Read(rb.transform());
            }
            body.lastTransform = target;
        } else if (moved) {
            // Moved by code (a tween, a teleport, a new parent): the body jumps there.
            btTransform t = ToBt(objectWorld * body.bodyFromObject);
            b.setWorldTransform(t);
            b.setInterpolationWorldTransform(t);
            body.lastTransform = objectWorld;
            body.wallCount = 0; // it left the surfaces it leaned on
            PlaceAttached(body, ToPose(t));
        }
        if (!body.kinematic) {
            float damp = std::clamp(1.0f - rb.drag * dt, 0.0f, 1.0f);
            float angularDamp = std::clamp(1.0f - rb.angularDrag * dt, 0.0f, 1.0f);
            glm::vec3 v = (rb.velocity_ + rb.pendingAcceleration_ * dt) * damp;
            rb.pendingAcceleration_ = glm::vec3(0.0f);
            b.setLinearVelocity(ToBt(v) * b.getLinearFactor());
            b.setAngularVelocity(ToBt(rb.angularVelocity_ * angularDamp) * b.getAngularFactor());
        }
        // While the body is at hand: nothing changes it between here and the crowd solve.
        if (gatherCrowd && body.crowd) GatherCrowdUnit(body);
    }
    poses.Forget();
    // Static colliders in the order of colliders_, as Bullet's broad phase must see their moves.
    if (!staticsInOrder_) {
        std::sort(statics_.begin(), statics_.end(),
                  [](const ColliderRecord* a, const ColliderRecord* b) { return a->index < b->index; });
        for (size_t k = 0; k < statics_.size(); ++k) statics_[k]->staticSlot = static_cast<int>(k);
        staticsInOrder_ = true;
    }
    for (ColliderRecord* recPtr : statics_) {
        ColliderRecord& rec = *recPtr;
        Pose pose = poses.Read(rec.collider->transform());
        if (pose == rec.lastTransform) continue;
        rec.lastTransform = pose;
        rec.world = pose * rec.centerOffset;
        rec.object->setWorldTransform(ToBt(rec.world));
        world_.updateSingleAabb(rec.object.get());
        queries_.Place(rec);
    }
}

void PhysicsWorldImpl::PullPoses()
{
    PoseCache poses;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        PrefetchAhead(bodies_, i);
        BodyRecord& body = *bodies_[i];
        if (!body.inWorld || body.kinematic) continue;
        Rigidbody& rb = *body.rigidbody;
        const btRigidBody& b = *body.body;
        Pose bodyWorld = ToPose(b.getWorldTransform());
        Transform& t = rb.transform();
        // A body that cannot turn keeps the rotation code gave its transform.
        poses.Write(t, bodyWorld * body.bodyFromObject.Inverse(), !AllRotationFrozen(body.constraints));
        body.lastTransform = poses.Read(t);
        rb.velocity_ = ToGlm(b.getLinearVelocity());
        rb.angularVelocity_ = ToGlm(b.getAngularVelocity());
        for (ColliderRecord* c : body.solids) queries_.MarkMoved(*c);
        if (!body.hasTriggers) continue;
        for (ColliderRecord* c : body.triggers) {
            // Trigger objects ride along by hand; Bullet reads them at the start of the next step.
            c->world = bodyWorld * c->bodyToCollider;
            c->object->setWorldTransform(ToBt(c->world));
            queries_.MarkMoved(*c);
        }
    }
}

void PhysicsWorldImpl::SyncTransforms(bool gatherCrowd)
{
    CheckGlobalSettings();
    DetectChanges();
    FlushPending();
    PushPoses(gatherCrowd);
}

void PhysicsWorldImpl::GatherCrowdUnit(BodyRecord& body)
{
    const btRigidBody& b = *body.body;
    const btTransform& t = b.getWorldTransform();
    // The body's frame is the capsule's; a tilted capsule is seen as its upright bounding disc.
    btVector3 axis = t.getBasis().getColumn(body.unitAxis);
    float across = std::sqrt(axis.x() * axis.x() + axis.z() * axis.z());
    CrowdSolver::Unit u;
    u.id = body.unitId;
    u.position = ToGlm(t.getOrigin());
    u.velocity = {b.getLinearVelocity().x(), b.getLinearVelocity().z()};
    u.radius = body.unitRadius + body.unitHalfSegment * across;
    u.halfHeight = body.unitRadius + body.unitHalfSegment * std::abs(axis.y());
    if (!body.kinematic)
        u.inverseMass = glm::vec2(b.getLinearFactor().x(), b.getLinearFactor().z()) / body.mass;
    u.layerBit = 1u << body.tag.layer;
    u.collidesWith = Physics::CollisionMask(body.tag.layer);
    std::copy(std::begin(body.walls), std::end(body.walls), std::begin(u.walls));
    u.wallCount = body.wallCount;
    u.stillSteps = body.stillSteps;
    crowdUnits_.push_back(u);
    crowdBodies_.push_back(&body);
}

void PhysicsWorldImpl::SolveCrowd()
{
    crowd_.Solve(crowdUnits_, Time::kFixedDeltaTime);
    for (size_t k = 0; k < crowdUnits_.size(); ++k) {
        const CrowdSolver::Unit& u = crowdUnits_[k];
        BodyRecord& body = *crowdBodies_[k];
        body.stillSteps = u.stillSteps;
        if (body.kinematic) continue;
        btRigidBody& b = *body.body;
        btVector3 v = b.getLinearVelocity();
        b.setLinearVelocity(btVector3(u.velocity.x, v.y(), u.velocity.y));
        if (u.shift == glm::vec2(0.0f)) continue;
        btTransform t = b.getWorldTransform();
        t.setOrigin(t.getOrigin() + btVector3(u.shift.x, 0.0f, u.shift.y));
        b.setWorldTransform(t);
        b.setInterpolationWorldTransform(t);
        if (!body.hasTriggers) continue;
        for (ColliderRecord* c : body.triggers) {
            c->world = ToPose(t) * c->bodyToCollider;
            c->object->setWorldTransform(ToBt(c->world));
        }
    }
}

void PhysicsWorldImpl::CollectWalls()
{
    for (BodyRecord* body : crowdBodies_) body->wallCount = 0;
    for (int i = 0, n = dispatcher_.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        auto* a = static_cast<const ObjectTag*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<const ObjectTag*>(m->getBody1()->getUserPointer());
        if (!a || !b) continue;
        float sign = 1.0f; // normalWorldOnB points from the second object to the first
        if (!a->crowd) {
            std::swap(a, b);
            sign = -1.0f;
        }
        // Only what does not give counts as a wall: static and kinematic solids. (Triggers, left out
        // here, are the only objects built without contact response, so their flags need no look.)
        if (!a->crowd || b->crowd || b->trigger || b->dynamic || !a->body) continue;
        BodyRecord& body = *a->body;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > kWallTouch) continue;
            glm::vec2 normal(pt.m_normalWorldOnB.x() * sign, pt.m_normalWorldOnB.z() * sign);
            float length = glm::length(normal);
            // Floors and ceilings hold nobody back sideways.
            if (length < 0.3f) continue;
            normal /= length;
            bool known = false;
            for (int k = 0; k < body.wallCount && !known; ++k)
                known = glm::dot(body.walls[k], normal) > 0.95f;
            if (!known && body.wallCount < CrowdSolver::kMaxWalls) body.walls[body.wallCount++] = normal;
        }
    }
}

void PhysicsWorldImpl::Step()
{
    SyncTransforms(true);
    SolveCrowd();
    world_.stepSimulation(Time::kFixedDeltaTime, 0, Time::kFixedDeltaTime);
    ++steps_;
    PullPoses();
    CollectWalls();
    triggers_.Collect(dispatcher_);
    triggers_.Deliver();
}

void PhysicsWorldImpl::OnSceneCleared()
{
    FlushPending();
    triggers_.Clear();
}

} // namespace engine
