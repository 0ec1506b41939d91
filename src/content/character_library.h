#pragma once
// Every character model of the game as a template GameObject, built once per run in a scene of kind
// Templates (outside the live scene, so scene reloads leave them alone) and cloned from there:
//
//   levelManager.allCharacters = CharacterLibrary::Shared().SoldierRefs();     // shop item order
//   levelManager.allEnemyCharacters = CharacterLibrary::Shared().EnemyRefs(); // layout indices
//
// A model is a root with an Animator (CharacterAnimations' controllers) over the CharacterRig
// skeleton; it faces +Z, stands CharacterRig::kHeight tall with its feet at the root (a soldier clones
// it at scale 3, a boss at 10), and holds its weapon as child 1 of the right forearm at
// CharacterRig::kWeaponForearmPath: hidden on soldiers until the power-up shows it, shown on enemies.
#include "engine/core/ref.h"
#include "engine/core/scene.h"

#include <memory>
#include <vector>

class CharacterLibrary
{
public:
    static CharacterLibrary& Shared();

    int soldierCount() const { return static_cast<int>(soldiers_.size()); }
    int enemyCount() const { return static_cast<int>(enemies_.size()); }
    // Null, with an error in the log, for an index out of range.
    engine::GameObject* Soldier(int index) const;
    engine::GameObject* Enemy(int index) const;
    std::vector<engine::Ref<engine::GameObject>> SoldierRefs() const;
    std::vector<engine::Ref<engine::GameObject>> EnemyRefs() const;

    // The power-up's lookup on a model (or a clone of one): the right forearm's second child; null
    // when the model has no such object.
    static engine::GameObject* FindWeapon(const engine::GameObject& model);

    CharacterLibrary(const CharacterLibrary&) = delete;
    CharacterLibrary& operator=(const CharacterLibrary&) = delete;

private:
    CharacterLibrary();

    std::unique_ptr<engine::Scene> templates_;
    std::vector<engine::GameObject*> soldiers_;
    std::vector<engine::GameObject*> enemies_;
};
