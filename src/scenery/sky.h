#pragma once
// Keeps a sky dome centred on its target (the camera), so the horizon never comes closer.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class Sky : public engine::ComponentOf<Sky>
{
public:
    engine::Ref<engine::Transform> target;

    void Update() override;
    void VisitRefs(engine::RefVisitor& visitor) override { visitor(target); }
};
