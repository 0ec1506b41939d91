#pragma once
// An arrow shot by an ArrowShooter: it flies straight along its own forward axis and is gone after
// `range` world units. Its trigger collider is tagged "Arrow", which kills a soldier and wounds an
// enemy; it flies on through them, like the trap's other blades.
#include "engine/core/component.h"

class Arrow : public engine::ComponentOf<Arrow>
{
public:
    float speed = 12.0f; // world units per second
    float range = 12.0f; // world units before it is removed
    float travelled = 0.0f;

    void Update() override;
};
