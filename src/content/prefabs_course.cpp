/*
 * Builds the templates of the course's props (gates, water, ground, castle, arrows and their
 * shooters) and registers them with the ranges and defaults a level may set. Gate, water and
 * ground share a pattern: a build step creates objects and components once, and a layout function
 * derives their sizes from a few numbers. Their configure functions read a copy's parameters and
 * run that same layout, so template and copies follow one set of rules. Layout finds children by
 * name, so names such as "Panel" and "Surface" must agree between building and layout.
 */
#include "content/prefabs_course.h"

#include "content/prefabs.h"
#include "content/prefabs_models.h"
#include "content/prop_palette.h"
#include "content/water_surface.h"
#include "crowd/amount_effector.h"
#include "crowd/arrow.h"
#include "crowd/arrow_shooter.h"
#include "crowd/contact_tags.h"
#include "crowd/crowd_layers.h"
#include "crowd/prop_mover.h"
#include "enemies/castle.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/primitives.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "terrain/mesh_grid_prefab.h"

#include <algorithm>
#include <cmath>
#include <string_view>

using engine::GameObject;
using engine::MeshPtr;
using engine::Primitives;
using PM = PrefabModels;

namespace {

using PropPalette::kDark;
using PropPalette::kSteel;
using PropPalette::kWarningRed;
constexpr glm::vec4 kMultiplierColor{0.20f, 0.55f, 1.00f, 0.55f};
constexpr glm::vec4 kSubtractorColor{1.00f, 0.25f, 0.20f, 0.55f};
constexpr glm::vec4 kPostColor{0.92f, 0.92f, 0.95f, 1.0f};
constexpr glm::vec4 kWaterColor{0.20f, 0.52f, 0.90f, 0.65f};
constexpr glm::vec4 kCourseWallColor{0.70f, 0.55f, 0.36f, 1.0f};
constexpr glm::vec4 kCastleStone{0.72f, 0.70f, 0.66f, 1.0f};
constexpr glm::vec4 kCastleRoof{0.62f, 0.24f, 0.20f, 1.0f};
constexpr glm::vec4 kDoorWood{0.45f, 0.28f, 0.14f, 1.0f};
constexpr glm::vec4 kReed{0.30f, 0.55f, 0.22f, 1.0f};
constexpr glm::vec4 kCattail{0.42f, 0.26f, 0.14f, 1.0f};

constexpr float kGateLabelSize = 1.2f;
constexpr float kWaterTriggerHeight = 0.5f; // above the floor: reaches a unit's feet
// Lies 0.2 below the top of the trigger, so contact starts slightly above the visible water.
constexpr float kWaterSurface = 0.3f;
constexpr float kWallThickness = 0.5f;

// Bakes colour and offset into a mesh of one part, so the object carrying it needs no offset of
// its own.
MeshPtr Tinted(const char* name, MeshPtr mesh, glm::vec4 color, glm::vec3 at = glm::vec3(0.0f))
{
    return PM::Combine(name, {{std::move(mesh), PM::At(at), color}});
}

// ---------- gate

MeshPtr GateFrame(float width)
{
    // Sets the posts just outside the panel: at width 4 their axes are at 2.1 and, with a radius
    // of 0.1, their inner faces at 2.0. The crossbar's extra 0.4 brings it out to 2.2, flush with
    // the outer faces.
    float x = width * 0.5f + 0.1f;
    float h = PrefabsCourse::kGateHeight;
    MeshPtr post = Primitives::Cylinder(0.1f, h, 8);
    return PM::Combine("Gate Frame",
                       {{post, PM::At({-x, h * 0.5f, 0}), kPostColor},
                        {post, PM::At({x, h * 0.5f, 0}), kPostColor},
                        {Primitives::Cube({width + 0.4f, 0.15f, 0.15f}), PM::At({0, h, 0}), kPostColor}});
}

// Only the width varies, so the panel and label keep the heights BuildGate gave them. Trigger,
// panel and frame must change together, or the crowd would touch something other than what it
// sees.
void LayoutGate(GameObject& gate, float width)
{
    const float h = PrefabsCourse::kGateHeight;
    if (auto* box = gate.GetComponent<engine::BoxCollider>()) {
        // Half the height up, so the trigger stands on the gate's origin instead of being sunk
        // halfway into the floor.
        box->center = {0.0f, h * 0.5f, 0.0f};
        box->size = {width, h, PrefabsCourse::kGateDepth};
    }
    if (engine::Transform* panel = gate.transform().Find("Panel"))
        panel->gameObject().GetComponent<engine::SpriteRenderer>()->size = {width, h};
    if (engine::Transform* frame = gate.transform().Find("Frame"))
        frame->gameObject().GetComponent<engine::MeshFilter>()->mesh = GateFrame(width);
}

GameObject& BuildGate(engine::Scene& t)
{
    GameObject& gate = t.CreateGameObject("Gate");
    // The unit size is a placeholder until LayoutGate runs at the end of this function.
    PM::AddBox(gate, {}, glm::vec3(1.0f), true);
    auto& effector = gate.AddComponent<AmountEffector>();

    GameObject& panel = t.CreateGameObject("Panel", &gate.transform());
    panel.transform().SetLocalPosition({0.0f, PrefabsCourse::kGateHeight * 0.5f, 0.0f});
    auto& sprite = panel.AddComponent<engine::SpriteRenderer>();
    sprite.color = kMultiplierColor;

    GameObject& label = t.CreateGameObject("Label", &gate.transform());
    // A little in front of the panel, towards the approaching crowd.
    label.transform().SetLocalPosition({0.0f, PrefabsCourse::kGateHeight * 0.55f, -0.05f});
    auto& text = label.AddComponent<engine::TextMesh>();
    text.size = kGateLabelSize;

    PM::AddModel(t, gate, "Frame", GateFrame(4.0f), PM::Solid());

    // ConfigureGate reaches the panel and label through these links rather than by child name.
    effector.multiplierRenderer = &sprite;
    effector.multiplierText = &text;
    effector.collider = gate.GetComponent<engine::BoxCollider>();
    effector.color = kMultiplierColor;
    text.text = effector.Label();
    // Matches the registered default width. Add configures the template again with all defaults,
    // so the registered values have the last word on its look.
    LayoutGate(gate, 4.0f);
    return gate;
}

void ConfigureGate(const Prefabs&, engine::Scene&, GameObject& gate, const PrefabParams& params)
{
    auto* effector = gate.GetComponent<AmountEffector>();
    if (!effector) return;
    bool subtractor = params.Choice("effect") == "Subtractor";
    // The effect and amount have to be set before Label() is called further down, as the text is
    // made from the effector.
    effector->effect = subtractor ? AmountEffector::Effect::Subtractor : AmountEffector::Effect::Multiplier;
    effector->amount = params.Int("amount");
    effector->color =
        params.Has("color") ? params.Color("color") : (subtractor ? kSubtractorColor : kMultiplierColor);
    // The gate shows its look in the template already; its first frame sets the same again.
    if (effector->multiplierRenderer) effector->multiplierRenderer->color = effector->color;
    if (effector->multiplierText) effector->multiplierText->text = effector->Label();
    LayoutGate(gate, params.Float("width"));
    // A moving gate carries the mover on its own object: a soldier touching the gate slows it there.
    if (params.Float("speed") > 0.0f) {
        // This adds a component rather than updating one, so it is meant to run once per copy. The
        // default speed of 0 keeps the template free of a mover; otherwise each moving copy could
        // end up with two.
        auto& mover = gate.AddComponent<PropMover>();
        mover.speed = params.Float("speed");
        mover.offset = params.Vector("offset");
    }
}

// ---------- water

// Reeds at the corners of a pool stand out of the sand above it: water lies here, dig round it.
MeshPtr Reeds(float width, float length)
{
    std::vector<PM::Part> parts;
    MeshPtr stalk = Primitives::Cylinder(0.04f, 1.0f, 5);
    MeshPtr head = Primitives::Capsule(0.08f, 0.32f, 6, 2);
    // Keeps the clumps 0.35 inside the edges: a pool of 8 by 4 has them at 3.65 and 1.65. The
    // narrowest pool, 0.5, would give -0.1, so the limit at 0 makes opposite clumps meet in the
    // middle instead of changing sides.
    const float hx = std::max(width * 0.5f - 0.35f, 0.0f), hz = std::max(length * 0.5f - 0.35f, 0.0f);
    for (glm::vec2 corner : {glm::vec2{-hx, -hz}, glm::vec2{hx, -hz}, glm::vec2{-hx, hz}, glm::vec2{hx, hz}})
        for (int i = 0; i < 4; ++i) {
            // Steps of 1.7 radians, about 97 degrees, spread the four stalks round the clump
            // without an even cross. Being computed, not random, the reeds come out the same for
            // each pool of one size.
            const float a = 1.7f * static_cast<float>(i);
            const glm::vec3 at{corner.x + 0.18f * std::cos(a), 0.0f, corner.y + 0.18f * std::sin(a)};
            // Gives heights of 1.5, 1.65, 1.8 and again 1.5.
            const float tall = 1.5f + 0.15f * static_cast<float>(i % 3);
            const glm::vec3 lean{8.0f * std::sin(a), 0.0f, 8.0f * std::cos(a)};
            // The stalk mesh is one unit tall, so scaling by the height and lifting by half of it
            // puts the foot at zero. The lean is applied after that and so turns the stalk about
            // its foot.
            parts.push_back({stalk, PM::At(at, lean) * PM::At({0, tall * 0.5f, 0}, {}, {1, tall, 1}), kReed});
            // Every second stalk gets a head, two in each clump. It uses the same lean as the
            // stalk, which keeps it on the tip.
            if (i % 2 == 0) parts.push_back({head, PM::At(at, lean) * PM::At({0, tall - 0.1f, 0}), kCattail});
        }
    return PM::Combine("Reeds", parts);
}

// Replaces the meshes instead of scaling the objects, so a long pool gets reeds of normal size at
// its corners, not stretched ones.
void LayoutWater(GameObject& water, float width, float length)
{
    if (auto* box = water.GetComponent<engine::BoxCollider>()) {
        // Puts the bottom of the trigger on the floor at local y 0 and its top at 0.5.
        box->center = {0.0f, kWaterTriggerHeight * 0.5f, 0.0f};
        box->size = {width, kWaterTriggerHeight, length};
    }
    if (engine::Transform* surface = water.transform().Find("Surface"))
        surface->gameObject().GetComponent<engine::MeshFilter>()->mesh =
            Tinted("Water Surface", Primitives::Plane({width, length}), kWaterColor, {0, kWaterSurface, 0});
    if (engine::Transform* reeds = water.transform().Find("Reeds"))
        reeds->gameObject().GetComponent<engine::MeshFilter>()->mesh = Reeds(width, length);
}

void ConfigureWater(const Prefabs&, engine::Scene&, GameObject& water, const PrefabParams& params)
{
    LayoutWater(water, params.Float("width"), params.Float("length"));
}

// ---------- ground

// The ground's top is the one floor of the course, in front of the sand, in every carved channel and
// beyond: it wears the carved floor's grain at the same size everywhere, whatever the ground's length.
MeshPtr GroundSurface(float width, float length)
{
    MeshPtr mesh = Primitives::Plane({width, length});
    mesh->name = "Ground Surface";
    const float grainTile = MeshGridPrefab::kFloorGrainTile;
    // Texture coordinates come from positions in world units, so two points one grain tile apart
    // always differ by 1 in u or v, and a longer ground repeats the grain rather than stretching
    // it. This needs as many uvs as vertices.
    for (size_t i = 0; i < mesh->vertices.size(); ++i)
        mesh->uvs[i] = glm::vec2(mesh->vertices[i].x, mesh->vertices[i].z) / grainTile;
    return mesh;
}

void LayoutGround(GameObject& ground, float width, float length, bool walls, float wallHeight)
{
    if (auto* box = ground.GetComponent<engine::BoxCollider>()) {
        // The box is 1 unit thick and centred half a unit down, so its top face is at local y 0,
        // level with the surface mesh.
        box->center = {0.0f, -0.5f, 0.0f};
        box->size = {width, 1.0f, length};
    }
    if (engine::Transform* top = ground.transform().Find("Surface"))
        top->gameObject().GetComponent<engine::MeshFilter>()->mesh = GroundSurface(width, length);
    // One mesh serves both walls, as they differ only in position.
    MeshPtr wallMesh =
        Tinted("Course Wall", Primitives::Cube({kWallThickness, wallHeight, length}), kCourseWallColor);
    for (const char* side : {"Wall Left", "Wall Right"}) {
        engine::Transform* wall = ground.transform().Find(side);
        if (!wall) continue;
        // Compared as a string_view so that the text decides; comparing the char pointers would
        // test addresses.
        float sign = std::string_view(side) == "Wall Left" ? -1.0f : 1.0f;
        // Puts the inner face on the edge of the floor: at width 10 the wall's centre is at 5.25
        // and, being 0.5 thick, it starts at 5.0. Half the height up, it stands on the floor.
        wall->SetLocalPosition({sign * (width + kWallThickness) * 0.5f, wallHeight * 0.5f, 0.0f});
        wall->gameObject().GetComponent<engine::MeshFilter>()->mesh = wallMesh;
        auto* box = wall->gameObject().GetComponent<engine::BoxCollider>();
        box->size = {kWallThickness, wallHeight, length};
        // Walls that are turned off are still sized and stay in the tree, so the children are the
        // same for either setting.
        wall->gameObject().SetActive(walls);
    }
}

GameObject& BuildGround(engine::Scene& t)
{
    GameObject& ground = t.CreateGameObject("Ground");
    PM::AddBox(ground, {}, glm::vec3(1.0f), false);
    // Surface and walls start without meshes; LayoutGround at the end fills them in, so it must
    // come after all children exist.
    PM::AddModel(t, ground, "Surface", nullptr, MeshGridPrefab::FloorMaterial());
    for (const char* side : {"Wall Left", "Wall Right"}) {
        GameObject& wall = PM::AddModel(t, ground, side, nullptr, PM::Solid());
        // Sand-coloured walls the soldiers' look-ahead rays see, like the carved walls.
        wall.layer = CrowdLayers::kTerrain;
        PM::AddBox(wall, {}, glm::vec3(1.0f), false);
    }
    LayoutGround(ground, 10.0f, 20.0f, true, 1.0f);
    return ground;
}

void ConfigureGround(const Prefabs&, engine::Scene&, GameObject& ground, const PrefabParams& params)
{
    LayoutGround(ground, params.Float("width"), params.Float("length"), params.Bool("walls"),
                 params.Float("wallHeight"));
}

// ---------- castle

GameObject& BuildCastle(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    GameObject& castle = t.CreateGameObject("Castle");
    auto& component = castle.AddComponent<Castle>();
    // The castle holds the registry's own event, so listeners wired to castleOpened hear it. This
    // is why the function takes the registry and not just a scene.
    component.TowerEvent = prefabs.events().castleOpened;

    const float wallHeight = 5.0f, wallDepth = 2.0f, halfGap = PrefabsCourse::kDoorWidth * 0.5f;
    // A tower has a radius of 1.5 and its axis lies 0.5 beyond the wall's end, so it overlaps the
    // last unit of the wall and leaves no gap.
    const float wallWidth = 5.5f, towerX = halfGap + wallWidth + 0.5f;
    MeshPtr merlon = Primitives::Cube({0.7f, 0.7f, wallDepth + 0.2f});
    std::vector<PM::Part> parts;
    for (float sign : {-1.0f, 1.0f}) {
        float cx = sign * (halfGap + wallWidth * 0.5f);
        parts.push_back({Primitives::Cube({wallWidth, wallHeight, wallDepth}),
                         PM::At({cx, wallHeight * 0.5f, 0}), kCastleStone});
        // Four merlons from 0.6 beside the doorway in steps of 1.4, the last at 4.8 of the wall's
        // 5.5 units. Half their 0.7 height is added so they rest on the wall's top.
        for (int i = 0; i < 4; ++i)
            parts.push_back(
                {merlon,
                 PM::At({sign * (halfGap + 0.6f + 1.4f * static_cast<float>(i)), wallHeight + 0.35f, 0}),
                 kCastleStone});
        parts.push_back(
            {Primitives::Cylinder(1.5f, 7.5f, 10), PM::At({sign * towerX, 3.75f, 0}), kCastleStone});
        // Placed at the top of the 7.5 tall tower; the radius of 1.8 makes eaves 0.3 wide.
        parts.push_back({PM::Cone(1.8f, 2.5f, 10), PM::At({sign * towerX, 7.5f, 0}), kCastleRoof});
    }
    // The piece above the door fills the space from the door's top to the wall's top: with a door
    // 3 high it would be 2 tall and centred at 4. The extra 0.2 of width runs 0.1 into each wall
    // to close the seams.
    parts.push_back({Primitives::Cube({PrefabsCourse::kDoorWidth + 0.2f,
                                       wallHeight - PrefabsCourse::kDoorHeight, wallDepth}),
                     PM::At({0, (wallHeight + PrefabsCourse::kDoorHeight) * 0.5f, 0}), kCastleStone});
    PM::AddModel(t, castle, "Walls", PM::Combine("Castle", parts), PM::Solid());

    // The walls stop the crowd; only the doorway lets it through once the door is down.
    for (float sign : {-1.0f, 1.0f}) {
        GameObject& wall = t.CreateGameObject(sign < 0 ? "Wall Left" : "Wall Right", &castle.transform());
        // One box covers wall and tower together, from the doorway's edge to the tower's outer
        // side: 5.5 + 0.5 + 1.5 = 7.5 wide, centred 3.75 from that edge. The boxes end at the
        // doorway, so only the door's own collider blocks it.
        PM::AddBox(wall, {sign * (halfGap + (towerX + 1.5f - halfGap) * 0.5f), wallHeight * 0.5f, 0.0f},
                   {towerX + 1.5f - halfGap, wallHeight, wallDepth}, false);
    }

    GameObject& door = t.CreateGameObject("Door", &castle.transform());
    // The door's origin is its top edge, so sinking it to local y -1.3 buries it whole.
    door.transform().SetLocalPosition({0.0f, PrefabsCourse::kDoorHeight, -wallDepth * 0.25f});
    const glm::vec3 doorSize{PrefabsCourse::kDoorWidth, PrefabsCourse::kDoorHeight, 0.4f};
    // Hangs the door half its height below its origin; mesh and collider both use this centre and
    // so stay aligned.
    const glm::vec3 doorCenter{0.0f, -PrefabsCourse::kDoorHeight * 0.5f, 0.0f};
    PM::AddModel(t, door, "Door Model",
                 PM::Combine("Castle Door",
                             {{Primitives::Cube(doorSize), PM::At(doorCenter), kDoorWood},
                              {Primitives::Cube({0.15f, doorSize.y, 0.45f}), PM::At(doorCenter), kDark}}),
                 PM::Solid());
    // Sits on the door object itself, so the obstacle moves with the door when that sinks.
    PM::AddBox(door, doorCenter, doorSize, false);
    component.door = &door.transform();
    return castle;
}

// ---------- arrows

GameObject& BuildArrow(engine::Scene& t)
{
    GameObject& arrow = t.CreateGameObject("Arrow");
    arrow.tag = std::string(ContactTags::kArrow);
    // The trigger is longest along z, the arrow's flight direction.
    PM::AddBox(arrow, {}, {0.15f, 0.15f, 0.9f}, true);
    arrow.AddComponent<Arrow>();
    // The cylinder and cone are turned 90 degrees about x to lie along z. The shaft ends at 0.4,
    // where the tip is attached, and two crossed plates at -0.32 form the feathers at the tail.
    PM::AddModel(
        t, arrow, "Model",
        PM::Combine("Arrow", {{Primitives::Cylinder(0.04f, 0.8f, 5), PM::At({0, 0, 0}, {90, 0, 0}), kDark},
                              {PM::Cone(0.08f, 0.2f, 4), PM::At({0, 0, 0.4f}, {90, 0, 0}), kSteel},
                              {Primitives::Cube({0.2f, 0.02f, 0.2f}), PM::At({0, 0, -0.32f}), kWarningRed},
                              {Primitives::Cube({0.02f, 0.2f, 0.2f}), PM::At({0, 0, -0.32f}), kWarningRed}}),
        PM::Solid());
    return arrow;
}

GameObject& BuildArrowShooter(engine::Scene& t, GameObject& arrowTemplate)
{
    GameObject& shooter = t.CreateGameObject("Arrow Shooter");
    // Covers only the stone post up to 1.4; the crossbow above it has no collider.
    PM::AddBox(shooter, {0.0f, 0.7f, 0.0f}, {0.7f, 1.4f, 0.7f}, false);
    PM::AddModel(
        t, shooter, "Model",
        // A stone post with a loaded crossbow on top, standing out of the sand beside the course.
        PM::Combine(
            "Arrow Shooter",
            PM::WithOutlines(
                {{Primitives::Cube({0.7f, 1.4f, 0.7f}), PM::At({0, 0.7f, 0}), kCastleStone},
                 {Primitives::Cube({0.3f, 0.2f, 0.1f}), PM::At({0, 0.9f, 0.36f}), kDark},
                 {Primitives::Cube({0.76f, 0.25f, 0.76f}), PM::At({0, 1.3f, 0}), kWarningRed},
                 {Primitives::Cube({0.22f, 0.22f, 1.3f}), PM::At({0, 1.6f, 0.15f}), kDark},
                 {Primitives::Cube({1.4f, 0.12f, 0.12f}), PM::At({0, 1.65f, 0.6f}, {0, 20, 0}), kWarningRed},
                 {Primitives::Cube({1.4f, 0.12f, 0.12f}), PM::At({0, 1.65f, 0.6f}, {0, -20, 0}), kWarningRed},
                 {PM::Cone(0.1f, 0.3f, 4), PM::At({0, 1.75f, 0.8f}, {90, 0, 0}), kSteel}},
                0.04f)),
        PM::Solid());
    GameObject& muzzle = t.CreateGameObject("Muzzle", &shooter.transform());
    // At the height of the dark slot and 0.45 in front of the post's face at z 0.35. An arrow
    // centred here, with its box 0.9 long, starts exactly at that face and does not overlap the
    // post.
    muzzle.transform().SetLocalPosition({0.0f, 0.9f, 0.8f});
    auto& component = shooter.AddComponent<ArrowShooter>();
    // Points at the registered Arrow template, which therefore has to exist first and outlive the
    // shooters.
    component.arrowTemplate = &arrowTemplate;
    component.muzzle = &muzzle.transform();
    return shooter;
}

void ConfigureArrowShooter(const Prefabs&, engine::Scene&, GameObject& shooter, const PrefabParams& params)
{
    auto* component = shooter.GetComponent<ArrowShooter>();
    if (!component) return;
    component->interval = params.Float("interval");
    component->firstDelay = params.Float("firstDelay");
    component->arrowSpeed = params.Float("arrowSpeed");
    component->range = params.Float("range");
}

} // namespace

// Called from the registry's constructor after the layers have been named. Each default below is
// applied to its template by Add, so changing one also changes what the template looks like.
void PrefabsCourse::Register(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();

    prefabs.Add(
        {"Gate",
         "a multiplier or subtractor gate: a trigger panel with its label (\"x2\", \"-5\"); optionally "
         "moving",
         PrefabRole::Prop,
         &BuildGate(t),
         {PrefabParam::Choice(
              "effect", {"Multiplier", "Subtractor"}, "Multiplier",
              "a multiplier turns each soldier into `amount`; a subtractor takes `amount` soldiers"),
          PrefabParam::Int("amount", 1, 100, 2, "the factor, or how many soldiers a subtractor takes"),
          PrefabParam::Color("color", kMultiplierColor, "panel tint (default blue, red for a subtractor)"),
          PrefabParam::Float("width", 1.0, 12.0, 4.0f, "panel width, world units"),
          PrefabParam::Float("speed", 0.0, 5.0, 0.0f, "trips per second back and forth; 0 stands still"),
          PrefabParam::Vector("offset", {4.0f, 0.0f, 0.0f}, "far end of the trip, local units")},
         ConfigureGate});

    {
        GameObject& water = t.CreateGameObject("Water");
        water.tag = std::string(ContactTags::kDeadly[0]);
        // Looked up by name, so it depends on the layer names having been set before registration.
        water.layer = engine::LayerMask::NameToLayer("Water");
        PM::AddBox(water, {}, glm::vec3(1.0f), true);
        PM::AddModel(t, water, "Surface", nullptr, PM::Translucent()).AddComponent<WaterSurface>();
        PM::AddModel(t, water, "Reeds", nullptr, PM::Solid());
        // Gives the empty surface and reeds their meshes, with the same 8 by 4 as the registered
        // defaults.
        LayoutWater(water, 8.0f, 4.0f);
        prefabs.Add({"Water",
                     "a water volume on the floor (tag \"Water\"): soldiers drown, enemies lose 1 health",
                     PrefabRole::Prop,
                     &water,
                     {PrefabParam::Float("width", 0.5, 50.0, 8.0f, "across the course, world units"),
                      PrefabParam::Float("length", 0.5, 200.0, 4.0f, "along the course, world units")},
                     ConfigureWater});
    }

    prefabs.Add({"Ground",
                 "floor for the crowd at the placed height (its top face), with low side walls",
                 PrefabRole::Prop,
                 &BuildGround(t),
                 {PrefabParam::Float("width", 1.0, 100.0, 10.0f, "across the course, world units"),
                  PrefabParam::Float("length", 1.0, 1000.0, 20.0f, "along the course, world units"),
                  PrefabParam::Bool("walls", true, "walls along both sides"),
                  PrefabParam::Float("wallHeight", 0.1, 10.0, 1.0f, "world units")},
                 ConfigureGround});

    // Without parameters there is nothing to configure; Add and Place both skip an empty configure
    // function.
    prefabs.Add(
        {"Castle",
         "the gate building at the end of the course; its door sinks when the level's enemies are gone",
         PrefabRole::Prop,
         &BuildCastle(prefabs),
         {},
         nullptr});

    // Kept in a variable because it is registered as a prefab of its own and also handed to the
    // shooter below.
    GameObject& arrow = BuildArrow(t);
    prefabs.Add({"Arrow",
                 "one arrow (tag \"Arrow\") flying along its forward axis",
                 PrefabRole::Prop,
                 &arrow,
                 {},
                 nullptr});
    // By the defaults an arrow covers 12 units at 12 per second, so it flies for 1 second and is
    // gone before the next leaves after 1.5. A shorter interval or a longer range puts several in
    // the air at once.
    prefabs.Add({"Arrow Shooter",
                 "a post that shoots arrows along its forward axis (+Z; turn it to aim)",
                 PrefabRole::Prop,
                 &BuildArrowShooter(t, arrow),
                 {PrefabParam::Float("interval", 0.2, 30.0, 1.5f, "seconds between two arrows"),
                  PrefabParam::Float("firstDelay", 0.0, 30.0, 0.5f, "seconds before the first arrow"),
                  PrefabParam::Float("arrowSpeed", 1.0, 60.0, 12.0f, "world units per second"),
                  PrefabParam::Float("range", 1.0, 100.0, 12.0f, "world units an arrow flies")},
                 ConfigureArrowShooter});
}
