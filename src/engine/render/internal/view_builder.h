#pragma once
// Turns the scene, seen by one camera, into a RenderView: every visible mesh renderer, sprite, 3D
// label, particle and blob shadow becomes an instance; instances that share a mesh and a material
// become one batch (one draw call), so the number of calls does not grow with the crowd.
// Transparent things are sorted back to front and merged only where neighbours share a batch.
#include "engine/render/render_stats.h"
#include "engine/render/render_view.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class LODGroup;
struct StandIn;
class MeshRenderer;
class Scene;

class ViewBuilder
{
public:
    ViewBuilder();

    // Fills `out` with what `camera` sees in a viewport of `viewport` pixels and adds the work to
    // `stats`.
    void Build(Scene& scene, const Camera& camera, glm::ivec4 viewport, RenderView& out, RenderStats& stats);

    // A new frame begins: views built from now on count as one frame for the LOD groups' memory of
    // how they were seen.
    void NextFrame() { ++frame_; }

    // Materials used when a renderer has none, and for sprites, labels, particles and shadows.
    const MaterialPtr& defaultMaterial() const { return defaultMaterial_; }
    const MaterialPtr& defaultParticleMaterial() const { return particleMaterial_; }

private:
    struct BatchKey
    {
        const Mesh* mesh;
        const Material* material;
        friend bool operator==(const BatchKey&, const BatchKey&) = default;
    };
    struct BatchKeyHash
    {
        size_t operator()(const BatchKey& k) const
        {
            return std::hash<const void*>()(k.mesh) * 31u ^ std::hash<const void*>()(k.material);
        }
    };
    struct Bucket
    {
        MeshPtr mesh;
        MaterialPtr material;
        std::vector<InstanceData> instances;
        float extent = 0.0f; // world radius of the first instance's bounds
    };
    struct TransparentItem
    {
        float depth;    // distance along the view; farther first
        uint32_t order; // keeps equal depths in a stable order
        MeshPtr mesh;
        MaterialPtr material;
        uint32_t first; // into transparentInstances_
        uint32_t count;
    };
    void AddOpaque(const MeshPtr& mesh, const MaterialPtr& material, const InstanceData& instance);
    void AddTransparent(float depth, const MeshPtr& mesh, const MaterialPtr& material,
                        const InstanceData* instances, uint32_t count);
    bool Visible(const glm::mat4& model, glm::vec3 center, float radius) const;
    // `standIn`, when it applies to the renderer's mesh, is drawn in its place.
    void AddRenderer(const MeshRenderer& renderer, bool cull, float shadowStrength, RenderStats& stats,
                     const StandIn* standIn = nullptr);
    // The level `group` shows in this view, -1 when out of view or too small; and how far away its
    // sphere's centre is.
    int LevelOf(const LODGroup& group, float& distance) const;
    const MaterialPtr& SpriteMaterial(const TexturePtr& texture);
    void CollectMeshes(Scene& scene, uint32_t mask, RenderStats& stats);
    void CollectSprites(Scene& scene, uint32_t mask);
    void CollectLabels(Scene& scene, uint32_t mask);
    void CollectParticles(Scene& scene, uint32_t mask, const glm::mat3& cameraAxes);
    void Finish(RenderView& out, RenderStats& stats);

    MaterialPtr defaultMaterial_, particleMaterial_, shadowMaterial_, textMaterial_, plainSpriteMaterial_;
    MeshPtr quad_, shadowPlane_;
    std::unordered_map<BatchKey, size_t, BatchKeyHash> bucketIndex_;
    std::vector<Bucket> buckets_;
    size_t bucketCount_ = 0;
    std::vector<InstanceData> shadows_;
    std::vector<TransparentItem> transparent_;
    std::vector<InstanceData> transparentInstances_;
    std::vector<InstanceData> scratch_, sortedScratch_;
    std::vector<std::pair<float, uint32_t>> particleOrder_;
    std::vector<size_t> bucketOrder_;
    struct SeenGroup
    {
        float distance;
        const LODGroup* group;
        int level;
    };
    std::vector<SeenGroup> seenGroups_;
    std::unordered_map<const Texture*, std::pair<std::weak_ptr<Texture>, MaterialPtr>> spriteMaterials_;
    glm::vec4 planes_[6]{};
    glm::vec3 cameraPosition_{0.0f}, cameraForward_{0.0f, 0.0f, 1.0f};
    float projectionScale_ = 1.0f;
    uint64_t frame_ = 1;
    int buildCount_ = 0;
};

} // namespace engine
