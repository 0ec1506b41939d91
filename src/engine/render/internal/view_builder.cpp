/*
 * Turns a scene and a camera into a RenderView: one packed instance array, and batches that each
 * name a mesh, a material and a run of that array. Build first resets its lists and derives the
 * camera position, forward axis, projection scale and frustum planes, which the collecting steps
 * read for culling, level choice and depth. Opaque instances gather in buckets by mesh and
 * material; shadows and transparent items have lists of their own. Finish writes opaque, shadows,
 * then transparent, and counts the work. The working lists are members, so builds on one builder
 * must not overlap.
 */
#include "engine/render/internal/view_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/internal/render_registry.h"
#include "engine/render/light.h"
#include "engine/render/lod_group.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr float kShadowLift = 0.02f; // world units above the object's lowest point, against z-fighting
constexpr int kSweepInterval = 600;  // builds between sweeps of caches whose meshes died

// A square R8/RGBA texture whose alpha falls off from the centre: `hardness` 0 is a smooth blob.
TexturePtr RadialTexture(const char* name, int size, float hardness)
{
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->width = texture->height = size;
    texture->format = TextureFormat::RGBA8;
    texture->pixels.resize(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres and maps them to -1..1, so the blob is symmetric and d
            // reaches 1 at the middle of each edge; the corners lie beyond 1 and clamp to alpha 0.
            float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            // Alpha is full up to d = hardness and falls to 0 at d = 1. With hardness 0.35, d =
            // 0.675 gives 0.325 / 0.65 = 0.5, stored as about 128. The 1e-3 floor avoids dividing
            // by zero at hardness 1, and the next step smooths both ends of the ramp.
            float a = std::clamp((1.0f - d) / std::max(1.0f - hardness, 1e-3f), 0.0f, 1.0f);
            a = a * a * (3.0f - 2.0f * a);
            uint8_t* p = &texture->pixels[static_cast<size_t>((y * size + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
    return texture;
}

// The longest axis of an instance's model matrix (its rows hold the matrix's first three rows).
float MaxScale(const InstanceData& d)
{
    const glm::vec3 x(d.row0.x, d.row1.x, d.row2.x), y(d.row0.y, d.row1.y, d.row2.y),
        z(d.row0.z, d.row1.z, d.row2.z);
    // Compares squared lengths and takes one root at the end. Mirrored axes count the same as
    // plain ones, since squaring drops the sign.
    return std::sqrt(std::max({glm::dot(x, x), glm::dot(y, y), glm::dot(z, z)}));
}

float MaxScale(const glm::mat4& m)
{
    return std::sqrt(
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

bool OnLayer(const GameObject& go, uint32_t mask)
{
    // The range test comes before the shift because shifting a 32-bit value by 32 or more, or by a
    // negative layer turned unsigned, is undefined. Layer 5 tests bit value 32; a layer outside
    // 0..31 matches no mask.
    return go.layer >= 0 && go.layer < 32 && (mask & (1u << static_cast<uint32_t>(go.layer))) != 0;
}

} // namespace

ViewBuilder::ViewBuilder()
{
    defaultMaterial_ = std::make_shared<Material>();
    defaultMaterial_->name = "Default";
    defaultMaterial_->color = glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    particleMaterial_ = UnlitBlended("Default-Particle", RadialTexture("ParticleDot", 32, 0.35f));
    // The blob's soft edge is worked out per pixel: cheaper than a texture read on a software rasteriser.
    shadowMaterial_ = UnlitBlended("BlobShadow", nullptr);
    shadowMaterial_->radialFalloff = true;
    shadowMaterial_->doubleSided = false;
    // The atlas is picked up once, here. Without a default font the material has no texture, which
    // CollectLabels takes as the sign to draw no labels.
    textMaterial_ = UnlitBlended("TextMesh", Font::Default() ? Font::Default()->atlas() : nullptr);
    plainSpriteMaterial_ = UnlitBlended("Sprite", nullptr);
    quad_ = Primitives::Quad();
    shadowPlane_ = Primitives::Plane(glm::vec2(1.0f), 1);
}

void ViewBuilder::Build(Scene& scene, const Camera& camera, glm::ivec4 viewport, RenderView& out,
                        RenderStats& stats)
{
    out.Clear();
    bucketIndex_.clear();
    // Only the buckets the previous build used need emptying. They stay in the vector so their
    // instance storage can be reused, while the mesh and material references are dropped so an
    // unused bucket keeps neither alive. This must run before bucketCount_ goes back to zero.
    for (size_t i = 0; i < bucketCount_; ++i) {
        buckets_[i].instances.clear();
        buckets_[i].mesh.reset();
        buckets_[i].material.reset();
    }
    bucketCount_ = 0;
    shadows_.clear();
    transparent_.clear();
    transparentInstances_.clear();

    // Clamping both sides to 1 keeps the aspect finite and above zero for an empty viewport, such
    // as that of a minimised window.
    const float aspect =
        static_cast<float>(std::max(viewport.z, 1)) / static_cast<float>(std::max(viewport.w, 1));
    out.viewport = viewport;
    out.view = camera.viewMatrix();
    out.projection =
        glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClipPlane, camera.farClipPlane);
    // Height on screen (fraction of the view) of one world unit at distance 1.
    projectionScale_ = 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    out.viewProjection = out.projection * out.view;
    out.cameraPosition = camera.transform().position();
    out.clearColorValue = camera.backgroundColor;
    out.ambientColor = RenderSettings::Current().ambientColor;
    if (Light* light = Light::main()) {
        out.lightDirection = light->direction();
        out.lightColor = light->color * light->intensity;
    } else {
        // Without a main light only the colour is set; the direction stays as Clear left it.
        out.lightColor = glm::vec3(0.0f);
    }
    cameraPosition_ = out.cameraPosition;
    cameraForward_ = camera.transform().forward();

    // Frustum planes (Gribb–Hartmann) from the rows of the view-projection matrix, normals inwards.
    const glm::mat4& m = out.viewProjection;
    glm::vec4 rows[4];
    // glm matrices are indexed column first, so a row has to be gathered across the four columns.
    for (int r = 0; r < 4; ++r) rows[r] = {m[0][r], m[1][r], m[2][r], m[3][r]};
    // A point is in view when each clip coordinate lies between -w and w, so w + x and w - x are
    // both at least zero inside; the same holds for y and z. That gives the six planes in pairs.
    for (int i = 0; i < 3; ++i) {
        planes_[2 * i] = rows[3] + rows[i];
        planes_[2 * i + 1] = rows[3] - rows[i];
    }
    // Scaling each normal to length 1 makes the plane test yield a distance in world units, which
    // Visible and LevelOf compare directly with a radius.
    for (glm::vec4& p : planes_) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);

    const uint32_t mask = camera.cullingMask;
    glm::mat3 axes = glm::mat3_cast(camera.transform().rotation());
    CollectMeshes(scene, mask, stats);
    CollectSprites(scene, mask);
    CollectLabels(scene, mask);
    CollectParticles(scene, mask, axes);
    Finish(out, stats);

    if (++buildCount_ % kSweepInterval == 0) {
        std::erase_if(spriteMaterials_, [](const auto& e) { return e.second.first.expired(); });
    }
}

bool ViewBuilder::Visible(const glm::mat4& model, glm::vec3 center, float radius) const
{
    // Tests the bounding sphere in world space, its radius grown by the longest axis so that
    // uneven scaling cannot make it too small. With radius 2, a centre 3 units outside a plane is
    // rejected and one 1.5 units outside is kept. A sphere near a frustum corner can pass without
    // being visible, which costs a draw but loses nothing.
    glm::vec3 c = glm::vec3(model * glm::vec4(center, 1.0f));
    float r = radius * MaxScale(model);
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

void ViewBuilder::AddOpaque(const MeshPtr& mesh, const MaterialPtr& material, const InstanceData& instance)
{
    // The key uses raw addresses. They stay valid for the build because the bucket takes a shared
    // reference to both objects, and bucketIndex_ is cleared at the start of the next one.
    BatchKey key{mesh.get(), material.get()};
    auto [it, inserted] = bucketIndex_.try_emplace(key, bucketCount_);
    if (inserted) {
        if (bucketCount_ == buckets_.size()) buckets_.emplace_back();
        Bucket& b = buckets_[bucketCount_++];
        b.mesh = mesh;
        b.material = material;
        // Taken from the first instance only. It just decides the drawing order in Finish, so
        // later instances of another size do not make the result wrong.
        b.extent = mesh->LocalBounds().radius * MaxScale(instance);
    }
    buckets_[it->second].instances.push_back(instance);
}

void ViewBuilder::AddTransparent(float depth, const MeshPtr& mesh, const MaterialPtr& material,
                                 const InstanceData* instances, uint32_t count)
{
    if (count == 0) return;
    // Stores an offset rather than a pointer, since transparentInstances_ may reallocate as more
    // items arrive. The item's own position is stored too and settles equal depths in Finish.
    uint32_t first = static_cast<uint32_t>(transparentInstances_.size());
    transparentInstances_.insert(transparentInstances_.end(), instances, instances + count);
    transparent_.push_back({depth, static_cast<uint32_t>(transparent_.size()), mesh, material, first, count});
}

void ViewBuilder::AddRenderer(const MeshRenderer& renderer, bool cull, float shadowStrength,
                              RenderStats& stats, const StandIn* standIn)
{
    MeshFilter* filter = renderer.filter();
    if (!filter || !filter->mesh || filter->mesh->triangles.empty()) return;
    // The shadow and the culling go by the renderer's own mesh, so they do not change with the level.
    const Mesh::BoundingBox& bounds = filter->mesh->LocalBounds();
    const bool stands = standIn && standIn->mesh && standIn->of == filter->mesh;
    const MeshPtr& mesh = stands ? standIn->mesh : filter->mesh;
    const MaterialPtr& material = renderer.material ? renderer.material : defaultMaterial_;
    const glm::mat4 model = renderer.transform().worldMatrix();

    // Comes before the culling test, so an object just out of view can still show its shadow
    // inside it.
    if (renderer.castShadow && shadowStrength > 0.0f) {
        // The blob lies flat under the lowest point of the mesh's bounds.
        glm::vec3 bottom = glm::vec3(model * glm::vec4(bounds.center, 1.0f));
        bottom.y = glm::vec3(model * glm::vec4(bounds.center.x, bounds.min.y, bounds.center.z, 1.0f)).y +
                   kShadowLift;
        glm::vec3 s = renderer.transform().lossyScale();
        // The wider horizontal axis sets the size: shadowRadius 0.5 with scale (2, 1, 3) gives a
        // diameter of 3. The matrix has no rotation, so the blob stays level when the object
        // tilts.
        float diameter = 2.0f * renderer.shadowRadius * std::max(std::abs(s.x), std::abs(s.z));
        glm::mat4 m = glm::translate(glm::mat4(1.0f), bottom) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(diameter, 1, diameter));
        shadows_.push_back(InstanceData::From(m, glm::vec4(0, 0, 0, shadowStrength)));
    }
    if (cull && !Visible(model, bounds.center, bounds.radius)) {
        ++stats.culled;
        return;
    }
    InstanceData instance = InstanceData::From(model);
    if (material->transparent) {
        // Depth is measured along the camera's forward axis, not as straight-line distance: an
        // object 4 units ahead and 3 to the side has depth 4, not 5. It is taken at the model's
        // origin, so large or interlocking transparent meshes are ordered by that single point.
        float depth = glm::dot(glm::vec3(model[3]) - cameraPosition_, cameraForward_);
        AddTransparent(depth, mesh, material, &instance, 1);
    } else {
        AddOpaque(mesh, material, instance);
    }
}

int ViewBuilder::LevelOf(const LODGroup& group, float& distanceOut) const
{
    // Returns -1 when there are no levels, when the sphere is outside the view, or when it is too
    // small for even the last level. distanceOut is written only once the sphere has passed the
    // plane test.
    if (group.lods().empty()) return -1;
    const glm::mat4 world = group.transform().worldMatrix();
    glm::vec3 center = glm::vec3(world * glm::vec4(group.localReferencePoint, 1.0f));
    float diameter = group.size * MaxScale(world);
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), center) + p.w < -0.5f * diameter) return -1;
    // The sphere's height as a fraction of the view's, as the projection shows it at its distance.
    float distance = std::max(glm::length(center - cameraPosition_), 1e-3f);
    distanceOut = distance;
    float onScreen = diameter * projectionScale_ / distance;
    // The first threshold met wins, so levels must run from the largest height to the smallest.
    // With thresholds 0.5 and 0.1, a height of 0.173 picks level 1 and 0.05 picks none.
    for (size_t i = 0; i < group.lods().size(); ++i)
        if (onScreen >= group.lods()[i].screenRelativeTransitionHeight) return static_cast<int>(i);
    return -1;
}

void ViewBuilder::CollectMeshes(Scene& scene, uint32_t mask, RenderStats& stats)
{
    const float shadowStrength = RenderSettings::Current().shadowStrength;
    const RenderRegistry& registry = RenderRegistry::Of(&scene);
    // Both lists hold only what is enabled on an active object; what is being destroyed this frame
    // is no longer drawn.
    for (const MeshRenderer* renderer : registry.renderers()) {
        if (renderer->destroyPending() || !OnLayer(renderer->gameObject(), mask)) continue;
        AddRenderer(*renderer, true, shadowStrength, stats);
    }
    // Characters nearest the camera go first: a pixel hidden behind one drawn already is rejected
    // by its depth before it is shaded, and in a crowd seen from above most of them overlap.
    seenGroups_.clear();
    for (LODGroup* group : registry.groups()) {
        if (group->destroyPending()) continue;
        float distance = 0.0f;
        const int level = LevelOf(*group, distance);
        // Reported for every group that is not being destroyed, including those with level -1, so
        // this has to stay ahead of the early continue.
        group->Seen(frame_, level);
        if (level < 0) {
            // A skipped group has no chosen level to count, so it adds the size of its fullest
            // level to the culled total.
            stats.culled += group->rendererCount();
            continue;
        }
        seenGroups_.push_back({distance, group, level});
    }
    // This order decides the sequence of instances inside each opaque bucket. Finish then orders
    // the buckets by size, so nearest first holds within a bucket and not across the whole frame.
    std::stable_sort(seenGroups_.begin(), seenGroups_.end(),
                     [](const SeenGroup& a, const SeenGroup& b) { return a.distance < b.distance; });
    for (const SeenGroup& seen : seenGroups_) {
        // The group's sphere is in view: its pieces are drawn without a test of their own.
        const LOD& lod = seen.group->lods()[static_cast<size_t>(seen.level)];
        for (size_t i = 0; i < lod.renderers.size(); ++i) {
            const MeshRenderer* renderer = lod.renderers[i].get();
            if (!renderer || !renderer->isActiveAndEnabled() || renderer->destroyPending() ||
                !OnLayer(renderer->gameObject(), mask))
                continue;
            const StandIn* standIn = i < lod.standIns.size() ? &lod.standIns[i] : nullptr;
            AddRenderer(*renderer, false, lod.castShadows ? shadowStrength : 0.0f, stats, standIn);
        }
    }
}

// Sprites with the same texture get the same material object. Finish compares material pointers,
// so this is what lets neighbouring sprites share a draw call.
const MaterialPtr& ViewBuilder::SpriteMaterial(const TexturePtr& texture)
{
    if (!texture) return plainSpriteMaterial_;
    auto& entry = spriteMaterials_[texture.get()];
    if (!entry.second || entry.first.expired() || entry.first.lock() != texture) {
        entry.first = texture;
        entry.second = UnlitBlended("Sprite", texture);
    }
    return entry.second;
}

void ViewBuilder::CollectSprites(Scene& scene, uint32_t mask)
{
    for (SpriteRenderer* sprite : scene.FindObjectsOfType<SpriteRenderer>()) {
        if (!sprite->enabled() || !OnLayer(sprite->gameObject(), mask)) continue;
        // A flip is a negative scale, which mirrors the quad about its origin. The culling radius
        // is unaffected, because MaxScale works on squared lengths.
        glm::vec3 size(sprite->size.x * (sprite->flipX ? -1.0f : 1.0f),
                       sprite->size.y * (sprite->flipY ? -1.0f : 1.0f), 1.0f);
        glm::mat4 model = sprite->transform().localToWorldMatrix() * glm::scale(glm::mat4(1.0f), size);
        const Mesh::BoundingBox& bounds = quad_->LocalBounds();
        if (!Visible(model, bounds.center, bounds.radius)) continue;
        InstanceData instance = InstanceData::From(model, sprite->color);
        float depth = glm::dot(glm::vec3(model[3]) - cameraPosition_, cameraForward_);
        AddTransparent(depth, quad_, SpriteMaterial(sprite->sprite), &instance, 1);
    }
}

void ViewBuilder::CollectLabels(Scene& scene, uint32_t mask)
{
    if (!textMaterial_->texture) return; // no font: nothing to draw labels with
    for (TextMesh* label : scene.FindObjectsOfType<TextMesh>()) {
        if (!label->enabled() || !OnLayer(label->gameObject(), mask)) continue;
        const MeshPtr& mesh = label->mesh();
        if (!mesh) continue;
        glm::mat4 model = label->transform().localToWorldMatrix();
        const Mesh::BoundingBox& bounds = mesh->LocalBounds();
        if (!Visible(model, bounds.center, bounds.radius)) continue;
        InstanceData instance = InstanceData::From(model, label->color);
        float depth = glm::dot(glm::vec3(model[3]) - cameraPosition_, cameraForward_);
        AddTransparent(depth, mesh, textMaterial_, &instance, 1);
    }
}

void ViewBuilder::CollectParticles(Scene& scene, uint32_t mask, const glm::mat3& cameraAxes)
{
    for (ParticleSystem* system : scene.FindObjectsOfType<ParticleSystem>()) {
        if (!system->enabled() || system->particles().empty() || !OnLayer(system->gameObject(), mask))
            continue;
        // Mesh mode without a mesh falls back to camera-facing quads.
        const bool meshMode = system->renderMode == ParticleRenderMode::Mesh && system->mesh;
        const MeshPtr& mesh = meshMode ? system->mesh : quad_;
        if (mesh->triangles.empty()) continue;
        const MaterialPtr& material = system->material ? system->material : particleMaterial_;
        const Transform& t = system->transform();
        const bool local = system->simulationSpace == ParticleSpace::Local;
        const glm::mat4 toWorld = t.localToWorldMatrix();
        const glm::quat rotation = t.rotation();
        glm::vec3 s = glm::abs(t.lossyScale());
        // Particles scale evenly by the mean of the three axes: (1, 2, 3) gives 2. This applies in
        // world space too, where positions are used as they are and only the size follows the
        // transform.
        const float sizeScale = (s.x + s.y + s.z) / 3.0f;

        scratch_.clear();
        particleOrder_.clear();
        for (const Particle& p : system->particles()) {
            glm::vec3 position = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
            float size = system->SizeOf(p) * sizeScale;
            glm::mat4 m(1.0f);
            if (meshMode) {
                m = glm::mat4_cast(local ? rotation * p.rotation : p.rotation) * size;
            } else {
                // The quad takes the camera's right, up and backward axes as its own, so it faces
                // the view whichever way the system is turned.
                m[0] = glm::vec4(cameraAxes[0] * size, 0.0f);
                m[1] = glm::vec4(cameraAxes[1] * size, 0.0f);
                m[2] = glm::vec4(cameraAxes[2] * size, 0.0f);
            }
            // Set last because the mesh branch multiplies the whole matrix by size, including the
            // last column, which must end as a plain position with w = 1.
            m[3] = glm::vec4(position, 1.0f);
            // The index is read before the instance is pushed, so it names the entry about to be
            // added to scratch_.
            if (material->transparent)
                particleOrder_.push_back({glm::dot(position - cameraPosition_, cameraForward_),
                                          static_cast<uint32_t>(scratch_.size())});
            scratch_.push_back(InstanceData::From(m, system->ColorOf(p)));
        }
        if (!material->transparent) {
            for (const InstanceData& d : scratch_) AddOpaque(mesh, material, d);
            continue;
        }
        // Farthest first, so nearer particles blend over those behind them. Indices are sorted
        // instead of the instances, which are then copied once in their final order.
        std::stable_sort(particleOrder_.begin(), particleOrder_.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        sortedScratch_.clear();
        for (auto& [depth, index] : particleOrder_) sortedScratch_.push_back(scratch_[index]);
        // The whole system enters the transparent list as one item, at the depth of its own
        // origin. Its particles are ordered among themselves but never interleaved with other
        // sprites, labels or systems.
        float depth = glm::dot(glm::vec3(toWorld[3]) - cameraPosition_, cameraForward_);
        AddTransparent(depth, mesh, material, sortedScratch_.data(),
                       static_cast<uint32_t>(sortedScratch_.size()));
    }
}

void ViewBuilder::Finish(RenderView& out, RenderStats& stats)
{
    auto addBatch = [&](const MeshPtr& mesh, const MaterialPtr& material, const InstanceData* data,
                        size_t count) {
        if (!out.batches.empty()) {
            DrawBatch& last = out.batches.back();
            // Neighbours of one kind in the sorted list share a call.
            if (last.mesh == mesh && last.material == material &&
                last.firstInstance + last.instanceCount == out.instances.size()) {
                out.instances.insert(out.instances.end(), data, data + count);
                last.instanceCount += static_cast<uint32_t>(count);
                return;
            }
        }
        DrawBatch batch{mesh, material, static_cast<uint32_t>(out.instances.size()),
                        static_cast<uint32_t>(count)};
        out.instances.insert(out.instances.end(), data, data + count);
        out.batches.push_back(std::move(batch));
    };

    // Small things before large ones: the big surfaces (the ground, the sand) are mostly behind the
    // units and props, and drawn last their hidden pixels fail the depth test before being shaded.
    bucketOrder_.resize(bucketCount_);
    for (size_t i = 0; i < bucketCount_; ++i) bucketOrder_[i] = i;
    std::stable_sort(bucketOrder_.begin(), bucketOrder_.end(),
                     [this](size_t a, size_t b) { return buckets_[a].extent < buckets_[b].extent; });
    for (size_t i : bucketOrder_) {
        const Bucket& b = buckets_[i];
        addBatch(b.mesh, b.material, b.instances.data(), b.instances.size());
    }
    // Shadows blend over the finished opaque surfaces, and all other transparent items come after
    // them, whatever their depth.
    if (!shadows_.empty()) addBatch(shadowPlane_, shadowMaterial_, shadows_.data(), shadows_.size());
    std::sort(transparent_.begin(), transparent_.end(),
              [](const TransparentItem& a, const TransparentItem& b) {
                  // Farther items first. The submission number breaks ties, so items at equal
                  // depth keep the order they were added in even though std::sort is not stable.
                  return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
              });
    for (const TransparentItem& item : transparent_)
        addBatch(item.mesh, item.material, transparentInstances_.data() + item.first, item.count);

    for (const DrawBatch& b : out.batches) {
        ++stats.drawCalls;
        ++stats.meshDrawCalls;
        stats.instances += static_cast<int>(b.instanceCount);
        // Widened to 64 bits before multiplying, so a heavy mesh with many instances does not
        // overflow.
        stats.triangles += static_cast<int64_t>(b.mesh->triangleCount()) * b.instanceCount;
    }
    ++stats.views;
}

} // namespace engine
