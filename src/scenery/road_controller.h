#pragma once
// One piece of an endless road strip. Pieces spanning 2 × posZ together run backwards at the
// EnvSettings speed; a piece that passes −posZ jumps 2 × posZ ahead, so the strip never ends.
#include "engine/core/component.h"

class RoadController : public engine::ComponentOf<RoadController>
{
public:
    float posZ = 16.0f; // world z at which a piece wraps; half the length of the strip

    void FixedUpdate() override;

private:
    bool warnedNoSettings_ = false;
};
