#pragma once
// Bullet's view of a TriangleGrid: a concave shape that hands the contact code only the triangles
// near the convex shape it tests. It replaces btBvhTriangleMeshShape, whose tree costs more to build
// than the sand walls can afford on every carve.
#include "engine/physics/internal/triangle_grid.h"

#include <BulletCollision/CollisionShapes/btConcaveShape.h>

namespace engine {

ATTRIBUTE_ALIGNED16(class) GridMeshShape : public btConcaveShape
{
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    // The grid stays owned by the caller and must outlive the shape; call Refresh after rebuilding it.
    explicit GridMeshShape(const TriangleGrid* grid);
    void Refresh();

    void processAllTriangles(btTriangleCallback * callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
    void setLocalScaling(const btVector3& scaling) override { scaling_ = scaling; }
    const btVector3& getLocalScaling() const override { return scaling_; }
    void calculateLocalInertia(btScalar mass, btVector3 & inertia) const override;
    const char* getName() const override { return "GridMesh"; }

private:
    const TriangleGrid* grid_;
    btVector3 localMin_;
    btVector3 localMax_;
    btVector3 scaling_{1, 1, 1}; // scale is baked into the grid's vertices
};

} // namespace engine
