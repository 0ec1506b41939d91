/*
 * Assembles the showcase scene: a light, a floor, a camera on a turning rig, three buttons and a
 * controller object wired to them. The character templates live in a separate scene that is built
 * on first use and never freed, so the pointers given to the controller stay valid across scene
 * loads. The controller's character list has to be filled before its position is computed, because
 * the grid is centred from the number of characters.
 */
#include "content/showcase_scene.h"

#include "content/character_animations.h"
#include "content/character_library.h"
#include "content/character_rig.h"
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
#include <memory>

using namespace engine;

namespace {

// Camera distance (rig local z) for one character and for the lined-up group.
constexpr float kSingleViewZ = -6.0f;
constexpr float kGroupViewZ = -16.0f;
// With the pitch below, the view's centre line drops 6 * tan(10°), about 1.06, on its way to a
// single figure, crossing the origin at a height near 1.54. From the group distance it meets the
// floor after about 14.7 units, just short of the origin.
constexpr float kCameraHeight = 2.6f;
constexpr float kCameraPitch = 10.0f;     // degrees, looking down
// One full turn around the characters takes 360 / 12 = 30 seconds.
constexpr float kCameraTurnSpeed = 12.0f; // degrees per second

// The game's models stand 0.34 units tall at scale 1; the showcase's grid, camera and floor are laid
// out for figures about as tall as a person.
constexpr float kCharacterHeight = 1.9f;

MaterialPtr Paint(std::string name, glm::vec3 color)
{
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = glm::vec4(color, 1.0f);
    return m;
}

// The returned pointers refer to objects in `templates`, so that scene must outlive the list.
std::vector<GameObject*> BuildShowcaseCharacters(Scene& templates)
{
    const CharacterLibrary& library = CharacterLibrary::Shared();
    std::vector<GameObject*> characters;
    for (int i = 0; i < library.soldierCount(); ++i) {
        const GameObject* model = library.Soldier(i);
        // A missing model is skipped, which shifts the later ones forward: positions in the result
        // need not match the library's indices.
        if (!model) continue;
        GameObject& character = templates.Instantiate(*model);
        character.name = model->name;
        // This replaces the local scale instead of multiplying it; with the 0.34 noted above the
        // factor is about 5.6.
        character.transform().SetLocalScale(glm::vec3(kCharacterHeight / CharacterRig::kHeight));
        characters.push_back(&character);
    }
    return characters;
}

// --- interface

GameObject& ShowcaseButton(Scene& s, Transform& canvas, const std::string& name, const std::string& caption,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size)
{
    GameObject& go = s.CreateGameObject(name, &canvas);
    auto& rect = go.AddComponent<RectTransform>();
    // Using one point for both anchor and pivot makes `position` an inset of that same point on
    // the button. The two bottom buttons, 480 wide at x = -260 and 260, reach from -500 to -20 and
    // from 20 to 500, leaving a gap of 40.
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
    // The label stretches over the whole button, so it must let clicks through to the button
    // beneath.
    text.raycastTarget = false;
    return go;
}

// Where the controller must stand so that its grid (with the default spacing and row length) is
// centred on the camera's turning point at the origin.
glm::vec3 ControllerPosition(const MainController& m, size_t count)
{
    // A row length of zero would divide by zero in the next line.
    size_t perRow = static_cast<size_t>(std::max(1, m._unitInRow));
    size_t rows = count == 0 ? 1 : (count + perRow - 1) / perRow;
    size_t firstRow = std::min(count, perRow);
    // With nine characters, four per row and a spacing of 2, there are 3 rows. X runs from 0 to 6
    // in the first row and -1 to 5 in a shifted one, so the middle is 3 - 0.5 = 2.5; the middle in
    // z is 2.
    float centreX = (static_cast<float>(firstRow) - 1.0f) * m._unitDistance / 2.0f;
    if (rows > 1) centreX -= m._unitDistance / 4.0f; // later rows sit half a place back
    float centreZ = (static_cast<float>(rows) - 1.0f) * m._unitDistance / 2.0f;
    return -(m.firstPlaceOffset + glm::vec3(centreX, 0.0f, centreZ));
}

} // namespace

const std::vector<std::string>& ShowcaseAnimations() { return CharacterAnimations::StateNames(); }

const std::vector<GameObject*>& ShowcaseCharacters()
{
    // Templates outlive every scene load; kept until the process ends.
    static Scene* templates = new Scene(Scene::Kind::Templates);
    // Filled on the first call only, after the scene above exists; later calls return the same
    // list.
    static const std::vector<GameObject*> characters = BuildShowcaseCharacters(*templates);
    return characters;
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
    // The half turn puts the camera's local z of -6 at world z +6.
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
    // The single view comes first, the group view second.
    controller.cameraZPositions = {kSingleViewZ, kGroupViewZ};
    controller.ChangeAnimationButton = animationButton.GetComponent<Button>();
    controller.ChangeCharacterButton = characterButton.GetComponent<Button>();
    // Reads the spacing and offset from the controller as they stand now; changing them, or adding
    // characters, after this line would leave the grid off centre.
    showcase.transform().SetPosition(ControllerPosition(controller, controller.characters.size()));

    scene.CreateGameObject("Developer Tools").AddComponent<TakeScreenshot>();
}
