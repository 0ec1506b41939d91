#pragma once
// Hands what the character's trigger touches to the collectable on it.
#include "engine/core/component.h"

namespace Brackwater {

class BrackCharacterDetection : public engine::ComponentOf<BrackCharacterDetection>
{
public:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool warnedNoCharacter_ = false;
};

} // namespace Brackwater
