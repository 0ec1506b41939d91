#pragma once
// Turns a CharacterLook into a model: the rig, one mesh per moving bone (merged from low-poly parts
// with vertex colours, all drawn with one shared material), the weapon as child 1 of the right
// forearm (hidden unless the look shows it), and an Animator with the given controller on the root.
// The model faces +Z with its feet at the root.
#include "content/character_look.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"

#include <memory>

class CharacterBuilder
{
public:
    // Lit, vertex-coloured: every character part is drawn with it, so parts batch across characters.
    static const engine::MaterialPtr& SharedMaterial();

    static engine::GameObject& Build(engine::Scene& scene, const CharacterLook& look,
                                     std::shared_ptr<engine::AnimatorController> controller);

    // Triangles drawn for a model as it stands: meshes on active objects only.
    static int ActiveTriangleCount(const engine::GameObject& model);
};
