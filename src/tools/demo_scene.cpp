/*
 * Fills a scene with fixed things to look at: a camera and a sun, lit shapes, a crowd, a sign, a
 * spinning sprite and, if asked for, particles and interface widgets. Build makes them in one
 * pass, and the small builders before it supply materials, meshes and the star picture. Two
 * cameras split the scene by layer: the main one skips kShowcaseLayer, while the showcase one
 * draws nothing else and feeds a view in the interface. That is why AddInterface runs last, once
 * the showcase camera exists.
 */
#include "tools/demo_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <cmath>

using namespace engine;

namespace {

// Turns its object about the world Y axis.
class DemoSpinner : public ComponentOf<DemoSpinner>
{
public:
    float degreesPerSecond = 45.0f;
    void Update() override
    {
        // Scaling by the frame time keeps the speed the same at any frame rate: 45 degrees per
        // second over a 0.02 s frame is 0.9 degrees. World space keeps the axis upright even if
        // the object is tilted.
        transform().Rotate({0.0f, degreesPerSecond * Time::deltaTime(), 0.0f}, Space::World);
    }
};

// Makes a new material on each call, so objects that should share one must be given the same
// pointer, as the crowd is.
MaterialPtr Lit(const char* name, glm::vec4 color)
{
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    return m;
}

// The position is a world position even with a parent: the showcase figure passes x = 100 although
// its parent already stands there. Mesh and material pointers are taken by value and moved in, so
// a caller can keep its own pointer and pass it again.
GameObject& AddModel(Scene& scene, const char* name, MeshPtr mesh, MaterialPtr material, glm::vec3 position,
                     bool shadow, Transform* parent = nullptr)
{
    GameObject& go = scene.CreateGameObject(name, parent);
    go.transform().SetPosition(position);
    go.AddComponent<MeshFilter>().mesh = std::move(mesh);
    auto& r = go.AddComponent<MeshRenderer>();
    r.material = std::move(material);
    r.castShadow = shadow;
    return go;
}

// A soldier-like figure as one mesh: body, head and a helmet, coloured by vertex colours so the whole
// crowd is one mesh, one material and one draw call.
MeshPtr FigureMesh()
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "DemoFigure";
    // The parts overlap a little so that no gap shows between them: the body is 0.8 high around y
    // = 0.4, the head spans 0.78 to 1.12 and the helmet 1.05 to 1.15.
    Primitives::Append(*mesh, *Primitives::Capsule(0.22f, 0.8f, 8, 2), {0, 0.4f, 0},
                       {0.25f, 0.45f, 0.85f, 1});
    Primitives::Append(*mesh, *Primitives::Sphere(0.17f, 8, 5), {0, 0.95f, 0}, {0.96f, 0.78f, 0.62f, 1});
    Primitives::Append(*mesh, *Primitives::Cube({0.3f, 0.1f, 0.3f}), {0, 1.1f, 0}, {0.2f, 0.25f, 0.2f, 1});
    return mesh;
}

TexturePtr StarTexture()
{
    auto t = std::make_shared<Texture>();
    t->name = "DemoStar";
    t->width = t->height = 64;
    t->pixels.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // 31.5 is the middle of texels 0 to 63, so both coordinates run evenly from about
            // -0.98 to 0.98.
            float dx = (static_cast<float>(x) - 31.5f) / 32.0f, dy = (static_cast<float>(y) - 31.5f) / 32.0f;
            float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
            // The edge swings between 0.15 and 0.95 and reaches a tip every 72 degrees. At 0.95
            // the tips still fit inside the picture.
            float edge = 0.55f + 0.4f * std::cos(5.0f * a); // a five-pointed star
            bool inside = r < edge;
            uint8_t* p = &t->pixels[static_cast<size_t>((y * 64 + x) * 4)];
            p[0] = 255;
            // r is largest in the corners, about 1.39, which gives about 33, so the value cannot
            // fall below zero before the cast to a byte.
            p[1] = static_cast<uint8_t>(200 - 120 * r);
            p[2] = 40;
            p[3] = inside ? 255 : 0;
        }
    }
    return t;
}

void AddParticles(Scene& scene)
{
    // A fountain of soft dots that rise, fall and fade.
    GameObject& fountain = scene.CreateGameObject("Fountain");
    fountain.transform().SetPosition({-3.2f, 0.1f, 9.0f});
    auto& f = fountain.AddComponent<ParticleSystem>();
    f.rateOverTime = 60.0f;
    // At 60 a second and 1.2 to 1.8 seconds of life, roughly 72 to 108 dots are in the air once
    // the fountain has got going.
    f.startLifetime = {1.2f, 1.8f};
    f.startSpeed = {4.0f, 5.5f};
    f.startSize = {0.2f, 0.35f};
    f.gravityModifier = 0.6f;
    f.shape = {ParticleShapeType::Cone, 0.2f, 15.0f};
    f.simulationSpace = ParticleSpace::World;
    f.startColor = {0.4f, 0.8f, 1.0f, 1.0f};
    f.colorOverLifetime.keys = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
    f.sizeOverLifetime.keys = {{0.0f, 0.6f}, {0.3f, 1.0f}, {1.0f, 0.5f}};

    // Confetti: bursts of small lit cards tumbling down, as at the end of a level.
    GameObject& confetti = scene.CreateGameObject("Confetti");
    confetti.transform().SetPosition({3.0f, 3.0f, 10.0f});
    auto& c = confetti.AddComponent<ParticleSystem>();
    // The burst at time 0 supplies all the cards, since the steady rate is zero. The longest
    // lifetime equals this duration, so the last card is gone when the cycle ends.
    c.duration = 1.5f;
    c.rateOverTime = 0.0f;
    c.bursts = {{0.0f, 60}};
    c.startLifetime = {1.2f, 1.5f};
    c.startSpeed = {3.0f, 6.0f};
    c.startSize = {0.12f, 0.2f};
    c.gravityModifier = 0.5f;
    c.shape = {ParticleShapeType::Hemisphere, 0.3f, 0.0f};
    c.simulationSpace = ParticleSpace::World;
    c.randomRotation = true;
    c.spinSpeed = {180.0f, 540.0f};
    c.startColors = {{1, 0.2f, 0.3f, 1}, {1, 0.85f, 0.1f, 1}, {0.2f, 0.9f, 0.4f, 1}, {0.3f, 0.5f, 1, 1}};
    c.renderMode = ParticleRenderMode::Mesh;
    c.mesh = Primitives::Cube({1.0f, 0.15f, 0.7f});
    c.material = Lit("Confetti", glm::vec4(1.0f));
}

void AddInterface(Scene& scene, Camera& showcaseCamera)
{
    GameObject& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();

    auto rect = [&](GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                    glm::vec2 size) -> GameObject& {
        GameObject& go = scene.CreateGameObject(name, &parent.transform());
        auto& rt = go.AddComponent<RectTransform>();
        // Both anchors sit on one point, so sizeDelta is the full size and pos is an offset from
        // that point: the title hangs 110 below the top edge.
        rt.SetAnchors(anchor, anchor);
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return go;
    };
    auto label = [&](GameObject& parent, const char* text, float size) {
        GameObject& go = scene.CreateGameObject("Label", &parent.transform());
        go.AddComponent<RectTransform>().Stretch();
        auto& t = go.AddComponent<Text>();
        t.text = text;
        t.fontSize = size;
        t.alignment = TextAnchor::MiddleCenter;
        // The label covers its whole parent, so it must not take pointer hits, or it would get in
        // the way of the button's clicks.
        t.raycastTarget = false;
    };

    GameObject& title = rect(canvas, "Title", {0.5f, 1.0f}, {0.0f, -110.0f}, {980.0f, 160.0f});
    auto& panel = title.AddComponent<Image>();
    panel.color = {0.08f, 0.1f, 0.18f, 0.72f};
    panel.cornerRadius = 40.0f;
    label(title, "Sandmarch renderer", 72.0f);

    GameObject& button = rect(canvas, "DemoButton", {0.0f, 0.0f}, {260.0f, 130.0f}, {400.0f, 140.0f});
    auto& face = button.AddComponent<Image>();
    face.color = {0.98f, 0.55f, 0.15f, 1.0f};
    // Half the height of 140, which rounds the short ends into half circles.
    face.cornerRadius = 70.0f;
    button.AddComponent<Button>();
    label(button, "Play", 64.0f);

    GameObject& frame = rect(canvas, "ShowcaseFrame", {1.0f, 0.0f}, {-200.0f, 200.0f}, {320.0f, 320.0f});
    auto& back = frame.AddComponent<Image>();
    back.color = {1.0f, 1.0f, 1.0f, 0.85f};
    back.cornerRadius = 32.0f;
    GameObject& view = scene.CreateGameObject("ShowcaseView", &frame.transform());
    view.AddComponent<RectTransform>().Stretch();
    view.AddComponent<CameraView>().camera = &showcaseCamera;
}

} // namespace

void DemoScene::Build(Scene& scene, const Settings& settings)
{
    // This changes the current render settings, which do not belong to the scene passed in.
    RenderSettings::Current().ambientColor = kAmbientColor;

    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition(kCameraPosition);
    cameraObject.transform().LookAt(kCameraTarget);
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = kSkyColor;
    // All layer bits are set except bit 8, which keeps the turning model out of the main picture.
    camera.cullingMask = ~(1u << kShowcaseLayer);

    GameObject& sun = scene.CreateGameObject("Sun");
    // LookAt takes a point. Seen from the origin, where the sun is left, the point at the
    // direction vector lies in exactly that direction.
    sun.transform().LookAt(glm::normalize(kLightDirection));
    auto& light = sun.AddComponent<Light>();
    light.color = kLightColor;
    light.intensity = 1.0f;

    GameObject& ground = AddModel(scene, "Ground", Primitives::Plane(kGroundSize, 6),
                                  Lit("Sand", kGroundColor), kGroundCenter, false);
    (void)ground;
    // The cube's corners lie about 1.06 from its vertical axis, so a radius of 1.5 * 0.75 = 1.125
    // lets the blob reach just past them.
    AddModel(scene, "Red Cube", Primitives::Cube(glm::vec3(kCubeSize)), Lit("Red", kCubeColor), kCubeCenter,
             true)
        .GetComponent<MeshRenderer>()
        ->shadowRadius = kCubeSize * 0.75f;
    AddModel(scene, "Blue Sphere", Primitives::Sphere(kSphereRadius, 16, 10), Lit("Blue", kSphereColor),
             kSphereCenter, true)
        .GetComponent<MeshRenderer>()
        ->shadowRadius = kSphereRadius * 1.25f;
    GameObject& capsule = AddModel(scene, "Green Capsule", Primitives::Capsule(0.5f, 2.0f, 12, 4),
                                   Lit("Green", {0.2f, 0.75f, 0.3f, 1.0f}), {0.0f, 1.0f, 4.0f}, true);
    capsule.AddComponent<DemoSpinner>();
    capsule.GetComponent<MeshRenderer>()->shadowRadius = 0.8f;
    auto glass = Lit("Glass", {0.6f, 0.9f, 1.0f, 0.45f});
    glass->transparent = true;
    AddModel(scene, "Glass Cylinder", Primitives::Cylinder(0.6f, 1.6f, 16), glass, {-0.4f, 0.8f, 0.0f}, true);

    // The crowd: rows of ten figures marching away from the camera.
    MeshPtr figure = FigureMesh();
    // White leaves the figure's vertex colours untinted. The same mesh and material pointers go to
    // each figure, which is what keeps the crowd to one mesh and one material.
    auto figureMaterial = Lit("Figure", glm::vec4(1.0f));
    figureMaterial->useVertexColors = true;
    GameObject& crowd = scene.CreateGameObject("Soldiers Parent");
    for (int i = 0; i < settings.figureCount; ++i) {
        // Figure 37 is in row 3, column 7: x = -3.6 + 5.6 + 0.4 = 2.4 and z = 7 + 2.7 = 9.7. Odd
        // rows shift by half a column, so their figures stand in the gaps of the row ahead. The
        // default 240 fill 24 rows, the last at z = 27.7.
        int row = i / 10, column = i % 10;
        glm::vec3 p(-3.6f + 0.8f * static_cast<float>(column) + (row % 2 ? 0.4f : 0.0f), 0.0f,
                    7.0f + 0.9f * static_cast<float>(row));
        GameObject& f = AddModel(scene, "Figure", figure, figureMaterial, p, true, &crowd.transform());
        f.GetComponent<MeshRenderer>()->shadowRadius = 0.38f;
    }

    GameObject& sign = scene.CreateGameObject("Sign");
    sign.transform().SetPosition({0.0f, 4.6f, 9.0f});
    // The main camera looks down 5 units over 16, about 17 degrees, so this tilt turns the text
    // nearly square to its view.
    sign.transform().SetLocalEulerAngles({17.0f, 0.0f, 0.0f});
    auto& text = sign.AddComponent<TextMesh>();
    text.text = "SANDMARCH";
    text.size = 1.4f;
    text.color = {1.0f, 0.95f, 0.8f, 1.0f};

    GameObject& star = scene.CreateGameObject("Star Sprite");
    star.transform().SetPosition({3.2f, 5.2f, 12.0f});
    auto& sprite = star.AddComponent<SpriteRenderer>();
    sprite.sprite = StarTexture();
    sprite.size = {1.6f, 1.6f};
    star.AddComponent<DemoSpinner>().degreesPerSecond = 30.0f;

    if (settings.particles) AddParticles(scene);

    // A turning model far from the course, seen only by the interface's camera.
    GameObject& showcase = scene.CreateGameObject("Showcase");
    showcase.layer = kShowcaseLayer;
    showcase.transform().SetPosition({100.0f, 0.0f, 0.0f});
    showcase.AddComponent<DemoSpinner>().degreesPerSecond = 60.0f;
    // The figure stands on its parent's turning axis, so it spins in place instead of circling.
    GameObject& model = AddModel(scene, "Showcase Figure", figure, figureMaterial, {100.0f, -0.6f, 0.0f},
                                 false, &showcase.transform());
    // The layer is set here as well as on the parent, because this object carries the renderer
    // that the camera masks have to sort.
    model.layer = kShowcaseLayer;
    model.transform().SetLocalScale(glm::vec3(1.0f));
    GameObject& showcaseCameraObject = scene.CreateGameObject("Showcase Camera");
    showcaseCameraObject.transform().SetPosition({100.0f, 0.4f, -2.6f});
    showcaseCameraObject.transform().LookAt({100.0f, 0.0f, 0.0f});
    auto& showcaseCamera = showcaseCameraObject.AddComponent<Camera>();
    showcaseCamera.depth = 1;
    showcaseCamera.cullingMask = 1u << kShowcaseLayer;
    showcaseCamera.backgroundColor = glm::vec4(0.0f); // drawn over the frame behind it
    showcaseCamera.fieldOfView = 40.0f;

    if (settings.interface) AddInterface(scene, showcaseCamera);
}
