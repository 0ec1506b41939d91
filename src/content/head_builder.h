#pragma once
// The head of a character model: face, hair, beard, ears and what is worn on it, as one mesh in the
// head bone's frame (design units; the face looks along +Z). A helmet that hides the top of the head
// or the whole of it leaves those triangles out.
#include "content/character_look.h"
#include "engine/render/mesh.h"

class HeadBuilder
{
public:
    // `Far`: the same head for a figure a few pixels tall, with the round parts in fewer triangles.
    enum class Level
    {
        Near,
        Far,
    };
    static engine::MeshPtr Build(const CharacterLook& look, Level level = Level::Near);

    // Centre and half-axes of the bare head, head-bone frame, design units.
    static constexpr glm::vec3 kCenter{0.0f, 0.26f, 0.0f};
    static constexpr glm::vec3 kRadii{0.26f, 0.27f, 0.25f};
};
