#pragma once
// The single character of the kit: who it is (the player or a bot) and its size, which collectables
// may grow or shrink.
#include "engine/core/component.h"

namespace Brackwater {

enum class CharacterType
{
    Player = 0,
    Bot = 1,
};

class BrackCharacter : public engine::ComponentOf<BrackCharacter>
{
public:
    CharacterType characterType = CharacterType::Player;

    // Adds to (subtracts from) every axis of the local scale.
    void IncreaseSize(float sizeIncreaseValue);
    void DecreaseSize(float sizeIncreaseValue);
    CharacterType GetCharacterType() const { return characterType; }
};

} // namespace Brackwater
