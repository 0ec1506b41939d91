#pragma once
// Keeps a seat hanging level under its turning wheel. It runs after every per-frame update, so the
// wheel has already turned for this frame when the seat straightens.
#include "engine/core/component.h"

class FerrisWheel_SeatsPos : public engine::ComponentOf<FerrisWheel_SeatsPos>
{
public:
    void LateUpdate() override;
};
