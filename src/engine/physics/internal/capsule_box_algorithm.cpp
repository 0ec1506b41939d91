#include "engine/physics/internal/capsule_box_algorithm.h"

#include "engine/physics/shape_geometry.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A sphere of radius r at c against the box: the point on the box surface, the normal pointing from
// the box towards the sphere, and the signed gap (negative when they overlap).
void SphereBox(glm::vec3 c, float r, glm::vec3 h, glm::vec3& onBox, glm::vec3& normal, float& gap)
{
    glm::vec3 q = glm::clamp(c, -h, h);
    glm::vec3 delta = c - q;
    float len2 = glm::dot(delta, delta);
    if (len2 > 1e-12f) {
        float len = std::sqrt(len2);
        onBox = q;
        normal = delta / len;
        gap = len - r;
        return;
    }
    // The centre is inside: leave through the nearest face.
    glm::vec3 room = h - glm::abs(c);
    int axis = room.x < room.y ? (room.x < room.z ? 0 : 2) : (room.y < room.z ? 1 : 2);
    float sign = c[axis] < 0.0f ? -1.0f : 1.0f;
    normal = glm::vec3(0.0f);
    normal[axis] = sign;
    onBox = c;
    onBox[axis] = sign * h[axis];
    gap = -room[axis] - r;
}

glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }

} // namespace

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), swapped_(swapped)
{
    const btCollisionObject* capsule = (swapped ? body1 : body0)->getCollisionObject();
    const btCollisionObject* box = (swapped ? body0 : body1)->getCollisionObject();
    if (m_dispatcher->needsCollision(capsule, box)) manifold_ = m_dispatcher->getNewManifold(capsule, box);
}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm()
{
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                           btManifoldResult* result)
{
    if (!manifold_) return;
    const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
    auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    result->setPersistentManifold(manifold_);

    const btTransform& boxWorld = boxWrap->getWorldTransform();
    const btTransform& capsuleWorld = capsuleWrap->getWorldTransform();
    btVector3 axis(0, 0, 0);
    axis[capsule->getUpAxis()] = capsule->getHalfHeight();
    glm::vec3 a = ToGlm(boxWorld.invXform(capsuleWorld(-axis)));
    glm::vec3 b = ToGlm(boxWorld.invXform(capsuleWorld(axis)));
    glm::vec3 h = ToGlm(box->getHalfExtentsWithMargin());
    float r = capsule->getRadius();
    glm::vec3 d = b - a;

    // The closest point, plus both ends so a capsule lying on a face rests on two points.
    float tc = SegmentBoxClosest(a, d, h);
    float candidates[3] = {tc, 0.0f, 1.0f};
    const btMatrix3x3& basis = boxWorld.getBasis();
    for (int k = 0; k < 3; ++k) {
        float t = candidates[k];
        if (k > 0 && std::abs(t - tc) < 1e-3f) continue;
        glm::vec3 onBox, normal;
        float gap;
        SphereBox(a + d * t, r, h, onBox, normal, gap);
        // Normal on the box pointing at the capsule, point on the box: the manifold was made in
        // (capsule, box) order, and the result swaps local frames as needed.
        result->addContactPoint(basis * ToBt(normal), boxWorld(ToBt(onBox)), gap);
    }
    if (manifold_->getNumContacts()) result->refreshContactPoints();
}

btCollisionAlgorithm*
CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                          const btCollisionObjectWrapper* body0,
                                                          const btCollisionObjectWrapper* body1)
{
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (memory) CapsuleBoxAlgorithm(ci, body0, body1, m_swapped);
}

} // namespace engine
