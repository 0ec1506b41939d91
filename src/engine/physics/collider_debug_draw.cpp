/*
 * Turns colliders into debug lines in two stages. PaintColliders walks the scene, picks a colour
 * for each collider that counts and lets PaintShape place its outline from Describe and the
 * transform. On the way it marks which layers hold solids and which hold triggers, and the legend
 * is written from those marks once the walk is over. Nothing is kept between calls.
 */
#include "engine/physics/collider_debug_draw.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/debug_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

constexpr float kTriggerAlpha = 0.45f;
// A carved wall holds thousands of triangles; past this many only every n-th is drawn, so the view
// stays quick and still shows where the walls run.
constexpr size_t kMeshTriangleBudget = 6000;

// Signs are dropped so that a mirrored, negative scale still gives a positive radius.
float MaxAbs(glm::vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

void PaintShape(const Collider& collider, DebugDraw& draw, glm::vec4 color)
{
    const Transform& t = collider.transform();
    const ColliderShape shape = collider.Describe();
    const glm::mat4 pose = t.localToWorldMatrix();
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        // The pose matrix already carries the scale, so the half size goes in unscaled.
        draw.AddBox(pose, shape.center, shape.size * 0.5f, color);
        break;
    case ColliderShape::Kind::Sphere: {
        const glm::vec3 center = t.TransformPoint(shape.center);
        // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale
        // (1, 2, 3) is drawn as 1.5.
        const float radius = shape.radius * MaxAbs(t.lossyScale());
        draw.AddCircle(center, radius, color, {0, 1, 0});
        draw.AddCircle(center, radius, color, {1, 0, 0});
        draw.AddCircle(center, radius, color, {0, 0, 1});
        break;
    }
    case ColliderShape::Kind::Capsule: {
        // The direction indexes vector components below, so it must stay within 0 to 2.
        const int axis = std::clamp(shape.direction, 0, 2);
        const glm::vec3 scale = glm::abs(t.lossyScale());
        glm::vec3 across = scale;
        // With the long axis zeroed, MaxAbs sees only the two axes across the capsule.
        across[axis] = 0.0f;
        const float radius = shape.radius * MaxAbs(across);
        // Half the straight part between the cap centres. Height 2 and radius 0.5 at scale 1 leave
        // 0.5; doubling the scale across makes the radius 1 and leaves 0, which draws a sphere.
        const float half = std::max(shape.height * 0.5f * scale[axis] - radius, 0.0f);
        glm::vec3 localAxis(0.0f);
        localAxis[axis] = 1.0f;
        const glm::vec3 along = glm::normalize(t.rotation() * localAxis);
        const glm::vec3 center = t.TransformPoint(shape.center);
        const glm::vec3 a = center - along * half, b = center + along * half;
        draw.AddCircle(a, radius, color, along, 16);
        draw.AddCircle(b, radius, color, along, 16);
        // Two outlines through the axis show the rounded ends.
        const glm::vec3 side = std::abs(along.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        // The helper axis is chosen well away from the capsule's own, since the cross product of
        // near-parallel vectors is close to zero and cannot be normalized. The second product
        // needs no normalizing, as its inputs are perpendicular unit vectors.
        const glm::vec3 u = glm::normalize(glm::cross(along, side)), v = glm::cross(along, u);
        for (glm::vec3 normal : {u, v}) {
            draw.AddCircle(a, radius, color, normal, 16);
            draw.AddCircle(b, radius, color, normal, 16);
        }
        for (glm::vec3 offset : {u, -u, v, -v}) draw.AddLine(a + offset * radius, b + offset * radius, color);
        break;
    }
    case ColliderShape::Kind::Mesh: {
        const auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider);
        const Mesh* mesh = meshCollider ? meshCollider->sharedMesh().get() : nullptr;
        if (!mesh) break;
        const size_t triangles = mesh->triangleCount();
        // Division rounded up keeps the count within the budget: 6000 triangles give a step of 1,
        // 6001 a step of 2. The floor of 1 covers an empty mesh.
        const size_t every = std::max<size_t>(1, (triangles + kMeshTriangleBudget - 1) / kMeshTriangleBudget);
        for (size_t i = 0; i < triangles; i += every) {
            std::array<glm::vec3, 3> p{};
            bool valid = true;
            for (size_t k = 0; k < 3; ++k) {
                const uint32_t index = mesh->triangles[i * 3 + k];
                // One index past the vertices drops the whole triangle.
                if (index >= mesh->vertices.size())
                    valid = false;
                else
                    p[k] = glm::vec3(pose * glm::vec4(mesh->vertices[index], 1.0f));
            }
            if (!valid) continue;
            draw.AddLine(p[0], p[1], color);
            draw.AddLine(p[1], p[2], color);
            draw.AddLine(p[2], p[0], color);
        }
        break;
    }
    }
}

} // namespace

void PaintColliders(const Scene& scene, DebugDraw& draw)
{
    std::array<bool, LayerMask::kLayerCount> solidLayers{}, triggerLayers{};
    for (const auto& go : scene.objects()) {
        if (!go->activeInHierarchy() || go->destroyPending()) continue;
        // The clamped layer is used as an index into the flag arrays, so an out-of-range one is
        // counted with the first or last layer.
        const int layer = std::clamp(go->layer.get(), 0, LayerMask::kLayerCount - 1);
        for (const auto& component : go->components()) {
            const auto* collider = dynamic_cast<const Collider*>(component.get());
            if (!collider || !collider->isActiveAndEnabled() || collider->destroyPending()) continue;
            glm::vec4 color = DebugDraw::LayerColor(layer);
            // Only the alpha changes, so triggers keep their layer's hue and match its legend
            // line.
            if (collider->isTrigger) color.a = kTriggerAlpha;
            (collider->isTrigger ? triggerLayers : solidLayers)[static_cast<size_t>(layer)] = true;
            PaintShape(*collider, draw, color);
        }
    }
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        const auto i = static_cast<size_t>(layer);
        if (!solidLayers[i] && !triggerLayers[i]) continue;
        std::string name = LayerMask::LayerToName(layer);
        if (name.empty()) name = "layer " + std::to_string(layer);
        // A layer with only solids keeps its bare name; the suffix tells apart layers with only
        // triggers from those with both.
        if (!solidLayers[i])
            name += " (triggers)";
        else if (triggerLayers[i])
            name += " (faint: triggers)";
        draw.AddKey(DebugDraw::LayerColor(layer), name);
    }
}

} // namespace engine
