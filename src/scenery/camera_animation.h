#pragma once
// Slowly turns its object (a camera rig) about the world vertical while switched on; a button
// switches it on and off, another binding may reverse it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

class CameraAnimation : public engine::ComponentOf<CameraAnimation>
{
public:
    float speed = 0.5f; // degrees per second of game time
    bool isRotate = false;
    engine::Ref<engine::Button> IsRotateCameraButton; // clicking it flips isRotate

    void Start() override;
    void FixedUpdate() override;
    void VisitRefs(engine::RefVisitor& visitor) override { visitor(IsRotateCameraButton); }

    void ChangeIsRotate() { isRotate = !isRotate; }
    // Reverses the turn.
    void ChangeSpeed() { speed = -speed; }
};
