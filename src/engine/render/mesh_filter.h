#pragma once
// Holds the mesh of a scene object. Clones share the mesh until one replaces it.
#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public ComponentOf<MeshFilter>
{
public:
    MeshPtr mesh;
};

} // namespace engine
