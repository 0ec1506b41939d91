#pragma once
// The units of a layout: the crowd container with its starting crowd, walking, standing and big
// soldiers, the enemy groups, enemies and the boss.
class Prefabs;

class PrefabsCrowd
{
public:
    // Capsule of a soldier and of an ordinary enemy: one unit tall, its centre at the unit's origin,
    // so a unit stands on the carved floor (y = -1) with its origin at y = -0.5.
    static constexpr float kUnitRadius = 0.3f;
    static constexpr float kUnitHeight = 1.0f;
    // The soldier template has this many children, so the character model a soldier clones on its
    // first frame becomes its fifth child, where the power-up looks for the weapon.
    static constexpr int kSoldierChildren = 4;

    static void Register(Prefabs& prefabs);
};
