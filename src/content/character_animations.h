#pragma once
// The animator controllers of the character models, one for the soldiers and one for the enemies,
// built once and shared by every model of their kind. Both hold every state the game plays on a
// character, so any model works in any role (the shop showcase, the template kit, the crowd):
//
//   "idle" (default), "Idle", "Walking", "Run", "Attack01" (clip "2H@Attack01", back to the idle
//   state when it ends), "DyingBackward", "Salsa", "Victory", "Fall1", "Fall2", "CombatIdle01",
//   "Death02_A" / "Death03_A" / "Death04_A" (clips "MW@Death02_A" …, each holding its last pose),
//   "jump" (back to idle when it lands); float parameter "Motion".
//
// The soldiers' strike ends in "idle", the enemies' in "CombatIdle01".
#include "engine/anim/animator_controller.h"

#include <memory>
#include <string>
#include <vector>

class CharacterAnimations
{
public:
    static constexpr const char* kAttackClipPrefix = "2H@Attack";
    static constexpr const char* kDeathClipPrefix = "MW@Death";

    static std::shared_ptr<engine::AnimatorController> SoldierController();
    static std::shared_ptr<engine::AnimatorController> EnemyController();
    // The states every character controller has, in the order the gallery shows them.
    static const std::vector<std::string>& StateNames();
};
