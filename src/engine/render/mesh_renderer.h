#pragma once
// Draws the MeshFilter's mesh of its object with a material. Objects sharing a mesh and material are
// drawn together in one instanced call.
#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class MeshRenderer : public ComponentOf<MeshRenderer>
{
public:
    MaterialPtr material;
    bool castShadow = false; // a soft blob under the object
    float shadowRadius = 0.5f;
};

} // namespace engine
