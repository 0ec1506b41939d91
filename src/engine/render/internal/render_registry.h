#pragma once
// The renderers of one live scene that can draw, kept as flat lists by the renderers and LOD groups
// themselves: a renderer joins when it is enabled on an active object and leaves when it is disabled,
// deactivated or destroyed. Drawing walks these lists instead of searching the scene and casting.
// Renderers that belong to an enabled LOD group are not in the renderer list: their group is, and it
// draws them only when its one bounding sphere is in view.
#include <cstdint>
#include <vector>

namespace engine {

class Scene;
class MeshRenderer;
class LODGroup;

class RenderRegistry
{
public:
    // The registry of `scene`; made on first use and kept for the process (there are a few scenes).
    static RenderRegistry& Of(const Scene* scene);

    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<LODGroup*>& groups() const { return groups_; }

    // Where an entry sits, kept by its owner; copies (clones) start outside every list.
    struct Slot
    {
        RenderRegistry* registry = nullptr;
        uint32_t index = 0;
        Slot() = default;
        Slot(const Slot&) {}
        // Keeps its own place and copies nothing, so assigning itself is as safe as any other.
        // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
        Slot& operator=(const Slot&) { return *this; }
    };

    void Add(MeshRenderer& renderer);
    void Add(LODGroup& group);
    // Leaves whichever registry the entry is in; nothing when it is in none.
    static void Remove(MeshRenderer& renderer);
    static void Remove(LODGroup& group);

private:
    std::vector<MeshRenderer*> renderers_;
    std::vector<LODGroup*> groups_;
};

} // namespace engine
