#pragma once
// The thirteen trap props, each named and tagged after its kind ("SpinningSaws", "SwingMace" ...):
// every part that kills carries the trap's tag and a trigger collider. Rotating parts turn with
// PropRotator (degrees per physics step), travelling parts with PropMover (trips per second).
class Prefabs;

class PrefabsTraps
{
public:
    static void Register(Prefabs& prefabs);
};
