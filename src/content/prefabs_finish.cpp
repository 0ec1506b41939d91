#include "content/prefabs_finish.h"

#include "content/effect_library.h"
#include "content/prefabs.h"
#include "content/prefabs_models.h"
#include "content/stair_scoreboard.h"
#include "crowd/contact_tags.h"
#include "crowd/stair_steps.h"
#include "crowd/tower.h"
#include "enemies/game_event_listener.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"

#include <algorithm>
#include <string>

using engine::GameObject;
using engine::Primitives;
using PM = PrefabModels;

namespace {

constexpr glm::vec4 kStepDark{0.80f, 0.74f, 0.66f, 1.0f};
constexpr glm::vec4 kTopColor{0.95f, 0.76f, 0.20f, 1.0f};
constexpr glm::vec4 kLabelShadow{0.10f, 0.06f, 0.12f, 0.85f};
constexpr float kLabelSize = 2.0f;     // em height, world units
constexpr float kTreadSkin = 0.02f;    // world units
constexpr float kLabelLift = 0.3f;     // above the tread
constexpr float kShadowOffset = 0.09f; // down and right of the label, in the label's plane

// A rainbow up the stairs, red at the bottom to violet at the top, under a gold platform: each step
// a colour of its own, so the one the crowd reached is named at a glance.
glm::vec4 StepColor(int step)
{
    const float hue = 0.8f * static_cast<float>(step - 1) / static_cast<float>(PrefabsFinish::kSteps - 1);
    return Tower::HsvToRgb(hue, 0.62f, 0.96f);
}
constexpr float kWallThickness = 0.5f;
constexpr float kEndWallHeight = 3.0f;
constexpr float kRailHeight = 1.5f;

std::string StepName(int step) { return "Step " + std::to_string(step); }

// One tread: the tagged trigger above it and the solid block under it, from the floor up.
void LayoutTread(GameObject& tread, float height, float z, float width, float depth, glm::vec4 color)
{
    tread.transform().SetLocalPosition({0.0f, height, z});
    auto* trigger = tread.GetComponent<engine::BoxCollider>();
    trigger->center = {0.0f, PrefabsFinish::kTriggerHeight * 0.5f, depth * 0.5f};
    trigger->size = {width, PrefabsFinish::kTriggerHeight, depth};
    engine::Transform* block = tread.transform().Find("Block");
    glm::vec3 size{width, height + PrefabsFinish::kBlockBelow, depth};
    glm::vec3 center{0.0f, -size.y * 0.5f, depth * 0.5f};
    auto* box = block->gameObject().GetComponent<engine::BoxCollider>();
    box->center = center;
    box->size = size;
    // Drawn a hair above its collider: step 1's tread is the floor, and a top face at the ground's own
    // height would flicker against it.
    const glm::vec3 drawn = size + glm::vec3(0.0f, kTreadSkin, 0.0f);
    block->gameObject().GetComponent<engine::MeshFilter>()->mesh = PM::Combine(
        "Stair Block",
        {{Primitives::Cube(drawn), PM::At(center + glm::vec3(0.0f, kTreadSkin * 0.5f, 0.0f)), color}});
    // The reward lies flat near the front edge, where the settling crowd (pressed against the next
    // riser) leaves it in sight.
    if (engine::Transform* label = tread.transform().Find("Label"))
        label->SetLocalPosition({0.0f, kLabelLift, std::min(depth * 0.4f, 1.8f)});
}

void LayoutStairs(GameObject& stairs, float width, float stepDepth, float topDepth)
{
    const auto heights = PrefabsFinish::TreadHeights();
    for (int k = 1; k <= PrefabsFinish::kSteps; ++k) {
        engine::Transform* step = stairs.transform().Find(StepName(k));
        LayoutTread(step->gameObject(), heights[static_cast<size_t>(k - 1)],
                    static_cast<float>(k - 1) * stepDepth, width, stepDepth, StepColor(k));
    }
    const float topHeight = heights[PrefabsFinish::kSteps];
    const float topZ = static_cast<float>(PrefabsFinish::kSteps) * stepDepth;
    LayoutTread(stairs.transform().Find("Top")->gameObject(), topHeight, topZ, width, topDepth, kTopColor);

    // The crowd that reaches the top stays there.
    struct Wall
    {
        const char* name;
        glm::vec3 center;
        glm::vec3 size;
    };
    const Wall walls[] = {
        {"End Wall",
         {0.0f, topHeight + kEndWallHeight * 0.5f, topZ + topDepth + kWallThickness * 0.5f},
         {width + 2.0f * kWallThickness, kEndWallHeight, kWallThickness}},
        {"Rail Left",
         {-(width + kWallThickness) * 0.5f, topHeight + kRailHeight * 0.5f, topZ + topDepth * 0.5f},
         {kWallThickness, kRailHeight, topDepth}},
        {"Rail Right",
         {(width + kWallThickness) * 0.5f, topHeight + kRailHeight * 0.5f, topZ + topDepth * 0.5f},
         {kWallThickness, kRailHeight, topDepth}},
    };
    for (const Wall& w : walls) {
        GameObject& wall = stairs.transform().Find(w.name)->gameObject();
        wall.transform().SetLocalPosition(w.center);
        wall.GetComponent<engine::BoxCollider>()->size = w.size;
        wall.GetComponent<engine::MeshFilter>()->mesh =
            PM::Combine("Stair Wall", {{Primitives::Cube(w.size), PM::At({}), kStepDark}});
    }
}

GameObject& AddTread(engine::Scene& t, GameObject& stairs, const std::string& name, std::string_view tag)
{
    GameObject& tread = t.CreateGameObject(name, &stairs.transform());
    tread.tag = std::string(tag);
    PM::AddBox(tread, {}, glm::vec3(1.0f), true);
    GameObject& block = PM::AddModel(t, tread, "Block", nullptr, PM::Solid());
    PM::AddBox(block, {}, glm::vec3(1.0f), false);
    // Filled in with the reward once the level manager's table is known.
    GameObject& label = t.CreateGameObject("Label", &tread.transform());
    label.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto& text = label.AddComponent<engine::TextMesh>();
    text.size = kLabelSize;
    text.color = StairScoreboard::kLabelColor;
    // Two shadows, down-left and down-right of the label and below it (local +Z points into the
    // tread): labels are drawn far to near, and this keeps the shadows the farther from the stairs
    // cameras, so they frame the glyphs without covering them.
    for (float side : {-1.0f, 1.0f}) {
        GameObject& shadow =
            t.CreateGameObject(side < 0 ? "Shadow Left" : "Shadow Right", &label.transform());
        // Kept above the tread while the label pops to 1.6 times its size.
        shadow.transform().SetLocalPosition({side * kShadowOffset, -kShadowOffset, kLabelLift * 0.55f});
        auto& shade = shadow.AddComponent<engine::TextMesh>();
        shade.size = kLabelSize;
        shade.color = kLabelShadow;
    }
    return tread;
}

GameObject& BuildStairs(engine::Scene& t)
{
    GameObject& stairs = t.CreateGameObject("Stairs");
    for (int k = 1; k <= PrefabsFinish::kSteps; ++k)
        AddTread(t, stairs, StepName(k), ContactTags::kStairSteps[static_cast<size_t>(k - 1)]);
    AddTread(t, stairs, "Top", ContactTags::kBonusFinal);
    for (const char* name : {"End Wall", "Rail Left", "Rail Right"}) {
        GameObject& wall = PM::AddModel(t, stairs, name, nullptr, PM::Solid());
        PM::AddBox(wall, {}, glm::vec3(1.0f), false);
    }
    stairs.AddComponent<StairScoreboard>();
    LayoutStairs(stairs, 8.0f, 4.0f, 6.0f);
    return stairs;
}

void ConfigureStairs(const Prefabs&, engine::Scene&, GameObject& stairs, const PrefabParams& params)
{
    LayoutStairs(stairs, params.Float("width"), params.Float("stepDepth"), params.Float("topDepth"));
}

// ---------- tower

constexpr float kSectionHeight = 1.0f;

GameObject& AddSection(engine::Scene& scene, engine::Transform& cylinders, int index)
{
    GameObject& section = scene.CreateGameObject("Section " + std::to_string(index + 1), &cylinders);
    section.transform().SetLocalPosition({0.0f, (static_cast<float>(index) + 0.5f) * kSectionHeight, 0.0f});
    section.AddComponent<engine::MeshFilter>().mesh =
        PM::Combine("Tower Section",
                    {{Primitives::Cylinder(1.2f, kSectionHeight * 0.95f, 12), PM::At({}), glm::vec4(1.0f)}});
    // Each section is coloured on its own when the tower starts.
    section.AddComponent<engine::MeshRenderer>().material = std::make_shared<engine::Material>(*PM::Solid());
    return section;
}

void SetSections(engine::Scene& scene, GameObject& tower, int count)
{
    engine::Transform& cylinders = *tower.transform().Find("Cylinders");
    while (cylinders.childCount() > count) {
        engine::Transform* last = cylinders.GetChild(cylinders.childCount() - 1);
        last->SetParent(nullptr);
        scene.Destroy(&last->gameObject());
    }
    for (int i = cylinders.childCount(); i < count; ++i) AddSection(scene, cylinders, i);
    if (engine::Transform* confetti = tower.transform().Find("Confetti"))
        confetti->SetLocalPosition({0.0f, static_cast<float>(count) * kSectionHeight + 1.0f, 0.0f});
}

GameObject& BuildTower(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    GameObject& tower = t.CreateGameObject("Tower");
    auto& component = tower.AddComponent<Tower>();
    GameObject& cylinders = t.CreateGameObject("Cylinders", &tower.transform());
    GameObject& confetti = t.Instantiate(*EffectLibrary::Shared().Confetti(), &tower.transform());
    confetti.name = "Confetti";
    // It bursts when the tower completes the level, not when the level starts.
    for (auto* ps : confetti.GetComponentsInChildren<engine::ParticleSystem>(true)) ps->playOnAwake = false;
    auto* ps = confetti.GetComponent<engine::ParticleSystem>();
    component.cylindersParent = &cylinders.transform();
    component.confettiParticles = ps;
    component.towerBonusEvent = prefabs.events().towerBonus;

    // The tower grows by one section for every soldier that steps onto a stair step. The response
    // names the tower of this tree, so every placed copy grows its own column.
    GameObject& listenerObject = t.CreateGameObject("Stair Step Listener", &tower.transform());
    auto& listener = listenerObject.AddComponent<GameEventListener>();
    listener.gameEvent = prefabs.events().stairStep;
    listener.response.AddListener<Tower>(component,
                                         [](Tower& grown, const GameEventArgs*) { grown.IncreaseTower(); });
    SetSections(t, tower, 10);
    return tower;
}

void ConfigureTower(const Prefabs&, engine::Scene& scene, GameObject& tower, const PrefabParams& params)
{
    SetSections(scene, tower, params.Int("sections"));
}

} // namespace

std::array<float, PrefabsFinish::kSteps + 1> PrefabsFinish::TreadHeights()
{
    std::array<float, kSteps + 1> heights{};
    heights[0] = 0.0f;
    for (int k = 1; k <= kSteps; ++k)
        heights[static_cast<size_t>(k)] = StairSteps::kSteps[static_cast<size_t>(k - 1)].lift;
    return heights;
}

void PrefabsFinish::Register(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    prefabs.Add(
        {"Stairs",
         "the ten finish steps (\"Bonus\" .. \"Bonus_10\") and \"Bonus_Final\" on top; place on the floor",
         PrefabRole::Prop,
         &BuildStairs(t),
         {PrefabParam::Float("width", 2.0, 20.0, 8.0f, "world units"),
          PrefabParam::Float("stepDepth", 2.0, 10.0, 4.0f, "depth of each step along the course"),
          PrefabParam::Float("topDepth", 2.0, 20.0, 6.0f, "depth of the top platform")},
         ConfigureStairs});
    prefabs.Add({"Tower",
                 "a column of sections; grows by one section for every soldier that steps onto a stair step "
                 "(stairStepEvent); completes the level when full or 2 s after its last growth",
                 PrefabRole::Prop,
                 &BuildTower(prefabs),
                 {PrefabParam::Int("sections", 1, 30, 10, "number of sections")},
                 ConfigureTower});
}
