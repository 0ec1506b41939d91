#pragma once
// Starts the animation of an identical unit at a random point of its clip, so a group of them does
// not move in step.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

class UnitRandomAnimation : public engine::ComponentOf<UnitRandomAnimation>
{
public:
    engine::Ref<engine::Animator> animator; // the animator on the same object, found on the first frame

    void Start() override;
    void VisitRefs(engine::RefVisitor& visitor) override { visitor(animator); }
};
