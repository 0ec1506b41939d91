#pragma once
// The prefab registry: every prop a level layout can place (soldiers, enemies, the boss, gates,
// traps, water, ground, castle, stairs, tower, scenery), each a template object tree built once by
// code into a Templates scene, with the parameters a level file may set on a placed copy.
//
//   engine::Scene templates(engine::Scene::Kind::Templates);
//   Prefabs prefabs(templates);
//   engine::GameObject* gate = prefabs.Place("Gate", templates, &layoutRoot.transform(), params);
//
// The registry must outlive every template and level built from it; it does not own the scene.
#include "content/prefabs_params.h"
#include "enemies/game_event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Prefabs;

// What a prefab is to a layout, for the placement rules the level reader checks.
enum class PrefabRole
{
    Prop,
    CrowdParent, // "Soldiers Parent": its children are the crowd
    Walker,      // a soldier of the crowd; lives under "Soldiers Parent"
    Recruit,     // a standing soldier waiting elsewhere on the course
    EnemyGroup,  // a group whose emptiness completes the level
    Enemy,       // a direct child of an enemy group
    Boss,        // the enemy named "Boss", a direct child of an enemy group
};

struct PrefabDefinition
{
    // Applies a placed copy's parameters. `placed` is the copy's root in `scene`.
    using Configure = std::function<void(const Prefabs& prefabs, engine::Scene& scene,
                                         engine::GameObject& placed, const PrefabParams& params)>;

    std::string name;        // what level files write as "prefab"
    std::string description; // one line for the docs
    PrefabRole role = PrefabRole::Prop;
    engine::Ref<engine::GameObject> root; // the template, inactive in the Templates scene
    std::vector<PrefabParam> params;
    Configure configure; // may be empty: the prefab takes no parameters
};

// The notification assets the prefabs raise. The scene wires listeners (sounds, haptics, the tower's
// growth) to these same assets.
struct PrefabEvents
{
    GameEventPtr soldierAdded = std::make_shared<GameEvent>("soldierAddedEvent");
    GameEventPtr soldierAttack = std::make_shared<GameEvent>("soldierAttackEvent");
    GameEventPtr soldierDied = std::make_shared<GameEvent>("soldiedDiedEvent");
    GameEventPtr soldierPowerUp = std::make_shared<GameEvent>("soldiedPowerUpEvent");
    GameEventPtr enemyAttack = std::make_shared<GameEvent>("attackEvent");
    GameEventPtr enemyDied = std::make_shared<GameEvent>("enemyDiedEvent");
    GameEventPtr boss = std::make_shared<GameEvent>("bossEvent");
    GameEventPtr bossAttack = std::make_shared<GameEvent>("bossAttackEvent");
    GameEventPtr castleOpened = std::make_shared<GameEvent>("TowerEvent");
    GameEventPtr towerBonus = std::make_shared<GameEvent>("towerBonusEvent");
    // A soldier stepped onto a stair step (every counted contact); the tower grows on it.
    GameEventPtr stairStep = std::make_shared<GameEvent>("stairStepEvent");
};

class Prefabs
{
public:
    // Names the game's layers and builds every prefab into `templates`.
    explicit Prefabs(engine::Scene& templates);
    // One registry for the whole run, in a Templates scene of its own (scene reloads leave it alone).
    static Prefabs& Shared();
    Prefabs(const Prefabs&) = delete;
    Prefabs& operator=(const Prefabs&) = delete;

    // Null when no prefab has this name.
    const PrefabDefinition* Find(std::string_view name) const;
    engine::GameObject* Template(std::string_view name) const;
    // Every prefab, in registration order.
    std::vector<const PrefabDefinition*> all() const;
    // The registered name that differs from `name` only in letter case, or empty.
    std::string CaseInsensitiveMatch(std::string_view name) const;

    // A configured copy of the prefab under `parent` in `scene`, named as the template (no
    // "(Clone)"). Meant for Templates scenes: in a live scene the copy's Awake has run before the
    // parameters are applied. Null (and an error line) for an unknown name.
    engine::GameObject* Place(std::string_view name, engine::Scene& scene, engine::Transform* parent,
                              const PrefabParams& params) const;
    // The same with every parameter at its default.
    engine::GameObject* Place(std::string_view name, engine::Scene& scene, engine::Transform* parent) const;

    engine::Scene& templates() const { return *templates_; }
    const PrefabEvents& events() const { return events_; }

    // Used by the builders: registers a template built into templates().
    PrefabDefinition& Add(PrefabDefinition definition);

private:
    engine::Scene* templates_;
    PrefabEvents events_;
    std::vector<std::unique_ptr<PrefabDefinition>> definitions_;
};
