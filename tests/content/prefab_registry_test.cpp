// The prefab templates: traps carry their tags on trigger colliders and move; units carry their
// layers, bodies and components; gates, stairs, castle and tower follow their parameters; and in a
// live scene a soldier dies in a trap and recruits a standing soldier.
#include "content/prefabs.h"
#include "content/prefabs_crowd.h"
#include "content/prefabs_finish.h"
#include "crowd/amount_effector.h"
#include "crowd/arrow_shooter.h"
#include "crowd/contact_tags.h"
#include "crowd/crowd_layers.h"
#include "crowd/prop_mover.h"
#include "crowd/soldier.h"
#include "crowd/soldiers_parent.h"
#include "crowd/stair_steps.h"
#include "crowd/tower.h"
#include "enemies/castle.h"
#include "enemies/enemy.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/test_support.h"
#include "scenery/prop_rotator.h"
#include "scenery/simple_mover.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// One registry serves all the tests here, so its templates are only read. Tests that need other
// parameters or a live object make copies in a scene of their own.
const Prefabs& Registry() { return Prefabs::Shared(); }

// Goes depth first, the object before its children, and doesn't look at whether an object is
// active, so parts that start switched off are visited as well.
void Visit(const engine::GameObject& go, const std::function<void(const engine::GameObject&)>& f)
{
    f(go);
    for (engine::Transform* c : go.transform().children()) Visit(c->gameObject(), f);
}

// Gathers triggers from the whole tree, root included, because a trap's deadly collider may sit on
// a moving child. An object with several trigger colliders appears once for each of them.
std::vector<const engine::Collider*> Triggers(const engine::GameObject& root)
{
    std::vector<const engine::Collider*> triggers;
    Visit(root, [&](const engine::GameObject& go) {
        for (auto* c : go.GetComponents<engine::Collider>())
            if (c->isTrigger) triggers.push_back(c);
    });
    return triggers;
}

// Looks a part up by its path below `root`. The result belongs to that tree and lives no longer
// than it does.
engine::GameObject& Named(const engine::GameObject& root, const std::string& path)
{
    engine::Transform* t = root.transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
}

} // namespace

// Ties the registry to ContactTags::kDeadly: each kind is checked on its own and noted in
// `carried`, and the list of deadly tags is then compared with what was noted.
TEST(PrefabRegistry, EveryDeadlyTagIsCarriedByATrigger)
{
    // Each string serves twice, as the name the template is registered under and as the tag its
    // root and triggers must carry.
    const char* traps[] = {"jjibu",
                           "jjibu_fire",
                           "doldolri",
                           "SpinningSaws",
                           "SpringTrap",
                           "ObstacleSaw",
                           "MovingGrinder",
                           "SpikeyHorizontalTrap",
                           "SwingMace",
                           "SwingingHammers",
                           "SpinningSticksVertical",
                           "SpikeyOverheadTrap2",
                           "PatrolSaw"};
    std::set<std::string> carried;
    for (const char* kind : traps) {
        const engine::GameObject* root = Registry().Template(kind);
        ASSERT_NE(root, nullptr) << kind;
        EXPECT_EQ(root->tag, kind);
        std::vector<const engine::Collider*> triggers = Triggers(*root);
        EXPECT_FALSE(triggers.empty()) << kind;
        // Whatever kills carries the tag, also on parts that move away from the root.
        for (const engine::Collider* c : triggers) EXPECT_EQ(c->gameObject().tag, kind) << kind;
        // One mover of any of the three types, on the root or below it, is enough.
        bool moves = root->GetComponentInChildren<PropRotator>(true) ||
                     root->GetComponentInChildren<PropMover>(true) ||
                     root->GetComponentInChildren<SimpleMover>(true);
        EXPECT_TRUE(moves) << kind << " has a moving part";
        carried.insert(kind);
    }
    // These two are deadly as well but have exactly one trigger, and no moving part is asked of
    // them.
    for (const char* other : {"Water", "Arrow"}) {
        const engine::GameObject* root = Registry().Template(other);
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(Triggers(*root).size(), 1u) << other;
        EXPECT_EQ(Triggers(*root)[0]->gameObject().tag, other);
        carried.insert(root->tag);
    }
    // A tag added to kDeadly fails here until a prefab listed above carries it. The check runs one
    // way: a listed trap whose tag is absent from kDeadly isn't reported by this loop.
    for (std::string_view tag : ContactTags::kDeadly) EXPECT_TRUE(carried.contains(std::string(tag))) << tag;

    const auto* shooter = Registry().Template("Arrow Shooter")->GetComponent<ArrowShooter>();
    ASSERT_NE(shooter, nullptr);
    // Compares addresses, so the shooter has to refer to the registry's own arrow template and not
    // to a copy that merely looks the same.
    EXPECT_EQ(shooter->arrowTemplate.get(), Registry().Template("Arrow"));
    EXPECT_TRUE(shooter->muzzle);
}

TEST(PrefabRegistry, UnitsCarryLayersBodiesAndComponents)
{
    struct Case
    {
        const char* prefab;
        int layer;
        const char* tag;
        bool triggerCapsule;
    };
    // The standing soldier is the odd one out: it shares the soldiers' layer, but its capsule is a
    // trigger and it has its own tag, while the others have solid capsules and stay untagged.
    for (auto [prefab, layer, tag, trigger] :
         {Case{"Soldier", CrowdLayers::kSoldier, "Untagged", false},
          Case{"Standing Soldier", CrowdLayers::kSoldier, "StopHuman", true},
          Case{"Big Soldier", CrowdLayers::kSoldier, "Untagged", false},
          Case{"Enemy", CrowdLayers::kEnemy, "Untagged", false},
          Case{"Boss", CrowdLayers::kEnemy, "Untagged", false}}) {
        const engine::GameObject* unit = Registry().Template(prefab);
        ASSERT_NE(unit, nullptr) << prefab;
        EXPECT_EQ(unit->layer, layer) << prefab;
        EXPECT_EQ(unit->tag, tag) << prefab;
        ASSERT_NE(unit->GetComponent<engine::Rigidbody>(), nullptr) << prefab;
        ASSERT_NE(unit->GetComponent<engine::CapsuleCollider>(), nullptr) << prefab;
        EXPECT_EQ(unit->GetComponent<engine::CapsuleCollider>()->isTrigger, trigger) << prefab;
    }
    const auto& soldier = *Registry().Template("Soldier");
    // The position of a child matters here, not just its presence: one more or one fewer child in
    // the template would shift the index at which the model is added.
    EXPECT_EQ(soldier.transform().childCount(), PrefabsCrowd::kSoldierChildren)
        << "the character model becomes the fifth child, where the power-up finds the weapon";
    const Soldier& s = *soldier.GetComponent<Soldier>();
    EXPECT_TRUE(s.defaultRagdoll && s.runHuman && s.stopHuman && s.splashParticles && s.soldierAddedEvent);
    // The splash object has to exist and yet be switched off in the template, otherwise a new
    // soldier would start with it showing.
    EXPECT_FALSE(s.splashParticles->activeSelf());
    EXPECT_TRUE(Registry().Template("Standing Soldier")->GetComponent<Soldier>()->isStop);
    EXPECT_TRUE(Registry().Template("Big Soldier")->GetComponent<Soldier>()->isBig);

    const engine::GameObject& boss = *Registry().Template("Boss");
    EXPECT_EQ(boss.name, "Boss");
    // Boss and Enemy use the same component and differ in this flag, so both values are checked.
    EXPECT_TRUE(boss.GetComponent<Enemy>()->isBoss);
    EXPECT_FALSE(Registry().Template("Enemy")->GetComponent<Enemy>()->isBoss);

    const engine::GameObject& crowd = *Registry().Template("Soldiers Parent");
    EXPECT_NE(crowd.GetComponent<SoldiersParent>(), nullptr);
    EXPECT_FLOAT_EQ(crowd.transform().localPosition().y, -0.5f)
        << "soldiers' centres half a unit above the floor";
}

// Places the gate twice, first with its defaults and then with four parameters changed, and checks
// that each value reaches all the parts that depend on it.
TEST(PrefabRegistry, GateFollowsItsParameters)
{
    engine::Scene scene(engine::Scene::Kind::Templates);
    const PrefabDefinition& def = *Registry().Find("Gate");

    engine::GameObject& plain = *Registry().Place("Gate", scene, nullptr);
    EXPECT_EQ(plain.name, "Gate");
    EXPECT_EQ(plain.GetComponent<engine::TextMesh>(), nullptr);
    EXPECT_EQ(Named(plain, "Label").GetComponent<engine::TextMesh>()->text, "x2");
    EXPECT_EQ(plain.GetComponent<PropMover>(), nullptr) << "a gate stands still unless asked to move";

    // Starts from the definition's own parameters, so whatever isn't set below keeps its default.
    // The colour is left alone on purpose: the red checked further down has to follow from the
    // effect.
    PrefabParams params(def.params);
    params.Set("effect", std::string("Subtractor"));
    params.Set("amount", 5);
    params.Set("width", 6.0f);
    params.Set("speed", 0.5f);
    engine::GameObject& gate = *Registry().Place("Gate", scene, nullptr, params);
    const AmountEffector& effector = *gate.GetComponent<AmountEffector>();
    EXPECT_EQ(effector.effect, AmountEffector::Effect::Subtractor);
    EXPECT_EQ(effector.amount, 5);
    EXPECT_GT(effector.color.r, effector.color.b) << "a subtractor is red unless told otherwise";
    ASSERT_TRUE(effector.collider);
    EXPECT_TRUE(effector.collider->isTrigger);
    // One width drives both the trigger and the drawn panel. If they drifted apart, soldiers would
    // touch the gate where none is seen, or pass through a visible part without effect.
    EXPECT_FLOAT_EQ(gate.GetComponent<engine::BoxCollider>()->size.get().x, 6.0f);
    EXPECT_FLOAT_EQ(effector.multiplierRenderer->size.x, 6.0f);
    // The label joins the effect's sign and the amount: Subtractor with 5 reads "-5", where the
    // default gate above reads "x2".
    EXPECT_EQ(effector.multiplierText->text, "-5");
    ASSERT_NE(gate.GetComponent<PropMover>(), nullptr) << "on the gate's own object, where a touch slows it";
    EXPECT_FLOAT_EQ(gate.GetComponent<PropMover>()->speed, 0.5f);
}

// The stairs' heights and the lifts in StairSteps::kSteps are separate data that must agree, or
// soldiers would hover over the treads or sink into them. This test recomputes each tread from the
// lift of the step before it.
TEST(PrefabStairs, TenTaggedStepsAtTheLiftHeightsAndTheFinalTrigger)
{
    const engine::GameObject& stairs = *Registry().Template("Stairs");
    // Where a soldier lifted off step k stands: "Soldiers Parent" sits half a unit above the floor
    // the stairs stand on, and a soldier's feet half a unit below its centre.
    const float crowdAboveFloor =
        Registry().Template("Soldiers Parent")->transform().localPosition().y + 1.0f;
    // With the crowd at -0.5 and the floor at -1, `crowdAboveFloor` is 0.5. A half unit of 0.5
    // cancels it, and a tread then lies exactly at the previous step's lift.
    const float halfUnit = PrefabsCrowd::kUnitHeight * 0.5f;
    for (int k = 1; k <= 10; ++k) {
        const engine::GameObject& step = Named(stairs, "Step " + std::to_string(k));
        EXPECT_EQ(step.tag, ContactTags::kStairSteps[static_cast<size_t>(k - 1)]) << k;
        const auto* trigger = step.GetComponent<engine::BoxCollider>();
        ASSERT_NE(trigger, nullptr) << k;
        EXPECT_TRUE(trigger->isTrigger) << k;
        const float tread = step.transform().localPosition().y;
        // Step k is reached by the lift of step k - 1, which is entry k - 2 of the zero-based
        // table: step 2 uses kSteps[0] and step 10 uses kSteps[8]. Step 1 has no step before it,
        // and k - 2 would be outside the table, so it is handled apart.
        if (k == 1)
            EXPECT_FLOAT_EQ(tread, 0.0f) << "the first step is the floor";
        else
            EXPECT_NEAR(tread,
                        crowdAboveFloor + StairSteps::kSteps[static_cast<size_t>(k - 2)].lift - halfUnit,
                        1e-4f)
                << "a soldier lifted off step " << k - 1 << " lands on step " << k;
        const engine::GameObject& block = Named(step, "Block");
        const auto* solid = block.GetComponent<engine::BoxCollider>();
        ASSERT_NE(solid, nullptr);
        EXPECT_FALSE(solid->isTrigger);
        // Measured from the step's own origin: a block 0.8 high needs its box centre at -0.4, so
        // that the solid hangs down from the tread.
        EXPECT_NEAR(solid->center.get().y + solid->size.get().y * 0.5f, 0.0f, 1e-5f)
            << "the block's top is the tread";
        EXPECT_EQ(block.tag, "Untagged") << "only the trigger counts a step";
    }
    const engine::GameObject& top = Named(stairs, "Top");
    EXPECT_EQ(top.tag, ContactTags::kBonusFinal);
    EXPECT_TRUE(top.GetComponent<engine::BoxCollider>()->isTrigger);
    // The tenth and last lift, kSteps[9], has no eleventh step to lead to; it carries the soldier
    // to the final trigger.
    EXPECT_NEAR(top.transform().localPosition().y, crowdAboveFloor + StairSteps::kSteps[9].lift - halfUnit,
                1e-4f);

    engine::Scene scene(engine::Scene::Kind::Templates);
    PrefabParams deeper(Registry().Find("Stairs")->params);
    deeper.Set("stepDepth", 5.0f);
    engine::GameObject& placed = *Registry().Place("Stairs", scene, nullptr, deeper);
    // Step k starts at (k - 1) * stepDepth, so step 3 lies at 2 * 5 = 10, and the top follows ten
    // full steps at 10 * 5 = 50.
    EXPECT_FLOAT_EQ(Named(placed, "Step 3").transform().localPosition().z, 10.0f);
    EXPECT_FLOAT_EQ(Named(placed, "Top").transform().localPosition().z, 50.0f);
}

TEST(PrefabRegistry, CastleDoorSinksBelowTheFloorAndTowerHasItsSections)
{
    const engine::GameObject& castle = *Registry().Template("Castle");
    const Castle& component = *castle.GetComponent<Castle>();
    ASSERT_TRUE(component.door);
    // The castle must hold the very event the registry hands out, since a listener on that one
    // would hear nothing from another. The tower's bonus event is compared in the same way below.
    EXPECT_EQ(component.TowerEvent, Registry().events().castleOpened);
    const auto& door = component.door->gameObject();
    const auto* box = door.GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger) << "the closed door holds the crowd back";
    // Both sums place the same box, first at the door's current height and then at
    // kDoorOpenLocalY. For a door 4 high with its origin at the base, the closed bottom is 0 + 2 -
    // 2 = 0, and the open height has to be below -4 to bring the top under the floor. A taller
    // door therefore needs a deeper kDoorOpenLocalY.
    float closedBottom = door.transform().localPosition().y + box->center.get().y - box->size.get().y * 0.5f;
    float openTop = Castle::kDoorOpenLocalY + box->center.get().y + box->size.get().y * 0.5f;
    EXPECT_NEAR(closedBottom, 0.0f, 1e-5f) << "closed, it stands on the floor";
    EXPECT_LT(openTop, 0.0f) << "open, it is under the floor";

    engine::Scene scene(engine::Scene::Kind::Templates);
    PrefabParams params(Registry().Find("Tower")->params);
    params.Set("sections", 4);
    engine::GameObject& tower = *Registry().Place("Tower", scene, nullptr, params);
    const Tower& t = *tower.GetComponent<Tower>();
    EXPECT_EQ(t.sectionCount(), 4);
    EXPECT_TRUE(t.confettiParticles);
    EXPECT_EQ(t.towerBonusEvent, Registry().events().towerBonus);
    // The template still has its ten sections after a tower of four was placed, so parameters
    // shape the placed copy and leave the template alone.
    EXPECT_EQ(Registry().Template("Tower")->GetComponent<Tower>()->sectionCount(), 10);
}

// Runs the prefabs together under real physics: one soldier walks into one object, and what is
// left of him and of the crowd is counted. The flag is the harmless case, showing that a soldier
// doesn't die or multiply just by meeting something.
TEST(PrefabsInPlay, SoldierDiesInTrapsAndRecruitsStandingSoldiers)
{
    struct Case
    {
        const char* prefab;
        bool soldierSurvives;
        int crowdAfter;
    };
    for (auto [prefab, survives, crowdAfter] :
         {Case{"SpinningSaws", false, 0}, Case{"Water", false, 0}, Case{"jjibu_fire", false, 0},
          Case{"Standing Soldier", true, 2}, Case{"Flag", true, 1}}) {
        engine::Log::SetQuiet(true);
        // Each case gets a new scene and physics world, and the static physics settings are reset,
        // so nothing carries over from the case before.
        enginetest::SceneFixture f;
        engine::Physics::ResetSettings();
        CrowdLayers::NameLayers();
        engine::PhysicsWorld world(f.scene);
        const Prefabs& prefabs = Registry();
        engine::GameObject& ground = f.scene.Instantiate(*prefabs.Template("Ground"));
        ground.transform().SetPosition({0.0f, -1.0f, 5.0f});
        engine::GameObject& crowd = f.scene.Instantiate(*prefabs.Template("Soldiers Parent"));
        crowd.name = "Soldiers Parent";
        // Made a child of the crowd because the crowd's size is read as its child count. At local
        // zero his centre is half a unit above the floor, which puts his feet on it.
        engine::GameObject& soldier = f.scene.Instantiate(*prefabs.Template("Soldier"), &crowd.transform());
        soldier.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        // Tells later whether the soldier still exists: the reference turns false once its object
        // is destroyed, where a plain C++ reference would dangle.
        engine::Ref<engine::GameObject> walker = &soldier;
        engine::GameObject& thing = f.scene.Instantiate(*prefabs.Template(prefab));
        // Props stand on the floor; a standing soldier's centre is half a unit above it.
        float y = std::string(prefab) == "Standing Soldier" ? -0.5f : -1.0f;
        thing.transform().SetPosition({0.0f, y, 3.0f});

        // At full speed that is 1.5 * 5 = 7.5 units, well past the object at z = 3, which leaves
        // time for the contact to take effect.
        f.Frames(90); // 1.5 s: the soldier walks 5 units a second
        EXPECT_EQ(static_cast<bool>(walker), survives) << prefab;
        EXPECT_EQ(crowd.transform().childCount(), crowdAfter) << prefab;
        // Empties the scene while the physics world still exists. At the end of the loop body
        // `world` is destroyed before `f`, as it was declared later.
        f.scene.Clear();
    }
}

// Keeps the level documentation in step with the registry by searching its tables for each prefab
// and parameter. Rows for prefabs that aren't registered go unnoticed.
TEST(PrefabRegistry, LevelDocsDescribeEveryPrefabAndParameter)
{
    std::ifstream in(std::string(SANDMARCH_SOURCE_DIR) + "/docs/levels.md");
    ASSERT_TRUE(in);
    std::map<std::string, std::string> rows; // prefab name -> its table row
    // Only lines that open with a bar, a space and a backtick count as rows. The name starts at
    // index 3 and runs to the next backtick: in "| `Gate` |" that one is at 7, so four characters
    // are taken. If a name has two rows, the later one replaces the earlier.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("| `", 0) == 0)
            if (size_t end = line.find('`', 3); end != std::string::npos)
                rows[line.substr(3, end - 3)] = line;
    for (const PrefabDefinition* d : Registry().all()) {
        auto row = rows.find(d->name);
        ASSERT_NE(row, rows.end()) << d->name << " is missing from docs/levels.md";
        // The row must hold the parameter's name in backticks, one space and then the exact text
        // of Expectation(), so changing what a parameter accepts means changing its row too. A
        // wrong parameter is reported and the search goes on, while a missing prefab row ends the
        // test.
        for (const PrefabParam& p : d->params)
            EXPECT_NE(row->second.find("`" + p.name + "` " + p.Expectation()), std::string::npos)
                << d->name << "." << p.name << " is not described as " << p.Expectation();
    }
}
