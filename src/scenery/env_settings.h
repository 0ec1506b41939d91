#pragma once
// Scene-wide settings of the endless road: how fast it runs and whether it is stopped. The last one
// created is the one the road pieces read.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class EnvSettings : public engine::ComponentOf<EnvSettings>
{
public:
    static inline engine::Ref<EnvSettings> instance;

    float speed = 8.0f;  // world units per second
    bool freeze = false; // stops every road piece at once

    void Awake() override;
};
