#include "engine/physics/mesh_collider.h"

namespace engine {
namespace {
uint64_t NextRevision()
{
    static uint64_t counter = 0;
    return ++counter;
}
} // namespace

// The copy shares the mesh data, as renderers do, but is read into a world of its own.
MeshCollider::MeshCollider(const MeshCollider& other)
    : ComponentOf<MeshCollider, Collider>(other), mesh_(other.mesh_), revision_(NextRevision())
{}

void MeshCollider::SetMesh(MeshPtr mesh)
{
    mesh_ = std::move(mesh);
    revision_ = NextRevision();
    SettingChanged();
}

ColliderShape MeshCollider::Describe() const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.meshRevision = revision_;
    return s;
}

} // namespace engine
