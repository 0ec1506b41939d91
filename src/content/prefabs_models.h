#pragma once
// Low-poly models and materials of the prefabs, assembled from the engine's primitives. Every model
// is one mesh tinted by vertex colours, so all props of a kind share one mesh and one material and
// draw in one instanced call. Helpers also attach the usual model child and colliders.
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class PrefabModels
{
public:
    struct Part
    {
        engine::MeshPtr mesh;
        glm::mat4 transform{1.0f};
        glm::vec4 color{1.0f};
    };

    // A placement matrix: scale, then the Euler rotation (degrees, Z, X, Y), then the offset.
    static glm::mat4 At(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f),
                        glm::vec3 scale = glm::vec3(1.0f));
    // One mesh out of the parts, each moved by its matrix and tinted by its colour.
    static engine::MeshPtr Combine(std::string name, const std::vector<Part>& parts);
    // A cone standing on the XZ plane, apex at y = height.
    static engine::MeshPtr Cone(float radius, float height, int segments = 8);
    // A dark shell `width` larger than the mesh on every side and turned inside out: drawn behind the
    // model it shows only as a rim round its silhouette, so a prop reads against bright sand.
    static engine::MeshPtr OutlineShell(const engine::Mesh& mesh, float width);
    // The parts followed by an outline shell of each (one shell per distinct mesh).
    static std::vector<Part> WithOutlines(std::vector<Part> parts, float width = 0.05f);
    // A post of `bands` alternating colours stacked from y = 0 to `height`: warning paint.
    static engine::MeshPtr StripedPost(float radius, float height, int bands, glm::vec4 a, glm::vec4 b);

    // Shared materials: lit and coloured by the mesh, the same with alpha blending, and unlit glow.
    static engine::MaterialPtr Solid();
    static engine::MaterialPtr Translucent();
    static engine::MaterialPtr Glow();

    // --- models (origin at the feet or the base unless said)
    static engine::MeshPtr SoldierFigure();
    static engine::MeshPtr RecruitFigure();
    static engine::MeshPtr EnemyFigure();
    static engine::MeshPtr BossFigure();
    // A toothed saw blade turning about X (the blade stands in the YZ plane), centred on the origin,
    // outlined; steel with a red ring.
    static engine::MeshPtr SawBlade(float radius);
    // The same saw laid flat on the XZ plane, 0.04 thick from y = 0, `radius` to its tooth tips, not
    // outlined: a mark painted on the sand over a blade that stands edge-on to the camera.
    static engine::MeshPtr SawMark(float radius);
    // A spiked ball on a chain hanging from the origin down to `length`, outlined.
    static engine::MeshPtr Mace(float length);
    static engine::MeshPtr Hammer(float length);
    static engine::MeshPtr SpikeBed(glm::vec2 size);
    static engine::MeshPtr Palm();
    static engine::MeshPtr Rock();
    static engine::MeshPtr Flag();

    // A child holding a mesh drawn with `material`.
    static engine::GameObject& AddModel(engine::Scene& scene, engine::GameObject& parent, std::string name,
                                        engine::MeshPtr mesh, engine::MaterialPtr material,
                                        glm::vec3 localPosition = glm::vec3(0.0f));
    // A box collider on `object` (local units).
    static engine::BoxCollider& AddBox(engine::GameObject& object, glm::vec3 center, glm::vec3 size,
                                       bool trigger);
    // The hit splash of the effect library as a child, inactive until the unit shows it.
    static engine::GameObject& AddSplash(engine::Scene& scene, engine::GameObject& parent);
};
