#pragma once
// Levels of detail of a model made of several renderers (a character: one renderer per moving
// bone). The renderer tests the group's one bounding sphere against the view first, so a model out
// of view costs one test and none of its pieces is touched. In view, the first level whose
// `screenRelativeTransitionHeight` the sphere's height on screen reaches is drawn (fractions of the
// view's height, largest first); below the last level's, nothing is drawn.
//
// The group also remembers how it was seen in the last frame drawn, so an animator on the same
// object can pose a model that is far away or out of view less often.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/internal/render_registry.h"
#include "engine/render/mesh.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class MeshRenderer;

// A cheaper mesh drawn at one level in place of a renderer's own: `of` is the mesh it was made from,
// and it stands in only while the renderer's filter still holds that mesh, so a part whose mesh is
// changed at run time shows its new one.
struct StandIn
{
    MeshPtr of;
    MeshPtr mesh;
};

struct LOD
{
    float screenRelativeTransitionHeight = 0.0f;
    std::vector<Ref<MeshRenderer>> renderers;
    bool castShadows = true; // false: the renderers' blob shadows are left out at this level
    // By position in `renderers`; empty, or a null stand-in: the renderer draws its own mesh.
    std::vector<StandIn> standIns{};
};

class LODGroup : public ComponentOf<LODGroup>
{
public:
    LODGroup() = default;
    LODGroup(const LODGroup&) = default;
    ~LODGroup() override;

    // The bounding sphere in this object's space: centre and diameter (world units at scale 1). It
    // must hold every level's renderers in every pose they take.
    glm::vec3 localReferencePoint{0.0f};
    float size = 1.0f;
    // From this level on, and out of view, an animator on the object poses the model every second
    // frame only: a level may be cheaper to draw while the figure is still big enough to show a
    // stutter.
    int sparsePosesFrom = 1;

    const std::vector<LOD>& lods() const { return lods_; }
    // Replaces the levels; on a live group the renderers it leaves draw on their own again and the
    // ones it takes stop doing so.
    void SetLODs(std::vector<LOD> lods);

    // How the last frame drawn saw the group: -1 nowhere (out of every view, or smaller than the last
    // level), otherwise the most detailed level any view drew. False until a frame has been drawn.
    int lastDrawnLevel() const { return lastLevel_; }
    bool drawnOnce() const { return drawnOnce_; }
    // The renderers of the largest level: what a frame counts as culled when the group is out of view.
    int rendererCount() const;
    bool Contains(const MeshRenderer& renderer) const;

    void OnEnable() override;
    void OnDisable() override;
    void VisitRefs(RefVisitor& visitor) override
    {
        for (LOD& lod : lods_) visitor(lod.renderers);
    }

private:
    friend class RenderRegistry;
    friend class ViewBuilder;
    // One frame drawn (one call of Renderer::RenderFrame) may build several views.
    void Adopt();
    void Release();
    void Seen(uint64_t frame, int level)
    {
        if (frame_ != frame) {
            frame_ = frame;
            lastLevel_ = -1;
            drawnOnce_ = true;
        }
        if (level >= 0 && (lastLevel_ < 0 || level < lastLevel_)) lastLevel_ = level;
    }

    std::vector<LOD> lods_;
    RenderRegistry::Slot slot_;
    uint64_t frame_ = 0;
    int lastLevel_ = -1;
    bool drawnOnce_ = false;
};

} // namespace engine
