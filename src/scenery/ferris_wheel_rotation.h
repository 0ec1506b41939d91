#pragma once
// Turns a wheel about its own z axis at a steady rate.
#include "engine/core/component.h"

class FerrisWheel_Rotation : public engine::ComponentOf<FerrisWheel_Rotation>
{
public:
    float speed = 0.0f; // degrees per second

    void Update() override;
};
