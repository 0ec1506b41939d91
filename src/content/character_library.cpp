/*
 * Builds one template model per character look, once, in a scene of its own, and hands the
 * templates out by index or as a list of references. The first call to Shared does all the
 * building; after that the lists are only read. Soldiers and enemies get their own animator
 * controllers, shared within each kind.
 */
#include "content/character_library.h"

#include "content/character_animations.h"
#include "content/character_builder.h"
#include "content/character_looks.h"
#include "content/character_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace {

// A negative index, or one equal to the size, logs an error and gives null, so callers have to
// check the result.
engine::GameObject* At(const std::vector<engine::GameObject*>& list, int index, const char* what)
{
    if (index >= 0 && index < static_cast<int>(list.size())) return list[static_cast<size_t>(index)];
    engine::Log::Error(engine::LogChannel::Content, std::string("no ") + what + " model " +
                                                        std::to_string(index) + " (there are " +
                                                        std::to_string(list.size()) + ")");
    return nullptr;
}

std::vector<engine::Ref<engine::GameObject>> Refs(const std::vector<engine::GameObject*>& list)
{
    std::vector<engine::Ref<engine::GameObject>> refs;
    for (engine::GameObject* go : list) refs.emplace_back(go);
    return refs;
}

} // namespace

// The object is allocated and never deleted, so no destructor runs at exit while other statics may
// still point at templates.
CharacterLibrary& CharacterLibrary::Shared()
{
    // Templates outlive every scene load; kept until the process ends.
    static CharacterLibrary* library = new CharacterLibrary();
    return *library;
}

CharacterLibrary::CharacterLibrary()
    : templates_(std::make_unique<engine::Scene>(engine::Scene::Kind::Templates))
{
    // Templates are stored in the order of the looks, so a model's index is also its look's index;
    // reordering the looks changes which model an index means.
    for (const CharacterLook& look : CharacterLooks::Soldiers())
        soldiers_.push_back(
            &CharacterBuilder::Build(*templates_, look, CharacterAnimations::SoldierController()));
    for (const CharacterLook& look : CharacterLooks::Enemies())
        enemies_.push_back(
            &CharacterBuilder::Build(*templates_, look, CharacterAnimations::EnemyController()));
}

// The pointer is the template itself, so changing it changes what later callers receive.
engine::GameObject* CharacterLibrary::Soldier(int index) const { return At(soldiers_, index, "soldier"); }
engine::GameObject* CharacterLibrary::Enemy(int index) const { return At(enemies_, index, "enemy"); }
std::vector<engine::Ref<engine::GameObject>> CharacterLibrary::SoldierRefs() const { return Refs(soldiers_); }
std::vector<engine::Ref<engine::GameObject>> CharacterLibrary::EnemyRefs() const { return Refs(enemies_); }

engine::GameObject* CharacterLibrary::FindWeapon(const engine::GameObject& model)
{
    engine::Transform* forearm = model.transform().Find(CharacterRig::kWeaponForearmPath);
    // Children count from 0, so with the weapon at index 1 a forearm holding one child gives null.
    // Whether the weapon is active is not checked, so a hidden one is returned too.
    if (!forearm || forearm->childCount() <= CharacterRig::kWeaponChildIndex) return nullptr;
    return &forearm->GetChild(CharacterRig::kWeaponChildIndex)->gameObject();
}
