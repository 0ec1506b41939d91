#pragma once
// Draws the MeshFilter's mesh of its object with a material. Objects sharing a mesh and material are
// drawn together in one instanced call.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/internal/render_registry.h"
#include "engine/render/material.h"

namespace engine {

class MeshFilter;
class LODGroup;

class MeshRenderer : public ComponentOf<MeshRenderer>
{
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;
    ~MeshRenderer() override;

    MaterialPtr material;
    bool castShadow = false; // a soft blob under the object
    float shadowRadius = 0.5f;

    // The sibling MeshFilter, found once and kept (looked for again while there is none).
    MeshFilter* filter() const;
    // The enabled LOD group that draws this renderer, if any.
    LODGroup* lodGroup() const;

    void OnEnable() override;
    void OnDisable() override;
    void VisitRefs(RefVisitor& visitor) override
    {
        visitor(filter_);
        visitor(group_);
    }

private:
    friend class RenderRegistry;
    friend class LODGroup;
    mutable Ref<MeshFilter> filter_;
    Ref<LODGroup> group_; // set by the group while it is enabled
    RenderRegistry::Slot slot_;
};

} // namespace engine
