#pragma once
// Gives each copy of a scattered prop (trees, rocks) its own size and heading on its first frame, so
// a field of identical props does not look stamped.
#include "engine/core/component.h"

class RandomScaleRotation : public engine::ComponentOf<RandomScaleRotation>
{
public:
    static constexpr float kMinScale = 0.4f;
    static constexpr float kMaxScale = 1.0f;

    bool doScale = false;    // uniform local scale in [kMinScale, kMaxScale]
    bool doRotation = false; // local heading (about y) in [0, 360] degrees

    void Start() override;
};
