/*
 * Builds a gallery of the game's characters, art and effects as a series of pages, and hands them
 * to a GalleryDirector that shows one at a time. Each page function makes one root object with
 * everything beneath it, so switching that root switches the page. Perform clones a library model
 * and also registers its animator with the director, which keeps it moving. The 3D pages share the
 * space around the world origin and are told apart only by which one is active. Interface pages
 * hang under one canvas and are paired with a 3D root, or stand alone, in Build.
 */
#include "tools/gallery_scene.h"

#include "content/art_library.h"
#include "content/character_animations.h"
#include "content/character_library.h"
#include "content/effect_library.h"
#include "content/prop_animations.h"
#include "content/reward_props.h"
#include "content/screens/screen_kit.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tools/gallery_director.h"

#include <string>
#include <vector>

using engine::GameObject;
using engine::Scene;
using engine::Transform;

namespace {

// A soldier clones its model at scale 3, a boss at 10: the gallery shows them the same way.
constexpr float kUnitScale = 3.0f;
constexpr float kBossScale = 10.0f;

// Makes a new opaque material on each call; blocks share one only when the caller keeps the
// pointer, as the podium steps do.
engine::MaterialPtr Paint(const char* name, glm::vec3 color)
{
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->color = glm::vec4(color, 1.0f);
    return m;
}

// The centre is relative to the parent. The size is built into the mesh, so the object keeps a
// scale of 1 and each block has a mesh of its own.
GameObject& Block(Scene& scene, const char* name, Transform& parent, glm::vec3 center, glm::vec3 size,
                  const engine::MaterialPtr& material)
{
    GameObject& go = scene.CreateGameObject(name, &parent);
    go.transform().SetLocalPosition(center);
    go.AddComponent<engine::MeshFilter>().mesh = engine::Primitives::Cube(size);
    go.AddComponent<engine::MeshRenderer>().material = material;
    return go;
}

void Label(Scene& scene, Transform& parent, const std::string& text, glm::vec3 position, float size)
{
    GameObject& go = scene.CreateGameObject("Label", &parent);
    go.transform().SetLocalPosition(position);
    // Labels read from -Z, where the gallery's camera stands.
    auto& label = go.AddComponent<engine::TextMesh>();
    label.text = text;
    label.size = size;
    label.color = {0.15f, 0.12f, 0.2f, 1.0f};
}

// A model clone standing at `position`, turned `yaw` degrees, playing `state`.
GameObject& Perform(Scene& scene, GalleryDirector& director, const GameObject& model, Transform& parent,
                    glm::vec3 position, float yaw, float scale, const std::string& state)
{
    GameObject& clone = scene.Instantiate(model, &parent);
    clone.transform().SetLocalPosition(position);
    clone.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    clone.transform().SetLocalScale(glm::vec3(scale));
    // A model without an animator is still placed, but simply stands there.
    if (auto* animator = clone.GetComponent<engine::Animator>()) {
        // rfind with position 0 tests for a prefix: "Death02_A" matches at 0, "Walking" does not
        // match at all. These states play once and would leave the model lying down, so they
        // restart every 3 seconds. The others pass 0, which makes the director ask for the state
        // on each update instead.
        bool oneShot = state.rfind("Death", 0) == 0 || state == "DyingBackward";
        director.AddPerformer(animator, state, oneShot ? 3.0f : 0.0f);
    }
    return clone;
}

GameObject& SoldiersPage(Scene& scene, GalleryDirector& director)
{
    GameObject& page = scene.CreateGameObject("Soldiers Page");
    Transform& root = page.transform();
    auto stone = Paint("Podium", {0.93f, 0.85f, 0.7f});
    static const char* kStates[] = {"idle",         "Walking", "Attack01", "Salsa",        "Victory",
                                    "CombatIdle01", "jump",    "Fall1",    "DyingBackward"};
    CharacterLibrary& library = CharacterLibrary::Shared();
    // Three rows on rising steps, the front row nearest the camera (which stands at -Z).
    for (int i = 0; i < library.soldierCount(); ++i) {
        // Soldier 4 is in row 1, column 1, which puts it at x = 0, y = 0.55, z = 1.6. Column 0 is
        // at x = +1.3 and column 2 at -1.3.
        int row = i / 3, column = i % 3;
        glm::vec3 spot(1.3f * static_cast<float>(1 - column), 0.55f * static_cast<float>(row),
                       1.6f * static_cast<float>(row));
        // One step serves a whole row, so it is made with the row's first soldier. It is 1 high
        // and centred 0.5 below the spot, which puts its top exactly at the feet, and its depth of
        // 1.6 equals the row spacing, so neighbouring steps touch.
        if (column == 0) Block(scene, "Step", root, {0.0f, spot.y - 0.5f, spot.z}, {4.4f, 1.0f, 1.6f}, stone);
        // A yaw of 180 turns the model towards -Z, where the camera is. The remainder lets the
        // nine states repeat if there are more soldiers than that.
        Perform(scene, director, *library.Soldier(i), root, spot, 180.0f, kUnitScale, kStates[i % 9]);
        // The label lies half a unit in front of the feet, and 0.04 higher so that the step does
        // not swallow its lower edge.
        Label(scene, root, std::to_string(i) + " " + library.Soldier(i)->name,
              spot + glm::vec3(0, 0.04f, -0.5f), 0.085f);
    }
    return page;
}

// Seven enemy looks from `first` on, three on the front step and two on each step behind.
GameObject& EnemiesPage(Scene& scene, GalleryDirector& director, int first)
{
    GameObject& page = scene.CreateGameObject("Enemies Page " + std::to_string(first));
    Transform& root = page.transform();
    auto stone = Paint("Podium Dark", {0.7f, 0.63f, 0.58f});
    static const char* kStates[] = {"CombatIdle01", "Attack01", "idle",      "Death02_A",
                                    "jump",         "Walking",  "Death03_A", "Death04_A"};
    // x is a sideways position, but y is a row number: it is multiplied below by 0.55 for the
    // height and by 1.6 for the depth.
    static const glm::vec2 kSpots[] = {{1.3f, 0},   {0.0f, 0},  {-1.3f, 0}, {0.65f, 1},
                                       {-0.65f, 1}, {0.65f, 2}, {-0.65f, 2}};
    CharacterLibrary& library = CharacterLibrary::Shared();
    // The second condition ends a last page early: with 16 enemies, the page starting at 14 would
    // show two.
    for (int k = 0; k < 7 && first + k < library.enemyCount(); ++k) {
        int i = first + k;
        float row = kSpots[k].y;
        glm::vec3 spot(kSpots[k].x, 0.55f * row, 1.6f * row);
        // Spots 0, 3 and 5 are the first of their rows, so each row gets its step once, before
        // anyone stands on it.
        if (k == 0 || k == 3 || k == 5)
            Block(scene, "Step", root, {0.0f, spot.y - 0.5f, spot.z}, {4.4f, 1.0f, 1.6f}, stone);
        // Enemies face the crowd: the game turns their models half round.
        Perform(scene, director, *library.Enemy(i), root, spot, 180.0f, kUnitScale, kStates[i % 8]);
        Label(scene, root, std::to_string(i) + " " + library.Enemy(i)->name,
              spot + glm::vec3(0, 0.04f, -0.5f), 0.085f);
    }
    return page;
}

GameObject& BattlePage(Scene& scene, GalleryDirector& director)
{
    GameObject& page = scene.CreateGameObject("Battle Page");
    Transform& root = page.transform();
    // The carved floor at y = -1 between sand walls, as the course looks once dug.
    Block(scene, "Floor", root, {0.0f, -1.5f, 10.0f}, {12.0f, 1.0f, 50.0f},
          Paint("Carved Sand", {0.8f, 0.62f, 0.4f}));
    Block(scene, "Sand L", root, {-5.0f, -0.5f, 10.0f}, {2.0f, 1.0f, 50.0f},
          Paint("Sand", {0.96f, 0.82f, 0.56f}));
    Block(scene, "Sand R", root, {5.0f, -0.5f, 10.0f}, {2.0f, 1.0f, 50.0f},
          Paint("Sand", {0.96f, 0.82f, 0.56f}));
    CharacterLibrary& library = CharacterLibrary::Shared();
    // One column per character, so all nine can be compared at the size a player sees them.
    for (int i = 0; i < library.soldierCount(); ++i)
        for (int row = 0; row < 4; ++row) {
            // Soldier 8 stands at x = -3.6 + 7.2 = 3.6, still inside the lane. Odd columns are
            // moved 0.4 forward to loosen the ranks.
            glm::vec3 p(-3.6f + 0.9f * static_cast<float>(i), -1.0f,
                        -2.5f + 0.85f * static_cast<float>(row) + (i % 2 ? 0.4f : 0.0f));
            // With a yaw of 0 the soldiers face +Z, towards the enemies. Row 3 is the furthest
            // forward, so it is the one that strikes.
            Perform(scene, director, *library.Soldier(i), root, p, 0.0f, kUnitScale,
                    row == 3 ? "Attack01" : "Walking");
        }
    // This loop and the boss below use fixed indices without looking at enemyCount, so the library
    // must hold at least 13 enemies.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 p(-3.2f + 0.9f * static_cast<float>(i), -1.0f, 3.0f + (i % 2 ? 0.5f : 0.0f));
        Perform(scene, director, *library.Enemy(i), root, p, 180.0f, kUnitScale,
                i % 3 ? "CombatIdle01" : "Attack01");
    }
    // The boss stands behind the enemy line, set 0.06 below the floor's surface.
    Perform(scene, director, *library.Enemy(12), root, {0.0f, -1.06f, 9.5f}, 180.0f, kBossScale,
            "CombatIdle01");
    return page;
}

// The interface pages are laid out with the screens' own rectangles and pictures.
using ScreenKit::Picture;
using ScreenKit::Rect;

// The position is the middle of the text. The box is 1000 wide and 1.4 times the font size high,
// so the text has room on one line, and it takes no pointer hits that belong to what lies beneath
// it.
void Caption(Scene& scene, Transform& parent, const std::string& text, glm::vec2 anchor, glm::vec2 position,
             float size, glm::vec4 color = {1, 1, 1, 1})
{
    GameObject& go = Rect(scene, "Caption", parent, anchor, position, {1000.0f, size * 1.4f});
    auto& t = go.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.color = color;
    t.raycastTarget = false;
}

// Every icon, the boards and buttons, the multiplier bar and the shop pictures, as the screens will
// show them.
GameObject& ArtPage(Scene& scene, Transform& canvas)
{
    ArtLibrary& art = ArtLibrary::Shared();
    GameObject& page = Rect(scene, "Art Page", canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {1080.0f, 1920.0f});
    Transform& root = page.transform();
    // The board is made before the other pictures, so they lie on top of it.
    Picture(scene, "Board", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {1040.0f, 1880.0f},
            art.Panel(PanelStyle::Cream, {1040, 1880}, 70.0f));
    const auto& icons = IconPainter::All();
    for (size_t i = 0; i < icons.size(); ++i) {
        // Icon 7 goes to column 2, row 1, at (0, 610). Columns are 200 apart around the centre,
        // and rows go down by 190.
        int column = static_cast<int>(i % 5), row = static_cast<int>(i / 5);
        glm::vec2 at(-400.0f + 200.0f * static_cast<float>(column),
                     800.0f - 190.0f * static_cast<float>(row));
        Picture(scene, std::string(IconPainter::Name(icons[i])), root, {0.5f, 0.5f}, at, {160.0f, 160.0f},
                art.IconSprite(icons[i]));
    }
    // y is now 40, just below four rows of icons. The grid therefore has room for 20; a fifth row
    // would land on the bar. From here on y moves down section by section, so changing one step
    // shifts everything after it.
    float y = 800.0f - 190.0f * 4.0f;
    Picture(scene, "Needle Bar", root, {0.5f, 0.5f}, {0.0f, y}, {900.0f, 126.0f}, art.NeedleBar());
    Picture(scene, "Needle", root, {0.5f, 0.5f}, {60.0f, y + 60.0f}, {58.0f, 120.0f}, art.Needle());
    y -= 170.0f;
    float x = -450.0f;
    // x walks along the left edges of the zones, each a share of 900 wide, while a picture is
    // placed by its centre, hence w * 0.5. The 8 * (i - 3) term opens a gap of 8 between
    // neighbours and leaves zone 3 unmoved: zone 0 shifts by -24 and zone 6 by +24.
    for (int i = 0; i < 7; ++i) {
        float w = 900.0f * ArtLibrary::kNeedleZoneWidths[static_cast<size_t>(i)];
        Picture(scene, "Zone", root, {0.5f, 0.5f}, {x + w * 0.5f + 8.0f * static_cast<float>(i - 3), y},
                {w, 126.0f}, art.NeedleZone(i));
        Caption(scene, root, "x" + std::to_string(ArtLibrary::kNeedleFactors[static_cast<size_t>(i)]),
                {0.5f, 0.5f}, {x + w * 0.5f + 8.0f * static_cast<float>(i - 3), y}, 46.0f);
        x += w;
    }
    y -= 170.0f;
    // Styles and words are paired by index, so the two lists must keep the same order and length.
    const ButtonStyle styles[] = {ButtonStyle::Green, ButtonStyle::Orange, ButtonStyle::Purple};
    const char* words[] = {"PLAY", "NEXT", "x3"};
    for (int i = 0; i < 3; ++i) {
        glm::vec2 at(-320.0f + 320.0f * static_cast<float>(i), y);
        Picture(scene, "Button", root, {0.5f, 0.5f}, at, {290.0f, 130.0f},
                art.ButtonFace(styles[i], {290, 130}));
        Caption(scene, root, words[i], {0.5f, 0.5f}, at + glm::vec2(0.0f, 6.0f), 54.0f);
    }
    y -= 150.0f;
    Picture(scene, "Health Back", root, {0.5f, 0.5f}, {40.0f, y}, {620.0f, 72.0f}, art.HealthBarBack());
    // The fill spans x = -260 to 220 inside a back that spans -270 to 350, so the bar looks partly
    // used up. The radius set below is half the fill's height, which gives it round ends.
    auto& fill =
        Picture(scene, "Health Fill", root, {0.5f, 0.5f}, {-20.0f, y}, {480.0f, 44.0f}, art.HealthBarFill());
    fill.cornerRadius = 22.0f;
    Picture(scene, "Boss", root, {0.5f, 0.5f}, {-300.0f, y}, {110.0f, 110.0f}, art.IconSprite(Icon::Crown));
    y -= 150.0f;
    // Five slots go in the first row and four in the second. The second row is moved right by 100,
    // half a column, so that it is centred, from -300 to 300.
    for (int i = 0; i < 9; ++i) {
        int column = i % 5, row = i / 5;
        glm::vec2 at(-400.0f + 200.0f * static_cast<float>(column) + (row ? 100.0f : 0.0f),
                     y - 200.0f * static_cast<float>(row));
        // Only the first slot passes true, so both looks of the slot picture appear side by side.
        Picture(scene, "Slot", root, {0.5f, 0.5f}, at, {180.0f, 180.0f}, art.ShopSlot(i == 0));
        Picture(scene, "Portrait", root, {0.5f, 0.5f}, at, {150.0f, 150.0f}, art.Portrait(i));
    }
    return page;
}

// Everything hangs under the page's root, because the director looks for finished one-shot effects
// among that root's children and plays them again.
GameObject& CelebrationPage(Scene& scene)
{
    GameObject& page = scene.CreateGameObject("Celebration Page");
    Transform& root = page.transform();
    Block(scene, "Ground", root, {0.0f, -0.5f, 6.0f}, {40.0f, 1.0f, 30.0f},
          Paint("Sand", {0.96f, 0.82f, 0.56f}));
    EffectLibrary& effects = EffectLibrary::Shared();
    for (float x : {-3.5f, 3.5f})
        scene.Instantiate(*effects.Confetti(), &root).transform().SetLocalPosition({x, 0.0f, 0.0f});
    scene.Instantiate(*effects.Firework(), &root).transform().SetLocalPosition({0.0f, 2.0f, 12.0f});
    return page;
}

// The effects sit under the page's root next to the characters they belong to, so the director can
// find and replay them and hides them together with the page.
GameObject& EffectsPage(Scene& scene, GalleryDirector& director)
{
    GameObject& page = scene.CreateGameObject("Effects Page");
    Transform& root = page.transform();
    Block(scene, "Ground", root, {0.0f, -0.5f, 2.0f}, {20.0f, 1.0f, 12.0f},
          Paint("Sand", {0.96f, 0.82f, 0.56f}));
    EffectLibrary& effects = EffectLibrary::Shared();
    CharacterLibrary& library = CharacterLibrary::Shared();
    // A soldier powering up, an enemy being hit, the door's dust, and the shop's backdrop.
    GameObject& soldier = Perform(scene, director, *library.Soldier(0), root, {1.6f, 0.0f, 0.0f}, 180.0f,
                                  kUnitScale, "Victory");
    // The weapon is looked up in the clone, not in the library's model, so only this soldier shows
    // it. A soldier without a weapon is left as it is.
    if (GameObject* weapon = CharacterLibrary::FindWeapon(soldier)) weapon->SetActive(true);
    scene.Instantiate(*effects.StarFlash(), &root).transform().SetLocalPosition({1.6f, 0.3f, 0.0f});
    Perform(scene, director, *library.Enemy(0), root, {-1.6f, 0.0f, 0.0f}, 180.0f, kUnitScale,
            "CombatIdle01");
    scene.Instantiate(*effects.Splash(), &root).transform().SetLocalPosition({-1.6f, 0.5f, -0.2f});
    scene.Instantiate(*effects.DustCloud(), &root).transform().SetLocalPosition({0.0f, 0.0f, 3.0f});
    scene.Instantiate(*effects.ParticleBackground(), &root).transform().SetLocalPosition({0.0f, 2.6f, 2.0f});
    return page;
}

// The key room's and the boss's interface props, moving.
GameObject& PropsOverlay(Scene& scene, GalleryDirector& director, Transform& canvas)
{
    ArtLibrary& art = ArtLibrary::Shared();
    // Anchored to the middle of the canvas's top edge, with its position 330 below it, so the
    // props keep to the upper part of the picture and leave the 3D scene visible underneath.
    GameObject& overlay = Rect(scene, "Props", canvas, {0.5f, 1.0f}, {0.0f, -330.0f}, {1080.0f, 600.0f});
    Transform& root = overlay.transform();
    Picture(scene, "Backing", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {1040.0f, 600.0f},
            art.Panel(PanelStyle::Dark, {1040, 600}, 48.0f));
    // The rays are made before the prize at the same position, so they shine from behind it. They
    // are shrunk to 0.4 of their own size.
    GameObject& rays = scene.Instantiate(*EffectLibrary::Shared().LightRays(), &root);
    rays.transform().SetLocalScale(glm::vec3(0.4f));
    rays.GetComponent<engine::RectTransform>()->SetAnchoredPosition({-330.0f, 40.0f});
    Picture(scene, "Prize", root, {0.5f, 0.5f}, {-330.0f, 40.0f}, {220.0f, 220.0f}, art.Portrait(7));
    GameObject& chest = RewardProps::Chest(scene, &root, 260.0f);
    chest.GetComponent<engine::RectTransform>()->SetAnchoredPosition({20.0f, 40.0f});
    // Opening is a single movement, so it starts over every 2.5 seconds.
    director.AddPerformer(chest.GetComponent<engine::Animator>(), PropAnimations::kChestOpenState, 2.5f);
    for (int i = 0; i < 3; ++i) {
        GameObject& key = RewardProps::Key(scene, &root, 110.0f);
        // The keys fill a grid two wide: 0 at (280, 110), 1 at (390, 110) and 2 at (280, -10).
        key.GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {280.0f + 110.0f * static_cast<float>(i % 2), 110.0f - 120.0f * static_cast<float>(i / 2)});
        // Only the last key moves. It names no state: the director flips its parameter every 1.5
        // seconds and the key's controller chooses the state, so a full cycle takes 3 seconds.
        if (i == 2)
            director.AddPerformer(key.GetComponent<engine::Animator>(), "", 1.5f,
                                  PropAnimations::kKeyUsedParameter);
    }
    GameObject& bar = RewardProps::BossHealthBar(scene, &root);
    bar.GetComponent<engine::RectTransform>()->SetAnchoredPosition({40.0f, -220.0f});
    // Sets the bar without calling the slider's change listeners.
    bar.GetComponent<engine::Slider>()->SetValueWithoutNotify(0.62f);
    auto& hand = Picture(scene, "Drag Hint", root, {0.5f, 0.5f}, {340.0f, -150.0f}, {130.0f, 130.0f},
                         art.IconSprite(Icon::Hand));
    auto& handAnimator = hand.gameObject().AddComponent<engine::Animator>();
    // The hand is not registered with the director; it moves by its controller alone.
    handAnimator.controller = PropAnimations::DragHintController();
    return overlay;
}

} // namespace

// Assembles the scene in the order the pages are shown: soldiers, enemies, art, effects,
// celebration, battle. All pages are made up front and stay active until the director's Start
// shows the first and hides the rest.
void GalleryScene::Build(Scene& scene)
{
    engine::RenderSettings::Current().ambientColor = {0.46f, 0.46f, 0.52f};

    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.tag = "MainCamera";
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = {0.55f, 0.78f, 0.95f, 1.0f};
    camera.fieldOfView = 50.0f;

    GameObject& sun = scene.CreateGameObject("Sun");
    sun.transform().LookAt(glm::normalize(glm::vec3(0.4f, -0.85f, 0.45f)));
    sun.AddComponent<engine::Light>().intensity = 0.85f;

    GameObject& directorObject = scene.CreateGameObject("Gallery");
    auto& director = directorObject.AddComponent<GalleryDirector>();
    director.pageSeconds = kPageSeconds;
    // The main camera gets no position here, because the director moves it each time it shows a
    // page.
    director.cameraTransform = &cameraObject.transform();

    GameObject& soldiers = SoldiersPage(scene, director);
    // The fields are the 3D root, the interface overlay, the camera position and the point it
    // looks at. Either object may be null; the director checks before using it.
    director.pages.push_back({&soldiers, nullptr, {0.0f, 3.2f, -6.4f}, {0.0f, 0.9f, 1.3f}});
    // The step of 7 must match the number of spots in EnemiesPage, or enemies would be skipped or
    // shown twice. With 15 enemies the pages start at 0, 7 and 14.
    for (int first = 0; first < CharacterLibrary::Shared().enemyCount(); first += 7) {
        GameObject& enemies = EnemiesPage(scene, director, first);
        director.pages.push_back({&enemies, nullptr, {0.0f, 3.2f, -6.4f}, {0.0f, 0.9f, 1.3f}});
    }
    // One canvas holds the interface of several pages. It stays active itself, and the director
    // switches only the overlays under it.
    GameObject& canvasObject = scene.CreateGameObject("Canvas");
    canvasObject.AddComponent<engine::RectTransform>();
    canvasObject.AddComponent<engine::Canvas>();
    GameObject& artPage = ArtPage(scene, canvasObject.transform());
    director.pages.push_back({nullptr, &artPage, {0.0f, 3.0f, -6.0f}, {0.0f, 3.0f, 0.0f}});

    GameObject& effects = EffectsPage(scene, director);
    // The props live under the canvas and not under the effects root, so they are given as the
    // page's overlay and switched along with it.
    GameObject& props = PropsOverlay(scene, director, canvasObject.transform());
    director.pages.push_back({&effects, &props, {0.0f, 3.2f, -7.0f}, {0.0f, 0.6f, 1.5f}});
    GameObject& celebration = CelebrationPage(scene);
    director.pages.push_back({&celebration, nullptr, {0.0f, 7.0f, -20.0f}, {0.0f, 7.0f, 4.0f}});

    GameObject& battle = BattlePage(scene, director);
    // The boss fight's bar, where the play screen shows it.
    GameObject& battleOverlay = Rect(scene, "Battle Overlay", canvasObject.transform(), {0.5f, 1.0f},
                                     {0.0f, -150.0f}, {700.0f, 120.0f});
    RewardProps::BossHealthBar(scene, &battleOverlay.transform())
        .GetComponent<engine::Slider>()
        ->SetValueWithoutNotify(0.7f);
    director.pages.push_back({&battle, &battleOverlay, {0.0f, 13.0f, -11.0f}, {0.0f, -1.0f, 3.0f}});
}
