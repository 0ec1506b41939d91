#pragma once
// What the crowd meets between the start and the finish, besides traps: gates, water, the ground
// the course lies on, arrow shooters and the castle with its door.
class Prefabs;

class PrefabsCourse
{
public:
    // Gate panel, local units: the trigger spans the panel.
    static constexpr float kGateHeight = 2.5f;
    static constexpr float kGateDepth = 0.5f;
    // The closed door's top edge above the castle's floor; it opens by sinking to local y -1.3, so its
    // top ends 1.3 below the floor and the crowd runs over it.
    static constexpr float kDoorHeight = 2.8f;
    static constexpr float kDoorWidth = 3.0f;

    static void Register(Prefabs& prefabs);
};
