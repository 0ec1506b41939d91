#include "content/prefabs_traps.h"

#include "content/prefabs.h"
#include "content/prefabs_models.h"
#include "content/prop_palette.h"
#include "crowd/prop_mover.h"
#include "engine/core/animation_curve.h"
#include "engine/render/primitives.h"
#include "scenery/prop_rotator.h"
#include "scenery/sand_mark.h"
#include "scenery/simple_mover.h"

#include <string>
#include <string_view>

using engine::GameObject;
using engine::MeshPtr;
using engine::Primitives;
using PM = PrefabModels;

namespace {

using PropPalette::kDark;
using PropPalette::kSteel;
using PropPalette::kWarningRed;
using PropPalette::kWood;
constexpr glm::vec4 kHazard{0.95f, 0.75f, 0.10f, 1.0f};
// The glow material adds its own orange on top of these.
constexpr glm::vec4 kFlame{0.55f, 0.04f, 0.0f, 1.0f};
constexpr glm::vec4 kFlameCore{1.0f, 0.55f, 0.05f, 1.0f};
constexpr glm::vec4 kWhite{0.95f, 0.95f, 0.95f, 1.0f};
constexpr glm::vec4 kIron{0.34f, 0.35f, 0.38f, 1.0f};

// The sand lies one unit above a trap's origin (traps stand on the carved floor). Everything a
// player must see before digging reaches above it: blade tips, posts, flames, a beam.
constexpr float kSandTop = 1.0f;

// What a trap's parameters drive.
struct Motion
{
    bool spins = false;
    bool travels = false;
    float spin = 0.0f;   // degrees per physics step
    float speed = 0.0f;  // trips per second
    float travel = 0.0f; // world units
    // The travelling part swings around its centre (a saw crossing the course) rather than leaving
    // its rest place one way (a spring, a dropping block).
    bool centred = true;
};

GameObject& Root(engine::Scene& t, std::string_view kind)
{
    GameObject& root = t.CreateGameObject(std::string(kind));
    root.tag = std::string(kind);
    return root;
}

// A child that belongs to the trap: carries its tag (whether or not it has a collider).
GameObject& Part(engine::Scene& t, GameObject& parent, const char* name, glm::vec3 localPosition)
{
    GameObject& go = t.CreateGameObject(name, &parent.transform());
    go.tag = parent.tag;
    go.transform().SetLocalPosition(localPosition);
    return go;
}

void Model(engine::Scene& t, GameObject& parent, MeshPtr mesh, engine::MaterialPtr material = PM::Solid())
{
    GameObject& model = PM::AddModel(t, parent, "Model", std::move(mesh), std::move(material));
    model.tag = parent.tag;
}

void Spin(GameObject& go, glm::vec3 degreesPerStep)
{
    go.AddComponent<PropRotator>().rotation = degreesPerStep;
}

void Travel(GameObject& go, glm::vec3 offset, float speed)
{
    auto& mover = go.AddComponent<PropMover>();
    mover.offset = offset;
    mover.speed = speed;
}

void ApplyMotion(GameObject& placed, const Motion& motion, const PrefabParams& params)
{
    if (motion.spins) {
        float spin = params.Float("spin");
        for (PropRotator* r : placed.GetComponentsInChildren<PropRotator>(true)) {
            float length = glm::length(r->rotation);
            if (length > 0.0f) r->rotation *= spin / length; // keeps each part's axis and direction
        }
    }
    if (motion.travels) {
        float travel = params.Float("travel");
        for (PropMover* m : placed.GetComponentsInChildren<PropMover>(true)) {
            float length = glm::length(m->offset);
            if (length <= 0.0f) continue;
            glm::vec3 next = m->offset * (travel / length);
            if (motion.centred) {
                engine::Transform& t = m->transform();
                glm::vec3 centre = t.localPosition() + m->offset * 0.5f;
                t.SetLocalPosition(centre - next * 0.5f);
            }
            m->offset = next;
            m->speed = params.Float("speed");
        }
    }
}

std::vector<PrefabParam> MotionParams(const Motion& motion)
{
    std::vector<PrefabParam> params;
    if (motion.spins)
        params.push_back(
            PrefabParam::Float("spin", -45.0, 45.0, motion.spin,
                               "degrees per physics step (50 steps a second); negative turns back"));
    if (motion.travels) {
        params.push_back(
            PrefabParam::Float("speed", 0.0, 5.0, motion.speed, "trips per second; 0 stands still"));
        params.push_back(
            PrefabParam::Float("travel", 0.0, 30.0, motion.travel, "length of a trip, world units"));
    }
    return params;
}

void Register(Prefabs& prefabs, GameObject& root, const char* description, Motion motion)
{
    PrefabDefinition::Configure configure;
    if (motion.spins || motion.travels)
        configure = [motion](const Prefabs&, engine::Scene&, GameObject& placed, const PrefabParams& params) {
            ApplyMotion(placed, motion, params);
        };
    prefabs.Add(
        {root.name, description, PrefabRole::Prop, &root, MotionParams(motion), std::move(configure)});
}

// Cones pointing outwards around a bar along X, in `rings` rings of `around` spikes.
void AddSpikesAroundX(std::vector<PM::Part>& parts, float length, float radius, int rings, int around)
{
    // Long enough that the tips come up through the sand on every turn.
    MeshPtr spike = PM::Cone(0.12f, 0.62f, 4);
    for (int i = 0; i < rings; ++i) {
        float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(rings) * length - length * 0.5f;
        for (int j = 0; j < around; ++j) {
            float a = 360.0f * (static_cast<float>(j) + 0.5f * static_cast<float>(i % 2)) /
                      static_cast<float>(around);
            parts.push_back({spike, PM::At({x, 0, 0}, {a, 0, 0}) * PM::At({0, radius * 0.9f, 0}), kSteel});
        }
    }
}

MeshPtr BarAlongX(const char* name, float length, float radius, glm::vec4 color)
{
    return PM::Combine(name,
                       {{Primitives::Cylinder(radius, length, 10), PM::At({0, 0, 0}, {0, 0, 90}), color}});
}

// Two posts and a beam across the course, `height` tall, posts `halfWidth` from the middle.
MeshPtr Gallows(float halfWidth, float height)
{
    MeshPtr post = Primitives::Cube({0.3f, height, 0.3f});
    MeshPtr band = Primitives::Cube({0.34f, 0.3f, 0.34f});
    return PM::Combine("Gallows",
                       PM::WithOutlines({{post, PM::At({-halfWidth, height * 0.5f, 0}), kWood},
                                         {post, PM::At({halfWidth, height * 0.5f, 0}), kWood},
                                         {band, PM::At({-halfWidth, kSandTop + 0.4f, 0}), kWarningRed},
                                         {band, PM::At({halfWidth, kSandTop + 0.4f, 0}), kWarningRed},
                                         {Primitives::Cube({halfWidth * 2.0f + 0.3f, 0.3f, 0.3f}),
                                          PM::At({0, height, 0}), kWood}},
                                        0.04f));
}

// A red-and-white post standing out of the sand with a red knob on top. Unoutlined: there are many
// of them and the stripes carry them.
PM::Part WarningPost(glm::vec3 at, float height, float radius = 0.14f)
{
    return {
        PM::Combine("Warning Post",
                    {{PM::StripedPost(radius, height, 4, kWarningRed, kWhite), PM::At({}), glm::vec4(1.0f)},
                     {Primitives::Sphere(radius * 1.5f, 6, 4), PM::At({0, height, 0}), kWarningRed}}),
        PM::At(at), glm::vec4(1.0f)};
}

void SpikedRoller(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    GameObject& root = Root(t, "jjibu");
    PM::AddBox(root, {0.0f, 0.55f, 0.0f}, {4.0f, 1.4f, 1.4f}, true);
    // Bearing posts at both ends rise out of the sand; the spikes sweep up through it as it turns.
    MeshPtr post = Primitives::Cube({0.3f, 1.0f, 0.3f});
    Model(t, root,
          PM::Combine("Roller Posts", {{post, PM::At({-2.15f, 0.5f, 0}), kIron},
                                       {post, PM::At({2.15f, 0.5f, 0}), kIron},
                                       WarningPost({-2.15f, 1.0f, 0}, 1.0f, 0.16f),
                                       WarningPost({2.15f, 1.0f, 0}, 1.0f, 0.16f)}));
    GameObject& roller = Part(t, root, "Roller", {0.0f, 0.55f, 0.0f});
    std::vector<PM::Part> parts{{BarAlongX("Roller", 4.0f, 0.4f, kWarningRed), PM::At({}), glm::vec4(1.0f)}};
    AddSpikesAroundX(parts, 4.0f, 0.4f, 5, 6);
    Model(t, roller, PM::Combine("Spiked Roller", PM::WithOutlines(parts, 0.03f)));
    Spin(roller, {6.0f, 0.0f, 0.0f});
    Register(prefabs, root, "a spiked roller turning in place across the course",
             {.spins = true, .spin = 6.0f});
}

void FirePit(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    GameObject& root = Root(t, "jjibu_fire");
    PM::AddBox(root, {0.0f, 0.6f, 0.0f}, {3.0f, 1.2f, 2.0f}, true);
    Model(t, root,
          PM::Combine("Fire Grate",
                      {{Primitives::Cube({3.2f, 0.12f, 2.2f}), PM::At({0, 0.06f, 0}), kDark},
                       {Primitives::Cube({3.3f, 0.3f, 0.15f}), PM::At({0, 0.15f, -1.1f}), kWarningRed},
                       {Primitives::Cube({3.3f, 0.3f, 0.15f}), PM::At({0, 0.15f, 1.1f}), kWarningRed}}));
    GameObject& flames = Part(t, root, "Flames", {0.0f, 0.1f, 0.0f});
    std::vector<PM::Part> parts;
    // Tongues of fire leap well out of the sand, each with a yellow core.
    MeshPtr flame = PM::Cone(0.3f, 1.8f, 5);
    MeshPtr core = PM::Cone(0.16f, 1.1f, 5);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 at{-1.1f + 0.73f * static_cast<float>(i), 0,
                               -0.6f + 0.6f * static_cast<float>(j)};
            const float tall = 0.75f + 0.2f * static_cast<float>((i + 2 * j) % 3);
            parts.push_back(
                {flame, PM::At(at, {0, 30.0f * static_cast<float>(i + j), 0}, glm::vec3(1.0f, tall, 1.0f)),
                 kFlame});
            parts.push_back({core,
                             PM::At(at + glm::vec3(0, 0.02f, 0), {0, 0, 0}, glm::vec3(1.0f, tall, 1.0f)),
                             kFlameCore});
        }
    Model(t, flames, PM::Combine("Flames", parts), PM::Glow());
    // The flames breathe: their scale follows the curve over each short cycle.
    auto& pulse = flames.AddComponent<SimpleMover>();
    pulse.speed = 0.0f;
    pulse.MoveTime = 0.6f;
    pulse.RandomFactorScale = 0.2f;
    pulse.curve = engine::AnimationCurve({{0.0f, 0.8f}, {0.5f, 1.15f}, {1.0f, 0.8f}});
    pulse.curve.SetTangents(engine::CurveTangents::Smooth);
    Register(prefabs, root, "a burning fire grate on the floor", {});
}

void Sweeper(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    GameObject& root = Root(t, "doldolri");
    Model(t, root,
          PM::Combine("Sweeper Base", {{Primitives::Cylinder(0.4f, 0.7f, 8), PM::At({0, 0.35f, 0}), kDark}}));
    GameObject& arms = Part(t, root, "Arms", {0.0f, 0.5f, 0.0f});
    // A red fin stands up out of the sand at the end of every arm and a striped hub in the middle,
    // so the circle the arms sweep shows before it is dug.
    std::vector<PM::Part> parts{
        {Primitives::Cube({6.0f, 0.3f, 0.3f}), PM::At({}), kHazard},
        {Primitives::Cube({0.3f, 0.3f, 6.0f}), PM::At({}), kHazard},
        {PM::StripedPost(0.25f, 1.3f, 4, kWarningRed, kWhite), PM::At({}), glm::vec4(1.0f)},
        {Primitives::Sphere(0.32f, 8, 5), PM::At({0, 1.3f, 0}), kWarningRed}};
    MeshPtr fin = Primitives::Cube({0.18f, 1.2f, 0.6f});
    for (int i = 0; i < 4; ++i)
        parts.push_back(
            {fin, PM::At({}, {0, 90.0f * static_cast<float>(i), 0}) * PM::At({2.8f, 0.55f, 0}), kWarningRed});
    Model(t, arms, PM::Combine("Sweeper Arms", PM::WithOutlines(parts, 0.04f)));
    PM::AddBox(arms, {}, {6.0f, 0.5f, 0.4f}, true);
    PM::AddBox(arms, {}, {0.4f, 0.5f, 6.0f}, true);
    Spin(arms, {0.0f, 3.0f, 0.0f});
    Register(prefabs, root, "a cross of bars sweeping round at knee height", {.spins = true, .spin = 3.0f});
}

// A blade standing in the YZ plane and turning about X, or, `facing` the crowd, in the XY plane
// turning about Z.
GameObject& Saw(engine::Scene& t, GameObject& parent, glm::vec3 at, float radius, float spin,
                bool facing = false)
{
    GameObject& blade = Part(t, parent, "Blade", at);
    if (facing) {
        GameObject& model = PM::AddModel(t, blade, "Model", PM::SawBlade(radius), PM::Solid());
        model.tag = blade.tag;
        model.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        Spin(blade, {0.0f, 0.0f, spin});
    } else {
        Model(t, blade, PM::SawBlade(radius));
        Spin(blade, {spin, 0.0f, 0.0f});
    }
    return blade;
}

// A blade that stands along the course is edge-on to the camera behind the crowd, so a flat toothed
// disc painted on the sand over it, turning as the blade turns and riding with it, shows what waits
// below. It is no wider than the blade's kill box is long, and it goes once that sand is dug.
void SawMarkOnSand(engine::Scene& t, GameObject& saw, float killLength, float spin)
{
    GameObject& mark =
        Part(t, saw, "Sand Mark", {0.0f, kSandTop + 0.01f - saw.transform().localPosition().y, 0.0f});
    Model(t, mark, PM::SawMark(killLength * 0.5f));
    mark.AddComponent<SandMark>();
    Spin(mark, {0.0f, spin, 0.0f});
}

void SpinningSaws(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    GameObject& root = Root(t, "SpinningSaws");
    PM::AddBox(root, {0.0f, 0.55f, 0.0f}, {3.6f, 1.3f, 1.5f}, true);
    // Two big round blades face the crowd; their upper halves stand out of the sand.
    Model(
        t, root,
        PM::Combine("Saw Housing", {{Primitives::Cube({4.0f, 0.3f, 1.6f}), PM::At({0, 0.15f, 0}), kDark},
                                    {Primitives::Cube({4.1f, 0.2f, 0.3f}), PM::At({0, 0.3f, 0}), kHazard}}));
    Saw(t, root, {-0.95f, 0.75f, 0.0f}, 0.95f, 12.0f, true).name = "Blade Left";
    Saw(t, root, {0.95f, 0.75f, 0.0f}, 0.95f, -12.0f, true).name = "Blade Right";
    Register(prefabs, root, "two saw blades spinning side by side", {.spins = true, .spin = 12.0f});
}

void Spring(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    GameObject& root = Root(t, "SpringTrap");
    // Four warning posts at the corners of the plate stand out of the sand; the spikes come up through
    // it between them.
    Model(t, root,
          PM::Combine("Spring Base", {{Primitives::Cube({1.8f, 0.1f, 1.8f}), PM::At({0, 0.05f, 0}), kDark},
                                      WarningPost({-0.95f, 0.0f, -0.95f}, 1.6f),
                                      WarningPost({0.95f, 0.0f, -0.95f}, 1.6f),
                                      WarningPost({-0.95f, 0.0f, 0.95f}, 1.6f),
                                      WarningPost({0.95f, 0.0f, 0.95f}, 1.6f)}));
    GameObject& plate = Part(t, root, "Plate", {0.0f, 0.1f, 0.0f});
    std::vector<PM::Part> parts{{Primitives::Cube({1.6f, 0.2f, 1.6f}), PM::At({0, 0.1f, 0}), kHazard},
                                {Primitives::Cylinder(0.15f, 0.8f, 6), PM::At({0, -0.4f, 0}), kSteel},
                                {PM::SpikeBed({1.5f, 1.5f}), PM::At({0, 0.2f, 0}), glm::vec4(1.0f)}};
    Model(t, plate, PM::Combine("Spring Plate", parts));
    PM::AddBox(plate, {0.0f, 0.35f, 0.0f}, {1.6f, 0.7f, 1.6f}, true);
    Travel(plate, {0.0f, 0.8f, 0.0f}, 1.5f);
    Register(prefabs, root, "a spiked plate that springs up and down",
             {.travels = true, .speed = 1.5f, .travel = 0.8f, .centred = false});
}

void ObstacleSaw(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    GameObject& root = Root(t, "ObstacleSaw");
    Model(t, root,
          PM::Combine("Saw Slot", {{Primitives::Cube({4.6f, 0.1f, 0.3f}), PM::At({0, 0.05f, 0}), kDark},
                                   // Posts mark both ends of the slot: the saw runs between them.
                                   WarningPost({-2.4f, 0.0f, 0.0f}, 1.7f),
                                   WarningPost({2.4f, 0.0f, 0.0f}, 1.7f)}));
    GameObject& saw = Part(t, root, "Saw", {-2.0f, 0.35f, 0.0f});
    PM::AddBox(saw, {0.0f, 0.2f, 0.0f}, {0.3f, 1.0f, 1.6f}, true);
    Saw(t, saw, {0.0f, 0.1f, 0.0f}, 1.05f, 12.0f);
    SawMarkOnSand(t, saw, 1.6f, 12.0f);
    Travel(saw, {4.0f, 0.0f, 0.0f}, 0.5f);
    Register(prefabs, root, "a saw running to and fro across the course in a floor slot",
             {.spins = true, .travels = true, .spin = 12.0f, .speed = 0.5f, .travel = 4.0f});
}

void Grinder(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    GameObject& root = Root(t, "MovingGrinder");
    GameObject& grinder = Part(t, root, "Grinder", {0.0f, 0.6f, -2.0f});
    PM::AddBox(grinder, {}, {3.8f, 1.3f, 1.3f}, true);
    // The drum's carriage: red end plates and striped posts that ride out of the sand with it.
    Model(t, grinder,
          PM::Combine(
              "Grinder Carriage",
              PM::WithOutlines(
                  {{Primitives::Cylinder(0.8f, 0.14f, 12), PM::At({-1.92f, 0, 0}, {0, 0, 90}), kWarningRed},
                   {Primitives::Cylinder(0.8f, 0.14f, 12), PM::At({1.92f, 0, 0}, {0, 0, 90}), kWarningRed},
                   {PM::StripedPost(0.13f, 1.5f, 5, kWarningRed, kWhite), PM::At({-2.05f, -0.1f, 0}),
                    glm::vec4(1.0f)},
                   {PM::StripedPost(0.13f, 1.5f, 5, kWarningRed, kWhite), PM::At({2.05f, -0.1f, 0}),
                    glm::vec4(1.0f)},
                   {Primitives::Cube({4.3f, 0.18f, 0.18f}), PM::At({0, 1.4f, 0}), kIron}},
                  0.035f)));
    GameObject& drum = Part(t, grinder, "Drum", {});
    std::vector<PM::Part> parts{{BarAlongX("Drum", 3.6f, 0.5f, kSteel), PM::At({}), glm::vec4(1.0f)}};
    MeshPtr tooth = Primitives::Cube({3.6f, 0.3f, 0.16f});
    for (int i = 0; i < 8; ++i)
        parts.push_back(
            {tooth, PM::At({}, {45.0f * static_cast<float>(i), 0, 0}) * PM::At({0, 0.6f, 0}), kDark});
    Model(t, drum, PM::Combine("Grinder Drum", parts));
    Spin(drum, {-8.0f, 0.0f, 0.0f});
    Travel(grinder, {0.0f, 0.0f, 4.0f}, 0.4f);
    Register(prefabs, root, "a toothed drum rolling back and forth along the course",
             {.spins = true, .travels = true, .spin = 8.0f, .speed = 0.4f, .travel = 4.0f});
}

void SpikedLog(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    GameObject& root = Root(t, "SpikeyHorizontalTrap");
    MeshPtr rail = Primitives::Cube({6.6f, 0.1f, 0.15f});
    Model(t, root,
          PM::Combine("Log Rails",
                      {{rail, PM::At({0, 0.05f, -0.6f}), kDark}, {rail, PM::At({0, 0.05f, 0.6f}), kDark}}));
    GameObject& log = Part(t, root, "Log", {-3.0f, 0.5f, 0.0f});
    std::vector<PM::Part> parts{
        {Primitives::Cylinder(0.35f, 1.6f, 8), PM::At({}, {90, 0, 0}), kWood},
        {Primitives::Cylinder(0.37f, 0.25f, 8), PM::At({0, 0, -0.55f}, {90, 0, 0}), kWarningRed},
        {Primitives::Cylinder(0.37f, 0.25f, 8), PM::At({0, 0, 0.55f}, {90, 0, 0}), kWarningRed}};
    MeshPtr spike = PM::Cone(0.1f, 0.4f, 4);
    for (int i = 0; i < 3; ++i)
        for (float roll : {-90.0f, 90.0f})
            parts.push_back(
                {spike,
                 PM::At({0, 0, -0.55f + 0.55f * static_cast<float>(i)}, {0, 0, roll}) * PM::At({0, 0.3f, 0}),
                 kSteel});
    // The top row is long: its tips stand out of the sand and slide across with the log.
    MeshPtr tall = PM::Cone(0.14f, 1.0f, 4);
    for (int i = 0; i < 3; ++i)
        for (float roll : {-35.0f, 0.0f, 35.0f})
            parts.push_back(
                {tall,
                 PM::At({0, 0, -0.55f + 0.55f * static_cast<float>(i)}, {0, 0, roll}) * PM::At({0, 0.28f, 0}),
                 roll == 0.0f ? kWarningRed : kSteel});
    Model(t, log, PM::Combine("Spiked Log", PM::WithOutlines(parts, 0.03f)));
    PM::AddBox(log, {}, {1.5f, 1.1f, 1.7f}, true);
    Travel(log, {6.0f, 0.0f, 0.0f}, 0.5f);
    Register(prefabs, root, "a spiked log sliding from side to side",
             {.travels = true, .speed = 0.5f, .travel = 6.0f});
}

GameObject& Pendulum(engine::Scene& t, GameObject& root, const char* name, glm::vec3 pivotAt, MeshPtr mesh,
                     glm::vec3 headCenter, glm::vec3 headSize, float spin)
{
    GameObject& pivot = Part(t, root, name, pivotAt);
    Model(t, pivot, std::move(mesh));
    PM::AddBox(pivot, headCenter, headSize, true);
    Spin(pivot, {0.0f, 0.0f, spin});
    return pivot;
}

void SwingMace(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    GameObject& root = Root(t, "SwingMace");
    Model(t, root, Gallows(2.4f, 4.5f));
    Pendulum(t, root, "Pivot", {0.0f, 4.3f, 0.0f}, PM::Mace(3.2f), {0.0f, -3.2f, 0.0f}, glm::vec3(1.3f),
             4.0f);
    Register(prefabs, root, "a spiked mace swinging round under a beam", {.spins = true, .spin = 4.0f});
}

void SwingingHammers(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    GameObject& root = Root(t, "SwingingHammers");
    Model(t, root, Gallows(3.2f, 4.6f));
    Pendulum(t, root, "Pivot Left", {-1.6f, 4.4f, 0.0f}, PM::Hammer(3.4f), {0.0f, -3.4f, 0.0f},
             {1.4f, 0.8f, 0.8f}, 4.0f);
    // Half a turn apart and turning the other way, so the two heads never meet.
    GameObject& right = Pendulum(t, root, "Pivot Right", {1.6f, 4.4f, 0.0f}, PM::Hammer(3.4f),
                                 {0.0f, -3.4f, 0.0f}, {1.4f, 0.8f, 0.8f}, -4.0f);
    right.transform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    Register(prefabs, root, "two hammers swinging round under a beam", {.spins = true, .spin = 4.0f});
}

void SpinningSticks(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    GameObject& root = Root(t, "SpinningSticksVertical");
    Model(t, root,
          PM::Combine("Stick Post", PM::WithOutlines({{PM::StripedPost(0.22f, 2.1f, 6, kWarningRed, kWhite),
                                                       PM::At({}), glm::vec4(1.0f)}},
                                                     0.04f)));
    GameObject& sticks = Part(t, root, "Sticks", {});
    // Above the sand a red cross turns with the sticks and is as long as they are: the circle it
    // sweeps is the one they sweep under the sand.
    Model(t, sticks,
          PM::Combine(
              "Sticks",
              PM::WithOutlines({{Primitives::Cube({4.0f, 0.2f, 0.2f}), PM::At({0, 0.35f, 0}), kHazard},
                                {Primitives::Cube({0.2f, 0.2f, 4.0f}), PM::At({0, 0.85f, 0}), kHazard},
                                {Primitives::Cube({4.0f, 0.12f, 0.16f}), PM::At({0, 1.9f, 0}), kWarningRed},
                                {Primitives::Cube({0.16f, 0.12f, 4.0f}), PM::At({0, 1.9f, 0}), kWarningRed},
                                {Primitives::Sphere(0.3f, 8, 5), PM::At({0, 2.1f, 0}), kWarningRed}},
                               0.035f)));
    PM::AddBox(sticks, {0.0f, 0.35f, 0.0f}, {4.0f, 0.35f, 0.35f}, true);
    PM::AddBox(sticks, {0.0f, 0.85f, 0.0f}, {0.35f, 0.35f, 4.0f}, true);
    Spin(sticks, {0.0f, 5.0f, 0.0f});
    Register(prefabs, root, "a post with two sticks spinning round it at two heights",
             {.spins = true, .spin = 5.0f});
}

void OverheadSpikes(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    GameObject& root = Root(t, "SpikeyOverheadTrap2");
    Model(t, root, Gallows(1.9f, 4.2f));
    GameObject& block = Part(t, root, "Block", {0.0f, 3.2f, 0.0f});
    std::vector<PM::Part> parts{{Primitives::Cube({3.0f, 0.6f, 1.6f}), PM::At({}), kDark},
                                {Primitives::Cube({3.06f, 0.2f, 1.66f}), PM::At({0, 0.1f, 0}), kWarningRed}};
    MeshPtr spike = PM::Cone(0.12f, 0.5f, 4);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j)
            parts.push_back(
                {spike,
                 PM::At({-1.2f + 0.6f * static_cast<float>(i), -0.3f, -0.5f + 0.5f * static_cast<float>(j)},
                        {180, 0, 0}),
                 kSteel});
    Model(t, block, PM::Combine("Spiked Block", PM::WithOutlines(parts, 0.04f)));
    PM::AddBox(block, {0.0f, -0.3f, 0.0f}, {3.0f, 1.2f, 1.6f}, true);
    Travel(block, {0.0f, -2.5f, 0.0f}, 0.8f);
    Register(prefabs, root, "a spiked block that drops from a beam and rises again",
             {.travels = true, .speed = 0.8f, .travel = 2.5f, .centred = false});
}

void PatrolSaw(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    GameObject& root = Root(t, "PatrolSaw");
    Model(t, root,
          PM::Combine("Saw Track", {{Primitives::Cube({0.3f, 0.1f, 6.4f}), PM::At({0, 0.05f, 0}), kDark},
                                    // Posts mark both ends of the track: the saw patrols between them.
                                    WarningPost({0.0f, 0.0f, -3.3f}, 1.7f),
                                    WarningPost({0.0f, 0.0f, 3.3f}, 1.7f)}));
    GameObject& saw = Part(t, root, "Saw", {0.0f, 0.4f, -2.5f});
    PM::AddBox(saw, {0.0f, 0.2f, 0.0f}, {0.3f, 1.1f, 1.7f}, true);
    Saw(t, saw, {0.0f, 0.15f, 0.0f}, 1.05f, 12.0f);
    SawMarkOnSand(t, saw, 1.7f, 12.0f);
    Travel(saw, {0.0f, 0.0f, 5.0f}, 0.4f);
    Register(prefabs, root, "a saw patrolling up and down the course on a track",
             {.spins = true, .travels = true, .spin = 12.0f, .speed = 0.4f, .travel = 5.0f});
}

} // namespace

void PrefabsTraps::Register(Prefabs& prefabs)
{
    SpikedRoller(prefabs);
    FirePit(prefabs);
    Sweeper(prefabs);
    SpinningSaws(prefabs);
    Spring(prefabs);
    ObstacleSaw(prefabs);
    Grinder(prefabs);
    SpikedLog(prefabs);
    SwingMace(prefabs);
    SwingingHammers(prefabs);
    SpinningSticks(prefabs);
    OverheadSpikes(prefabs);
    PatrolSaw(prefabs);
}
