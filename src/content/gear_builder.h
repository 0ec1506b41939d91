#pragma once
// What characters hold: the weapon (its own object on the right forearm, so the power-up can show it)
// and the shield (part of the left forearm's mesh). Design units, as the other builders use them.
#include "content/character_look.h"
#include "engine/render/mesh.h"

class GearBuilder
{
public:
    // The weapon with its grip at the origin and its business end along +Y.
    static engine::MeshPtr Weapon(const CharacterLook& look);
    // Appends the shield to the left forearm's mesh (the bone's frame: the arm hangs along -Y), on
    // the arm's outer side and turned a little towards the front.
    static void AddShield(engine::Mesh& forearm, const CharacterLook& look);
};
