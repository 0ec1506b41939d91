#pragma once
// A collider made of a mesh's triangles (both sides collide). The mesh can be replaced at any time;
// the world reads it at the next physics step, so later edits of the same Mesh object are not seen
// until SetMesh is called again. Meant for static and kinematic geometry: a dynamic body does not
// collide through a mesh collider with other mesh colliders.
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshCollider : public ComponentOf<MeshCollider, Collider>
{
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider& other);

    const MeshPtr& sharedMesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh);

    ColliderShape Describe() const override;

private:
    MeshPtr mesh_;
    uint64_t revision_ = 0; // moves on with every SetMesh
};

} // namespace engine
