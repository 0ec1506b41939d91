#pragma once
// Decoration beside and on the course: palms, rocks (solid: soldiers steer round them) and flags.
class Prefabs;

class PrefabsScenery
{
public:
    static void Register(Prefabs& prefabs);
};
