#include "content/showcase_scene.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenery/camera_animation.h"
#include "scenery/main_controller.h"
#include "scenery/take_screenshot.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace engine;

namespace {

constexpr float kTwoPi = 6.28318531f;

// Camera distance (rig local z) for one character and for the lined-up group.
constexpr float kSingleViewZ = -6.0f;
constexpr float kGroupViewZ = -16.0f;
constexpr float kCameraHeight = 2.6f;
constexpr float kCameraPitch = 10.0f;     // degrees, looking down
constexpr float kCameraTurnSpeed = 12.0f; // degrees per second

// --- stand-in figures

// Every clip poses the same bones, in this order.
enum Bone
{
    kHips,
    kHead,
    kArmL,
    kArmR,
    kLegL,
    kLegR
};
const std::vector<std::string> kBones = {"Hips", "Head", "ArmL", "ArmR", "LegL", "LegR"};

AnimationClipPtr Clip(std::string name, float length, PoseFunction pose)
{
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = true;
    clip->bones = kBones;
    clip->pose = std::move(pose);
    return clip;
}

std::shared_ptr<AnimatorController> StandInController()
{
    auto c = std::make_shared<AnimatorController>("ShowcaseStandIn");
    c->AddState("idle", Clip("idle", 2.0f, [](float t, Pose& p) {
                    float s = std::sin(kTwoPi * t);
                    p.Translate(kHips, {0.0f, 0.02f * s, 0.0f});
                    p.RotateEuler(kArmL, {0.0f, 0.0f, -4.0f * s});
                    p.RotateEuler(kArmR, {0.0f, 0.0f, 4.0f * s});
                    p.RotateEuler(kHead, {3.0f * s, 0.0f, 0.0f});
                }));
    c->AddState("Walking", Clip("Walking", 1.0f, [](float t, Pose& p) {
                    float s = std::sin(kTwoPi * t);
                    p.Translate(kHips, {0.0f, 0.03f * std::abs(std::cos(kTwoPi * t)), 0.0f});
                    p.RotateEuler(kLegL, {30.0f * s, 0.0f, 0.0f});
                    p.RotateEuler(kLegR, {-30.0f * s, 0.0f, 0.0f});
                    p.RotateEuler(kArmL, {-25.0f * s, 0.0f, 0.0f});
                    p.RotateEuler(kArmR, {25.0f * s, 0.0f, 0.0f});
                }));
    c->AddState("Attack01", Clip("2H@Attack01", 0.8f, [](float t, Pose& p) {
                    // Wind up behind the shoulder, then strike forward and down.
                    float swing = t < 0.4f ? t / 0.4f : 1.0f - (t - 0.4f) / 0.6f;
                    p.RotateEuler(kArmR, {-150.0f * swing, 0.0f, 10.0f});
                    p.RotateEuler(kArmL, {-40.0f * swing, 0.0f, 0.0f});
                    p.RotateEuler(kHips, {0.0f, -20.0f * swing, 0.0f});
                    p.RotateEuler(kLegL, {-15.0f, 0.0f, 0.0f});
                    p.RotateEuler(kLegR, {10.0f, 0.0f, 0.0f});
                }));
    c->AddState("Salsa", Clip("Salsa", 1.2f, [](float t, Pose& p) {
                    float s = std::sin(kTwoPi * t);
                    p.Translate(kHips, {0.06f * s, 0.0f, 0.0f});
                    p.RotateEuler(kHips, {0.0f, 20.0f * s, 0.0f});
                    p.RotateEuler(kArmL, {0.0f, 0.0f, -70.0f - 20.0f * s});
                    p.RotateEuler(kArmR, {0.0f, 0.0f, 70.0f - 20.0f * s});
                    p.RotateEuler(kLegL, {15.0f * std::sin(2.0f * kTwoPi * t), 0.0f, 0.0f});
                    p.RotateEuler(kLegR, {-15.0f * std::sin(2.0f * kTwoPi * t), 0.0f, 0.0f});
                }));
    c->AddState("Victory", Clip("Victory", 1.0f, [](float t, Pose& p) {
                    float s = std::sin(kTwoPi * t);
                    p.Translate(kHips, {0.0f, 0.25f * std::sin(0.5f * kTwoPi * t), 0.0f}); // one hop per loop
                    p.RotateEuler(kArmL, {0.0f, 0.0f, -160.0f + 10.0f * s});
                    p.RotateEuler(kArmR, {0.0f, 0.0f, 160.0f - 10.0f * s});
                    p.RotateEuler(kHead, {-10.0f, 0.0f, 0.0f});
                }));
    return c;
}

MaterialPtr Paint(std::string name, glm::vec3 color)
{
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = glm::vec4(color, 1.0f);
    return m;
}

// A mesh whose pivot sits `offset` away from its centre (limbs turn about the shoulder or hip).
MeshPtr Shifted(const MeshPtr& mesh, glm::vec3 offset)
{
    auto shifted = std::make_shared<Mesh>();
    shifted->name = mesh->name + "-shifted";
    Primitives::Append(*shifted, *mesh, offset);
    return shifted;
}

GameObject& Part(Scene& s, const std::string& name, Transform& parent, glm::vec3 localPosition, MeshPtr mesh,
                 MaterialPtr material)
{
    GameObject& go = s.CreateGameObject(name, &parent);
    go.transform().SetLocalPosition(localPosition);
    if (mesh) {
        go.AddComponent<MeshFilter>().mesh = std::move(mesh);
        go.AddComponent<MeshRenderer>().material = std::move(material);
    }
    return go;
}

struct Look
{
    const char* name;
    glm::vec3 body;
    int hat; // 0 none, 1 cap, 2 tall hat
};

const Look kLooks[] = {
    {"Recruit", {0.20f, 0.32f, 0.62f}, 0}, {"Guard", {0.72f, 0.16f, 0.14f}, 1},
    {"Ranger", {0.22f, 0.52f, 0.24f}, 2},  {"Scout", {0.90f, 0.52f, 0.12f}, 0},
    {"Mystic", {0.48f, 0.26f, 0.64f}, 2},  {"Sailor", {0.12f, 0.58f, 0.60f}, 1},
    {"Herald", {0.92f, 0.80f, 0.20f}, 0},  {"Veteran", {0.46f, 0.48f, 0.50f}, 1},
    {"Pioneer", {0.50f, 0.32f, 0.18f}, 2},
};

std::vector<GameObject*> BuildStandIns(Scene& templates)
{
    auto controller = StandInController();
    MeshPtr body = Primitives::Capsule(0.26f, 0.8f);
    MeshPtr head = Primitives::Sphere(0.21f);
    MeshPtr arm = Shifted(Primitives::Capsule(0.08f, 0.6f, 8, 2), {0.0f, -0.26f, 0.0f});
    MeshPtr leg = Shifted(Primitives::Capsule(0.1f, 0.58f, 8, 2), {0.0f, -0.26f, 0.0f});
    MeshPtr cap = Primitives::Cube({0.46f, 0.12f, 0.46f});
    MeshPtr tallHat = Primitives::Cylinder(0.17f, 0.34f);
    MaterialPtr skin = Paint("StandInSkin", {0.93f, 0.76f, 0.62f});
    MaterialPtr trousers = Paint("StandInTrousers", {0.18f, 0.16f, 0.15f});
    MeshPtr eye = Primitives::Sphere(0.04f, 6, 4);
    MaterialPtr dark = Paint("StandInEyes", {0.05f, 0.05f, 0.06f});

    std::vector<GameObject*> figures;
    for (const Look& look : kLooks) {
        MaterialPtr coat = Paint(std::string("StandIn") + look.name, look.body);
        GameObject& root = templates.CreateGameObject(std::string("StandIn ") + look.name);
        Animator& animator = root.AddComponent<Animator>();
        animator.controller = controller;

        Transform& r = root.transform();
        GameObject& hips =
            Part(templates, "Hips", r, {0.0f, 0.95f, 0.0f}, Shifted(body, {0.0f, 0.1f, 0.0f}), coat);
        Transform& h = hips.transform();
        GameObject& headPart = Part(templates, "Head", h, {0.0f, 0.62f, 0.0f}, head, skin);
        // Eyes on the +Z side, so the figure's front is plain to see.
        Part(templates, "EyeL", headPart.transform(), {-0.075f, 0.04f, 0.18f}, eye, dark);
        Part(templates, "EyeR", headPart.transform(), {0.075f, 0.04f, 0.18f}, eye, dark);
        if (look.hat == 1) Part(templates, "Cap", headPart.transform(), {0.0f, 0.17f, 0.0f}, cap, coat);
        if (look.hat == 2) Part(templates, "Hat", headPart.transform(), {0.0f, 0.3f, 0.0f}, tallHat, coat);
        Part(templates, "ArmL", h, {-0.32f, 0.35f, 0.0f}, arm, coat);
        Part(templates, "ArmR", h, {0.32f, 0.35f, 0.0f}, arm, coat);
        Part(templates, "LegL", h, {-0.12f, -0.32f, 0.0f}, leg, trousers);
        Part(templates, "LegR", h, {0.12f, -0.32f, 0.0f}, leg, trousers);
        figures.push_back(&root);
    }
    return figures;
}

// --- interface

GameObject& ShowcaseButton(Scene& s, Transform& canvas, const std::string& name, const std::string& caption,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size)
{
    GameObject& go = s.CreateGameObject(name, &canvas);
    auto& rect = go.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    auto& image = go.AddComponent<Image>();
    image.color = {0.12f, 0.14f, 0.20f, 0.85f};
    image.cornerRadius = 28.0f;
    go.AddComponent<Button>();

    GameObject& label = s.CreateGameObject("Label", &go.transform());
    label.AddComponent<RectTransform>().Stretch();
    auto& text = label.AddComponent<Text>();
    text.text = caption;
    text.fontSize = 44.0f;
    text.alignment = TextAnchor::MiddleCenter;
    text.bestFit = true;
    text.raycastTarget = false;
    return go;
}

// Where the controller must stand so that its grid (with the default spacing and row length) is
// centred on the camera's turning point at the origin.
glm::vec3 ControllerPosition(const MainController& m, size_t count)
{
    size_t perRow = static_cast<size_t>(std::max(1, m._unitInRow));
    size_t rows = count == 0 ? 1 : (count + perRow - 1) / perRow;
    size_t firstRow = std::min(count, perRow);
    float centreX = (static_cast<float>(firstRow) - 1.0f) * m._unitDistance / 2.0f;
    if (rows > 1) centreX -= m._unitDistance / 4.0f; // later rows sit half a place back
    float centreZ = (static_cast<float>(rows) - 1.0f) * m._unitDistance / 2.0f;
    return -(m.firstPlaceOffset + glm::vec3(centreX, 0.0f, centreZ));
}

} // namespace

const std::vector<std::string>& ShowcaseAnimations()
{
    static const std::vector<std::string> names = {"idle", "Walking", "Attack01", "Salsa", "Victory"};
    return names;
}

const std::vector<GameObject*>& ShowcaseStandInCharacters()
{
    // Templates outlive every scene load; kept until the process ends.
    static Scene* templates = new Scene(Scene::Kind::Templates);
    static const std::vector<GameObject*> figures = BuildStandIns(*templates);
    return figures;
}

void BuildShowcaseScene(Scene& scene, const std::vector<GameObject*>& characters)
{
    GameObject& light = scene.CreateGameObject("Directional Light");
    light.AddComponent<Light>();
    light.transform().SetLocalEulerAngles({50.0f, 150.0f, 0.0f});

    GameObject& floor = scene.CreateGameObject("Floor");
    floor.AddComponent<MeshFilter>().mesh = Primitives::Plane({40.0f, 40.0f});
    floor.AddComponent<MeshRenderer>().material = Paint("ShowcaseFloor", {0.86f, 0.76f, 0.55f});

    // The rig turns about the origin; the camera looks back at the characters, which face +Z.
    GameObject& rig = scene.CreateGameObject("Camera Rig");
    rig.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto& turn = rig.AddComponent<CameraAnimation>();
    turn.speed = kCameraTurnSpeed;
    turn.isRotate = true;
    GameObject& cameraObject = scene.CreateGameObject("Main Camera", &rig.transform());
    cameraObject.transform().SetLocalPosition({0.0f, kCameraHeight, kSingleViewZ});
    cameraObject.transform().SetLocalEulerAngles({kCameraPitch, 0.0f, 0.0f});
    cameraObject.AddComponent<Camera>();

    GameObject& canvasObject = scene.CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<RectTransform>();
    Transform& canvas = canvasObject.transform();
    GameObject& animationButton = ShowcaseButton(scene, canvas, "ChangeAnimationButton", "Next Animation",
                                                 {0.5f, 0.0f}, {-260.0f, 80.0f}, {480.0f, 160.0f});
    GameObject& characterButton = ShowcaseButton(scene, canvas, "ChangeCharacterButton", "Next Character",
                                                 {0.5f, 0.0f}, {260.0f, 80.0f}, {480.0f, 160.0f});
    GameObject& turnButton = ShowcaseButton(scene, canvas, "RotateCameraButton", "Turn Camera", {1.0f, 1.0f},
                                            {-40.0f, -40.0f}, {320.0f, 120.0f});
    turn.IsRotateCameraButton = turnButton.GetComponent<Button>();

    GameObject& showcase = scene.CreateGameObject("Showcase");
    auto& controller = showcase.AddComponent<MainController>();
    for (GameObject* c : characters)
        if (c) controller.characters.push_back(c);
    controller.animations = ShowcaseAnimations();
    controller.cameraZPositions = {kSingleViewZ, kGroupViewZ};
    controller.ChangeAnimationButton = animationButton.GetComponent<Button>();
    controller.ChangeCharacterButton = characterButton.GetComponent<Button>();
    showcase.transform().SetPosition(ControllerPosition(controller, controller.characters.size()));

    scene.CreateGameObject("Developer Tools").AddComponent<TakeScreenshot>();
}
