#pragma once
// The game's cast: nine soldier characters, in shop order (item index = position), and the enemy
// looks in the order the level layouts' `enemyCharacter` indices name them. Soldiers wear bright
// colours a player tells apart at a glance; enemies wear dark, hostile ones and carry their weapons.
#include "content/character_look.h"

#include <array>
#include <vector>

class CharacterLooks
{
public:
    static constexpr int kSoldierCount = 9;
    // Enemy looks that read as women: the boss voice of these levels is the female one.
    static constexpr std::array<int, 3> kFemaleEnemies{3, 8, 12};

    static const std::vector<CharacterLook>& Soldiers();
    static const std::vector<CharacterLook>& Enemies();
};
