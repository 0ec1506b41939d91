/*
 * Assembles the playable scene in one pass, creating objects one after another and linking them as
 * soon as both ends exist. Prefabs, clips, effects and level layouts come from Shared()
 * registries, while the scene's own objects and the firework event are made anew each time Build
 * runs. Order matters: adverts and sounds precede the screens, which receive both through one
 * context, and the sound listeners follow the screens because three of the events they answer are
 * returned by them. PrepareInBackground is a separate, earlier step that gets the slow assets
 * under way.
 */
#include "content/main_scene.h"

#include "ads/ad_manager.h"
#include "audio/sounds_manager.h"
#include "camera/camera_controller.h"
#include "content/character_library.h"
#include "content/effect_library.h"
#include "content/generated_levels.h"
#include "content/level_loader.h"
#include "content/prefabs.h"
#include "content/screens/game_over_screen.h"
#include "content/screens/game_screen.h"
#include "content/screens/key_room_screen.h"
#include "content/screens/level_complete_screen.h"
#include "content/screens/menu_screen.h"
#include "content/screens/pause_screen.h"
#include "content/screens/review_screen.h"
#include "content/screens/screen_kit.h"
#include "content/screens/settings_screen.h"
#include "content/screens/shop_screen.h"
#include "content/sound_library.h"
#include "crowd/crowd_layers.h"
#include "crowd/unit_debug_view.h"
#include "economy/shop_manager.h"
#include "enemies/game_event_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/services/config_file.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "flow/game_config.h"
#include "flow/level_manager.h"
#include "scenery/take_screenshot.h"
#include "terrain/mesh_grid.h"
#include "terrain/mesh_grid_prefab.h"
#include "terrain/raycaster.h"
#include "terrain/terrain_generator.h"
#include "ui/ui_animator.h"
#include "ui/ui_manager.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;

namespace {

// The mesh-grid template lives with the prefabs, outside the live scene, and is built once per run.
// It brings no floor of its own: every layout lays its Ground under the whole sand, and a second
// surface at the same height would flicker against it in every channel.
MeshGrid& MeshGridTemplate()
{
    // Static, so a later Build finds the template already made and only passes it on.
    static engine::Ref<MeshGrid> grid;
    if (!grid) {
        MeshGridPrefabSettings settings;
        settings.withFloor = false;
        grid = &MeshGridPrefab::Build(Prefabs::Shared().templates(), settings);
    }
    return *grid;
}

// Makes one child object per sound, using `name` both for the object and to look up its clip.
// Playing on awake is turned off so that a scene starting up does not sound every effect at once.
engine::AudioSource& Source(Scene& scene, Transform& parent, const char* name)
{
    GameObject& go = scene.CreateGameObject(name, &parent);
    auto& source = go.AddComponent<engine::AudioSource>();
    source.clip = SoundLibrary::Shared().Get(name);
    source.playOnAwake = false;
    return source;
}

// A listener that turns a notification asset into a sound-manager response.
void Listen(Scene& scene, Transform& parent, const GameEventPtr& event, SoundsManager& sounds,
            std::function<void(SoundsManager&)> response)
{
    // Without an event there is nothing to subscribe to, so no listener object is made and callers
    // need not check first.
    if (!event) return;
    GameObject& go = scene.CreateGameObject(event->name + " Listener", &parent);
    auto& listener = go.AddComponent<GameEventListener>();
    listener.gameEvent = event;
    // The response is moved into the stored callback, which outlives this call. The event's
    // arguments are ignored, so a response can use only the manager and whatever it captured
    // itself.
    listener.response.AddListener<SoundsManager>(
        sounds, [response = std::move(response)](SoundsManager& s, const GameEventArgs*) { response(s); });
}

// Carries the sound tree from BuildSounds to the screens and the listeners. The pointers own
// nothing: the scene holds the objects, so the struct serves during Build and is not kept.
struct Sounds
{
    SoundsManager* manager = nullptr;
    Transform* sources = nullptr;
    engine::AudioSource* die = nullptr;
};

Sounds BuildSounds(Scene& scene)
{
    GameObject& root = scene.CreateGameObject("SoundsManager");
    auto& sounds = root.AddComponent<SoundsManager>();
    GameObject& sourcesObject = scene.CreateGameObject("Sounds", &root.transform());
    Transform& s = sourcesObject.transform();
    sounds.soldierAddedSound = &Source(scene, s, SoundLibrary::kSoldierAdded);
    sounds.soldierStopSound = &Source(scene, s, SoundLibrary::kSoldierStop);
    for (const char* name :
         {SoundLibrary::kSwordAttack0, SoundLibrary::kSwordAttack1, SoundLibrary::kSwordAttack2})
        sounds.swordAttackSound.push_back(&Source(scene, s, name));
    sounds.towerBonusSound = &Source(scene, s, SoundLibrary::kTowerBonus);
    sounds.jjabuSound = &Source(scene, s, SoundLibrary::kJjabu);
    sounds.doorSound = &Source(scene, s, SoundLibrary::kDoor);
    sounds.fireworkSound = &Source(scene, s, SoundLibrary::kFirework);
    sounds.moneySound = &Source(scene, s, SoundLibrary::kMoney);
    sounds.bossSound = &Source(scene, s, SoundLibrary::kBoss);
    sounds.bossGirlSound = &Source(scene, s, SoundLibrary::kBossGirl);
    sounds.powerUpSound = &Source(scene, s, SoundLibrary::kPowerUp);
    sounds.checkPickSound = &Source(scene, s, SoundLibrary::kCheckPick);
    // Returned beside the manager instead of being set on it, because PlayDieSound takes its
    // source as an argument and the listeners have to supply it.
    engine::AudioSource& die = Source(scene, s, SoundLibrary::kDie);
    return {&sounds, &s, &die};
}

// Ties each game event to one call on the manager, with a listener object per event below the
// manager. The prefabs' events come from the registry, while the last four are handed in by Build.
// Soldiers and enemies have separate events yet share the attack and die responses.
void WireSoundListeners(Scene& scene, const Sounds& sounds, const GameEventPtr& firework,
                        const GameEventPtr& money, const GameEventPtr& shopPick, const GameEventPtr& roomPick)
{
    const PrefabEvents& events = Prefabs::Shared().events();
    GameObject& root = scene.CreateGameObject("Sound Listeners", &sounds.manager->transform());
    Transform& t = root.transform();
    SoundsManager& m = *sounds.manager;
    // Captured by value in the callbacks, which run long after this function has returned;
    // capturing these locals by reference would leave the callbacks dangling.
    engine::Ref<engine::AudioSource> added = m.soldierAddedSound;
    engine::Ref<engine::AudioSource> die = sounds.die;
    Listen(scene, t, events.soldierAdded, m, [added](SoundsManager& s) { s.PlayAddedSound(added.get()); });
    Listen(scene, t, events.soldierAttack, m, [](SoundsManager& s) { s.PlayRandomSwordAttack(); });
    Listen(scene, t, events.soldierDied, m, [die](SoundsManager& s) { s.PlayDieSound(die.get()); });
    Listen(scene, t, events.soldierPowerUp, m, [](SoundsManager& s) { s.PlayPowerUpSound(); });
    Listen(scene, t, events.enemyAttack, m, [](SoundsManager& s) { s.PlayRandomSwordAttack(); });
    Listen(scene, t, events.enemyDied, m, [die](SoundsManager& s) { s.PlayDieSound(die.get()); });
    Listen(scene, t, events.boss, m, [](SoundsManager& s) { s.PlayBossSound(); });
    Listen(scene, t, events.bossAttack, m, [](SoundsManager& s) { s.PlayRandomBossAttack(); });
    Listen(scene, t, events.castleOpened, m, [](SoundsManager& s) { s.PlayDoorSound(); });
    Listen(scene, t, events.towerBonus, m, [](SoundsManager& s) { s.PlayTowerBonusSound(); });
    Listen(scene, t, firework, m, [](SoundsManager& s) { s.PlayFireworkSound(); });
    Listen(scene, t, money, m, [](SoundsManager& s) { s.PlayMoneySound(); });
    Listen(scene, t, shopPick, m, [](SoundsManager& s) { s.PlayCheckPickSound(); });
    Listen(scene, t, roomPick, m, [](SoundsManager& s) { s.PlayCheckPickSound(); });
}

} // namespace

void MainScene::PrepareInBackground()
{
    engine::Font::PrepareDefault();
    SoundLibrary::Shared().PrepareInBackground();
    // Works on Folder() as it stands, so a different levels folder has to be set before this call.
    LevelLoader::PrepareInBackground();
}

// Whatever is made here must belong to the passed scene or come from a shared registry: a scene
// component kept in a static would still point into the old scene after a reload.
void MainScene::Build(Scene& scene)
{
    // These two take no scene and are called on every rebuild, so they have to stand being
    // repeated.
    CrowdLayers::NameLayers();
    UnitDebugView::Install();
    const GameConfig& config = GameConfig::Shared();

    // Camera: digs on touch, follows the crowd.
    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition(kCameraPosition);
    cameraObject.transform().SetEulerAngles(kCameraEuler);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = kCameraFieldOfView;
    // Covers the whole playfield: the slab ends at z = 90 + 220 / 2 = 200, which is 217 ahead of
    // the camera's start at z = -17.
    camera.farClipPlane = 400.0f;
    camera.backgroundColor = kSkyColor;
    auto& raycaster = cameraObject.AddComponent<Raycaster>();
    // The mask has a single bit set, that of the terrain layer (layer 8 would give 256), so the
    // dig ray is limited to colliders there. The Playfield object below has to stay on the same
    // layer to be hit.
    raycaster.raycasterMask = 1 << MeshGridPrefab::kTerrainLayer;
    raycaster.holeRadius = kDigRadius;
    cameraObject.AddComponent<CameraController>();

    GameObject& lightObject = scene.CreateGameObject("Directional Light");
    lightObject.transform().SetEulerAngles(kLightEuler);
    auto& light = lightObject.AddComponent<engine::Light>();

    // Sand.
    GameObject& terrainObject = scene.CreateGameObject("TerrainGenerator");
    auto& terrain = terrainObject.AddComponent<TerrainGenerator>();
    terrain.meshGridTemplate = &MeshGridTemplate();
    // The raycaster was made with the camera, before there was any terrain, so its link is filled
    // in here.
    raycaster.terrainGenerator = &terrain;

    GameObject& playfield = scene.CreateGameObject("Playfield");
    playfield.layer = MeshGridPrefab::kTerrainLayer;
    // Centre and size put the top of the slab at y = 0.05 + 0.1 / 2 = 0.1, its sides at x = -6 and
    // 6, and its ends at z = -20 and 200.
    auto& slab = playfield.AddComponent<engine::BoxCollider>();
    slab.center = kPlayfieldCenter;
    slab.size = kPlayfieldSize;

    // Level sequence.
    auto firework = std::make_shared<GameEvent>("FireworkEvent");
    GameObject& levelObject = scene.CreateGameObject("LevelManager");
    auto& levels = levelObject.AddComponent<LevelManager>();
    levels.terrainGenerator = &terrain;
    const LevelFolderResult& folder = LevelLoader::Shared();
    // The loader has logged each refused file once; this builder runs again on every reload.
    levels.levelLayouts = folder.layouts;
    // For a folder other than the game's own the callback stays unset, so no generated layouts are
    // attached behind its last file.
    if (LevelLoader::PlaysShippedFolder())
        levels.layoutAfterLast = [](int number) { return GeneratedLevels::Shared().Layout(number); };
    levels.allCharacters = CharacterLibrary::Shared().SoldierRefs();
    levels.allEnemyCharacters = CharacterLibrary::Shared().EnemyRefs();
    levels._camera = &camera;
    levels._light = &light;
    EffectLibrary& effects = EffectLibrary::Shared();
    // Firework() can return null; the manager's confetti field then keeps its default.
    if (GameObject* fw = effects.Firework())
        levels.confettiParticles = fw->GetComponent<engine::ParticleSystem>();
    levels._confettiEff = effects.Confetti();
    levels._cloudEff = effects.DustCloud();
    levels._starEff = effects.StarFlash();
    levels.FireworkEvent = firework;
    // The values are copied, replacing what the list held, so the manager has its own list and the
    // shared config stays untouched.
    levels.bonusScore.assign(config.bonusScore.begin(), config.bonusScore.end());
    levels._soldier = Prefabs::Shared().Template("Soldier");

    // Adverts.
    GameObject& adObject = scene.CreateGameObject("AdManager");
    auto& ads = adObject.AddComponent<AdManager>();
    // Applied before the screens are built, as they receive this manager through their context.
    ads.ApplyConfig(engine::Services::adConfig());

    Sounds sounds = BuildSounds(scene);

    // Interface.
    GameObject& canvasObject = scene.CreateGameObject("Canvas");
    canvasObject.AddComponent<engine::RectTransform>();
    canvasObject.AddComponent<engine::Canvas>();
    GameObject& uiObject = scene.CreateGameObject("UIManager");
    auto& ui = uiObject.AddComponent<Brackwater::UIManager>();
    ui.mainCamera = &camera;

    // The animator sits on the level-complete panel; it is created here so the reward events can be
    // bound before the panels exist.
    GameObject& animatorObject = scene.CreateGameObject("UIAnimator", &uiObject.transform());
    auto& animator = animatorObject.AddComponent<Brackwater::UIAnimator>();

    // Bundles what the screen builders need to reach, so the canvas, UI manager, animator, adverts
    // and sounds must all exist by this point.
    ScreenContext context{scene,           canvasObject.transform(), ui, animator, ads,
                          *sounds.manager, *sounds.sources};
    ui.MENU = &MenuScreen::Build(context);
    ui.GAME = &GameScreen::Build(context);
    // This builder, like those of the shop and the key room, returns its parts instead of a bare
    // panel, because it also hands back an event that the sound listeners need further down.
    LevelCompleteScreen::Parts complete = LevelCompleteScreen::Build(context);
    ui.LEVELCOMPLETE = complete.panel;
    ui.GAMEOVER = &GameOverScreen::Build(context);
    ui.SETTINGS = &SettingsScreen::Build(context);
    ShopScreen::Parts shop = ShopScreen::Build(context);
    // The parts hold the shop component, while this field takes the object it sits on.
    ui.shopManager = &shop.shop->gameObject();
    KeyRoomScreen::Parts room = KeyRoomScreen::Build(context);
    ui.MINIGAME = room.panel;
    ui.REVIEW = &ReviewScreen::Build(context);
    PauseScreen::Build(context);
    ui.BindRewardEvents(&animator);

    // Has to follow the screens, since the money event and both pick events come out of their
    // builders. The firework event is the same object the LevelManager was given, which is what
    // lets its listener hear it.
    WireSoundListeners(scene, sounds, firework, complete.moneyEvent, shop.checkPickEvent,
                       room.checkPickEvent);

    scene.CreateGameObject("Developer Tools").AddComponent<TakeScreenshot>();
}
