/*
 * Answers Bullet's box queries from a cached copy of the grid's bounds, but reads triangles
 * straight from the grid on every call. After the grid is rebuilt the triangles are new at once,
 * while the box stays old until Refresh runs.
 */
#include "engine/physics/internal/grid_mesh_shape.h"

#include <LinearMath/btAabbUtil2.h>

namespace engine {

GridMeshShape::GridMeshShape(const TriangleGrid* grid) : grid_(grid)
{
    // A concave type no Bullet code path special-cases, so the generic triangle callbacks are used.
    m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
    m_collisionMargin = 0.0f;
    Refresh();
}

void GridMeshShape::Refresh()
{
    if (grid_ && !grid_->empty()) {
        glm::vec3 lo = grid_->boundsMin(), hi = grid_->boundsMax();
        localMin_ = btVector3(lo.x, lo.y, lo.z);
        localMax_ = btVector3(hi.x, hi.y, hi.z);
    } else {
        // With a null or empty grid the box shrinks to a point at the local origin.
        localMin_ = localMax_ = btVector3(0, 0, 0);
    }
}

void GridMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                        const btVector3& aabbMax) const
{
    if (!grid_) return;
    glm::vec3 lo(aabbMin.x(), aabbMin.y(), aabbMin.z()), hi(aabbMax.x(), aabbMax.y(), aabbMax.z());
    grid_->ForEachInBox(lo, hi, [&](size_t t) {
        const glm::vec3* v = grid_->Triangle(t);
        btVector3 tri[3] = {btVector3(v[0].x, v[0].y, v[0].z), btVector3(v[1].x, v[1].y, v[1].z),
                            btVector3(v[2].x, v[2].y, v[2].z)};
        // Passes the source index rather than the grid's own t; the part number is always 0.
        callback->processTriangle(tri, 0, grid_->SourceIndex(t));
    });
}

void GridMeshShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const
{
    btTransformAabb(localMin_, localMax_, getMargin(), t, aabbMin, aabbMax);
}

void GridMeshShape::calculateLocalInertia(btScalar mass, btVector3& inertia) const
{
    // As a box around the triangles; only meaningful if someone puts a mesh on a dynamic body.
    btVector3 e = (localMax_ - localMin_) * 0.5f;
    // Solid box formula on half extents: mass 3 with half extents (1, 2, 3) gives m = 1 and
    // inertia (13, 10, 5).
    btScalar m = mass / 3.0f;
    inertia = btVector3(m * (e.y() * e.y() + e.z() * e.z()), m * (e.x() * e.x() + e.z() * e.z()),
                        m * (e.x() * e.x() + e.y() * e.y()));
}

} // namespace engine
