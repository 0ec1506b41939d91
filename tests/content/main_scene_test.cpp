/*
 * Runs the whole game scene headless in the program's own runtime and checks what its screens show
 * and what their buttons do. The fixture resets the static game state, installs the services and
 * starts the runtime; tests then open screens through UIManager or tap buttons located by name,
 * run frames so the effect can show, and read the scene, the saved values or UIManager's static
 * state. Pointer events go in through an input backend that the runtime polls. Since much of the
 * state belongs to the process, the fixture resets it at both ends and only one should be alive at
 * a time.
 */
#include "audio/sounds_button.h"
#include "audio/vibration_button.h"
#include "content/art_library.h"
#include "content/main_scene.h"
#include "content/screens/settings_screen.h"
#include "economy/game_controller.h"
#include "economy/shop_manager.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/runtime_fixture.h"
#include "engine/services/localization_service.h"
#include "engine/services/services.h"
#include "engine/ui/button_directory.h"
#include "engine/ui/text.h"
#include "progress/player_prefs_manager.h"
#include "terrain/raycaster.h"
#include "ui/ui_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

using Brackwater::UIManager;

namespace {

// Runs one queued action when the runtime polls for input, so a test's pointer events arrive
// during the frame, where the input of a real device would.
class StepInput : public engine::InputBackend
{
public:
    std::function<void()> next;
    void Poll() override
    {
        // The exchange empties the slot before the action runs. Each action therefore runs once,
        // and a poll with nothing queued does nothing.
        if (auto f = std::exchange(next, nullptr)) f();
    }
};

// The game scene as the program runs it headless, in the program's own runtime.
struct MainSceneFixture : enginetest::RuntimeFixture
{
    // Points to the backend handed over in Settings, which the runtime owns. It is null until the
    // constructor has started the runtime, so Tap cannot be used before that.
    StepInput* pointer = nullptr;

    // Static because the constructor calls it to initialise the base class, before this object's
    // own members exist.
    static engine::RuntimeSettings Settings()
    {
        engine::RuntimeSettings settings;
        settings.input = std::make_unique<StepInput>();
        // The scene index is ignored: whichever scene is loaded, the main scene is built. Loading
        // scene 0 again therefore gives a newly built one.
        settings.build = [](engine::Scene& s, int) { MainScene::Build(s); };
        return settings;
    }

    explicit MainSceneFixture(glm::ivec2 window = {1080, 1920}, const std::string& language = "en")
        : RuntimeFixture(Settings())
    {
        // Everything from here to Start is set up before the scene is built, so the build already
        // sees the window size, the language and the game state of this test.
        engine::Screen::SetSize(window.x, window.y);
        engine::Prefs::Use(nullptr);
        engine::Services::Reset();
        engine::ServiceOptions options;
        options.headless = true;
        // Install returns an error text, empty on success. EXPECT is used because gtest's ASSERT
        // macros return from the function, which a constructor does not allow.
        EXPECT_EQ(engine::Services::Install(options), "");
        EXPECT_TRUE(engine::Services::localization().SetLanguage(language));
        engine::Input::Reset();
        UIManager::gameState = UIManager::GameState::MENU;
        UIManager::COINS = 0;
        Brackwater::SoundsButton::state = true;
        Brackwater::VibrationButton::state = true;
        // Reset just before Start, so warnings from building the scene count in the tests while
        // those from the setup above do not.
        engine::Log::ResetCounts();
        Start();
        // The cast is valid because Settings always supplies a StepInput.
        pointer = static_cast<StepInput*>(runtime.inputBackend());
        Frames(3);
    }
    ~MainSceneFixture()
    {
        // The scene goes first, while the services are still installed, so objects that use them
        // as they are destroyed still find them.
        scene.Clear();
        engine::Services::Shutdown();
        engine::Services::Reset();
        engine::Prefs::Use(nullptr);
        engine::Input::Reset();
        // The time scale is static, so a value left by a screen or by play would change the speed
        // of the next test.
        engine::Time::SetTimeScale(1.0f);
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        UIManager::gameState = UIManager::GameState::MENU;
        UIManager::COINS = 0;
    }

    // Presses and releases in two separate frames, so the game sees the pointer down in one frame
    // and up in the next, as with a short touch.
    void Tap(glm::vec2 pixel)
    {
        pointer->next = [pixel] { engine::Input::PointerDown(pixel); };
        Frames(1);
        pointer->next = [] { engine::Input::PointerUp(); };
        Frames(1);
    }

    UIManager& manager() { return *scene.FindObjectOfType<UIManager>(); }

    // Where the dig ray through `pixel` meets the playfield, if anywhere.
    std::optional<glm::vec3> PlayfieldHit(glm::vec2 pixel)
    {
        // Uses the raycaster's own camera and layer mask, so the answer matches the ray the game
        // digs with. No raycaster, no camera and no hit all give nullopt.
        Raycaster* raycaster = scene.FindObjectOfType<Raycaster>();
        engine::Camera* camera = raycaster ? raycaster->GetComponent<engine::Camera>() : nullptr;
        if (!camera) return std::nullopt;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(camera->ScreenPointToRay(pixel), hit, engine::Physics::kInfinity,
                                      raycaster->raycasterMask))
            return std::nullopt;
        return hit.point;
    }
};

// These strings serve as object names for LocateButton, so renaming a button's object in the scene
// breaks the tests that use them.
const std::vector<std::string> kMenuButtons{"SetSettings", "SetShop", "OnClickAddSoldier",
                                            "OnClickPowerUpSoldier"};

} // namespace

TEST(MainScene, BuildsAndOpensOnTheMenuWithoutComplaint)
{
    MainSceneFixture f;
    // One second at 60 frames per second, on top of the three frames of the fixture, so complaints
    // that come up shortly after the opening are counted as well.
    f.Frames(60);
    EXPECT_EQ(UIManager::gameState, UIManager::GameState::MENU);
    EXPECT_NE(f.scene.FindObjectOfType<Raycaster>(), nullptr);
    EXPECT_EQ(engine::Log::WarningCount(), 0);
    EXPECT_EQ(engine::Log::ErrorCount(), 0);
}

// The menu's buttons must never start play: the ray through each one either misses the playfield or
// meets it in the menu's own area. A tap on the open sand does start play, so the check can fail.
TEST(MainScene, MenuButtonsNeverStartPlay)
{
    // The windows cover three shapes: 9:16 at two sizes, the taller 9:20 at two sizes, and the
    // wider 3:4. The layout moves the buttons with the shape, and the ray through each moves with
    // them.
    for (glm::ivec2 window : {glm::ivec2{1080, 1920}, glm::ivec2{540, 960}, glm::ivec2{720, 1600},
                              glm::ivec2{1080, 2400}, glm::ivec2{900, 1200}}) {
        const std::string where = std::to_string(window.x) + "x" + std::to_string(window.y);
        for (const std::string& name : kMenuButtons) {
            // A tap can leave the menu, so each button gets a new scene that starts there.
            MainSceneFixture f(window);
            std::optional<glm::vec2> centre = engine::LocateButton(f.scene, name);
            ASSERT_TRUE(centre) << name << " is not on screen at " << where;
            // The ray is cast before the tap, while the scene is still as the player would see it
            // when aiming.
            std::optional<glm::vec3> hit = f.PlayfieldHit(*centre);
            if (hit) {
                EXPECT_FALSE(Raycaster::StartsPlay(*hit))
                    << name << " at " << where << " meets the playfield at (" << hit->x << ", " << hit->z
                    << ")";
            }
            // The check above looks at geometry alone. The tap runs the real input path, so it
            // also covers play being started in some other way.
            f.Tap(*centre);
            EXPECT_NE(UIManager::gameState, UIManager::GameState::GAME)
                << name << " started play at " << where;
        }
        MainSceneFixture open(window);
        // Halfway across and 55% of the way along the height: in a 1080x1920 window this is the
        // pixel (540, 1056).
        const glm::vec2 sand{window.x * 0.5f, window.y * 0.55f};
        // Makes sure that the point lies on the playfield, so a failure below means that the tap
        // did not start play and not that it missed.
        ASSERT_TRUE(open.PlayfieldHit(sand)) << where;
        open.Tap(sand);
        EXPECT_EQ(UIManager::gameState, UIManager::GameState::GAME) << where;
    }
}

// Every button of every screen calls something, and each handler the screens name has its button.
TEST(MainScene, EveryButtonReachesAHandler)
{
    MainSceneFixture f;
    // The shop fills its character buttons' click lists on its first frame.
    f.manager().SetShop();
    f.Frames(2);
    std::set<std::string> names;
    // The listing has to include buttons of closed screens: only the shop is opened here, while
    // names from the settings and the review are expected below.
    for (const engine::ButtonListing& listing : engine::ListButtons(f.scene)) {
        ASSERT_TRUE(listing.button);
        names.insert(listing.button->gameObject().name);
        EXPECT_GT(listing.handlerCount, 0u) << listing.path << " calls nothing";
    }
    std::vector<std::string> expected{"OnClickAddSoldier",
                                      "OnClickPowerUpSoldier",
                                      "SetShop",
                                      "SetSettings",
                                      "CloseSettings",
                                      "NextLevelButtonCallback",
                                      "OnClickNextLevelDouble",
                                      "OnClickSkip",
                                      "OnClickRetryButton",
                                      "OnClickRate",
                                      "CloseReview",
                                      "OnClickPrivacy",
                                      "SwitchSoundState",
                                      "SwitchVibrationState",
                                      "CloseShop",
                                      "UnlockItem",
                                      "OnClickRewardGetCoin",
                                      "OnClickCallRewardedAd",
                                      "Close"};
    // Shop items and loot boxes are numbered from 0 to 8, the review stars below from 1 to 5.
    for (int i = 0; i < 9; ++i) {
        expected.push_back("SelectItem" + std::to_string(i));
        expected.push_back("LootboxSelected" + std::to_string(i));
    }
    for (int i = 1; i <= 5; ++i) expected.push_back("OnClickReviewStar_" + std::to_string(i));
    for (const char* code : SettingsScreen::kLanguages)
        expected.push_back(SettingsScreen::LanguageButtonName(code));
    // Only missing names fail here. A new button needs no entry in this list, but the loop above
    // still requires it to have a handler.
    for (const std::string& name : expected) EXPECT_TRUE(names.count(name)) << "no button named " << name;
}

// Pressing a screen's buttons by name does what their names say.
TEST(MainScene, NamedButtonsCallTheirHandlers)
{
    MainSceneFixture f;
    // The optional is used unchecked, so a button that cannot be located here is undefined
    // behaviour and not a tidy failure.
    f.Tap(*engine::LocateButton(f.scene, "SetSettings"));
    EXPECT_EQ(UIManager::gameState, UIManager::GameState::SETTINGS);
    const bool soundBefore = Brackwater::SoundsButton::state;
    f.Tap(*engine::LocateButton(f.scene, "SwitchSoundState"));
    // Gives the switch half a second before its state is read. The state is compared with the
    // value before the tap and not with a fixed one.
    f.Frames(30);
    EXPECT_NE(Brackwater::SoundsButton::state, soundBefore);
    f.Tap(*engine::LocateButton(f.scene, "CloseSettings"));
    EXPECT_EQ(UIManager::gameState, UIManager::GameState::MENU);
    EXPECT_FALSE(engine::LocateButton(f.scene, "CloseSettings")) << "the settings stay clickable on the menu";
}

// In every language each screen's captions come from the tables: no word id is missing (the
// localization warns about those) and no caption shows a raw id.
TEST(MainScene, EveryCaptionIsTranslated)
{
    // Matches lower-case words joined by underscores, such as "level_complete", but not "+20" or
    // "Level 3". regex_match needs the whole caption to fit, so a sentence that merely contains
    // such a word passes, and an id without an underscore is not noticed.
    const std::regex wordId("[a-z]+(_[a-z0-9]+)+");
    for (const char* language : SettingsScreen::kLanguages) {
        // The language is chosen before the scene is built, so each language needs its own
        // fixture.
        MainSceneFixture f({1080, 1920}, language);
        UIManager& ui = f.manager();
        // The screens are opened one after another with no frame between them, so each sets its
        // captions. The frames that follow let the texts update before they are read.
        ui.SetGame();
        ui.SetGameover();
        ui.SetSettings();
        ui.SetMiniGame();
        ui.SetReview();
        ui.SetShop();
        f.Frames(3);
        for (const auto& object : f.scene.objects())
            for (engine::Text* text : object->GetComponents<engine::Text>())
                EXPECT_FALSE(std::regex_match(text->text, wordId))
                    << language << ": " << engine::ObjectPath(text->gameObject()) << " shows \"" << text->text
                    << "\"";
        EXPECT_EQ(engine::Log::WarningCount(), 0) << language;
        EXPECT_EQ(engine::Log::ErrorCount(), 0) << language;
    }
}

// On the level-complete screen the needle swings over the bar and the double button offers the
// level's reward times the factor of the zone under it.
TEST(MainScene, DoubleButtonShowsTheMultipliedReward)
{
    MainSceneFixture f;
    UIManager& ui = f.manager();
    ui.SetLevelComplete(3);
    // The caption is a plus sign and a number, so substr(1) leaves only the digits for stoi.
    const std::string base = ui.levelCompleteGiftCoins->text;
    ASSERT_EQ(base.front(), '+');
    const int reward = std::stoi(base.substr(1));
    // The reward is the divisor in the loop below, so zero has to stop the test here.
    ASSERT_GT(reward, 0);
    std::set<int> factors;
    for (int frame = 0; frame < 240; ++frame) {
        f.Frames(1);
        const std::string offer = ui.levelCompleteMultiCoin->text;
        ASSERT_EQ(offer.front(), '+');
        const int amount = std::stoi(offer.substr(1));
        if (amount == 0) continue; // before the first contact
        // With a reward of 20, offers of 40, 60, 80 and 100 give the factors 2 to 5, while 50 is
        // no multiple and fails at once.
        ASSERT_EQ(amount % reward, 0) << offer;
        factors.insert(amount / reward);
    }
    // Comparing the whole set demands that each factor was seen and that no other one was. 240
    // frames at 60 per second are the four seconds.
    EXPECT_EQ(factors, (std::set<int>{2, 3, 4, 5}))
        << "the needle should pass every zone within four seconds";
}

TEST(MainScene, EverySoldierWearsItsModelAsChildFourWithTheHiddenWeapon)
{
    MainSceneFixture f;
    engine::GameObject* crowd = f.scene.Find("Soldiers Parent");
    ASSERT_NE(crowd, nullptr);
    ASSERT_GT(crowd->transform().childCount(), 0);
    for (engine::Transform* soldier : crowd->transform().children()) {
        // Index 4 is the fifth child, so the soldier needs at least five for GetChild(4) to be
        // valid. Adding or reordering a soldier's children moves the model away from this index.
        ASSERT_GT(soldier->childCount(), 4) << soldier->gameObject().name;
        engine::Transform* model = soldier->GetChild(4);
        // Follows the path one bone at a time from the model's root, so each name must match the
        // skeleton exactly. One renamed bone gives null.
        engine::Transform* forearm =
            model->Find("Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/"
                        "Bip001 R Clavicle/Bip001 R UpperArm/Bip001 R Forearm");
        ASSERT_NE(forearm, nullptr) << model->gameObject().name;
        ASSERT_GT(forearm->childCount(), 1);
        // activeSelf is the weapon's own flag, so the check does not pass merely because a parent
        // is inactive.
        EXPECT_FALSE(forearm->GetChild(1)->gameObject().activeSelf())
            << "the weapon shows only after a power-up";
    }
}

// The play screen's progress bar shows its fill at the height of the bar and as wide as the value.
TEST(MainScene, ProgressBarFillIsAsTallAsTheBarAndAsWideAsItsValue)
{
    MainSceneFixture f;
    UIManager& ui = f.manager();
    ASSERT_NE(ui.progressBar.get(), nullptr);
    ui.UpdateProgressBar(0.5f);
    // The rectangles are read a frame after the value is set, so the bar has had a chance to apply
    // it.
    f.Frames(1);
    engine::RectTransform* fill = ui.progressBar->fillRect.get();
    // The fill's parent is the area it may cover, so it serves as the measure for both height and
    // width.
    engine::RectTransform* area =
        fill->transform().parent()->gameObject().GetComponent<engine::RectTransform>();
    const engine::Rect fillRect = fill->worldRect(), areaRect = area->worldRect();
    EXPECT_NEAR(fillRect.height(), areaRect.height(), 0.5f);
    // Without this, a fill and an area that had both collapsed to zero height would pass the
    // comparison above.
    EXPECT_GT(fillRect.height(), 0.0f);
    EXPECT_NEAR(fillRect.width(), areaRect.width() * 0.5f, 0.5f);
}

// The key room's best prize: the first character still locked, or coins once none is left to win.
TEST(MainScene, KeyRoomBestPrizeShowsTheFirstLockedCharacterOrCoins)
{
    ArtLibrary& art = ArtLibrary::Shared();
    struct Case
    {
        int unlockedUpTo; // characters 1 .. this one are unlocked
        engine::SpritePtr picture;
        bool coins;
    };
    // Characters count from 1. With none unlocked the prize is character 1, with 1 to 4 unlocked
    // it is 5, and with 1 to 8 unlocked none is left and the coin pile is shown.
    const Case cases[] = {
        {0, art.Portrait(1), false}, {4, art.Portrait(5), false}, {8, art.IconSprite(Icon::CoinPile), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("characters 1.." + std::to_string(c.unlockedUpTo) + " unlocked");
        MainSceneFixture f;
        for (int i = 1; i <= c.unlockedUpTo; ++i) Brackwater::PlayerPrefsManager::SetItemUnlockedState(i, 1);
        // The unlocked states are written after the fixture has built the scene, so it is loaded
        // again for the room to choose its prize with them in place.
        f.scene.LoadSceneNow(0);
        f.Frames(3);
        // Looked up only after the reload, because the objects of the earlier scene are gone by
        // then.
        auto* room = f.scene.FindObjectOfType<Lootwick::GameController>();
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->bestPrizeImg->GetComponent<engine::Image>()->sprite, c.picture);
        EXPECT_EQ(room->bestMoney->gameObject().activeSelf(), c.coins);
    }
}

// What the shop adds to its showcase is drawn by the showcase's own camera: the sparkle behind the
// models and the flash of an unlock.
TEST(MainScene, ShopShowcaseCameraDrawsTheSparkleAndTheUnlockFlash)
{
    MainSceneFixture f;
    // Enough coins for the unlock below, which would otherwise have nothing to spend.
    UIManager::COINS = 10000;
    f.manager().SetShop();
    f.Frames(2);
    auto* shop = f.scene.FindObjectOfType<Brackwater::ShopManager>();
    ASSERT_NE(shop, nullptr);
    engine::GameObject* cameraObject = f.scene.Find("Showcase Camera");
    ASSERT_NE(cameraObject, nullptr);
    const uint32_t mask = cameraObject->GetComponent<engine::Camera>()->cullingMask;
    // Searches again at each call, since the unlock adds particle systems while the test runs.
    auto particles = [&] {
        return shop->rotatingItemParent->gameObject().GetComponentsInChildren<engine::ParticleSystem>(true);
    };
    // The loop below waits for this count to change, so it has to be exactly one at the start.
    ASSERT_EQ(particles().size(), 1u) << "the sparkle";

    shop->UnlockItem();
    // Waits up to 600 frames, ten seconds, but stops as soon as a second system appears, so a
    // flash that soon ends is still caught.
    for (int frame = 0; frame < 600 && particles().size() == 1; ++frame) f.Frames(1);
    ASSERT_GT(particles().size(), 1u) << "no unlock flash";
    // The mask holds one bit for each layer: an object on layer 5 is drawn only if bit 1 << 5,
    // which is 32, is set.
    for (engine::ParticleSystem* p : particles())
        EXPECT_TRUE(mask & (1u << p->gameObject().layer))
            << p->gameObject().name << " is on layer " << p->gameObject().layer << ", not drawn";
}

// A watched video's coins are in the store once the shop's counter starts: closing the shop or
// quitting while it counts loses none.
TEST(MainScene, ShopVideoCoinsAreSavedWhenTheCounterStarts)
{
    for (bool closeShop : {false, true}) {
        SCOPED_TRACE(closeShop ? "shop closed while counting" : "counter left to run");
        MainSceneFixture f;
        f.manager().SetShop();
        f.Frames(2);
        auto* shop = f.scene.FindObjectOfType<Brackwater::ShopManager>();
        ASSERT_NE(shop, nullptr);
        const int reward = shop->rewardAmount;
        ASSERT_GT(reward, 0);
        // Calls the callback directly, as if a video had just been watched to the end.
        shop->RewardVideoWatchedCallback();
        f.Frames(80); // 1.33 s: past the 1.2 s wait, in the 0.3 s count-up
        EXPECT_EQ(engine::Prefs::GetInt("COINS"), reward) << "a quit now would lose the coins";
        if (closeShop) {
            shop->CloseShop();
        } else {
            // A number strictly between zero and the reward proves that the counter is still
            // running, so the save checked above did not wait for it to finish.
            const int shown = std::stoi(f.manager().shopCoinsText->text);
            EXPECT_GT(shown, 0);
            EXPECT_LT(shown, reward) << "the counter still counts up";
        }
        // Brings the total to 110 frames, about 1.83 s, past the end of the count-up at 1.5 s. A
        // second payment at its end would show in the checks below.
        f.Frames(30);
        EXPECT_EQ(UIManager::COINS, reward);
        EXPECT_EQ(engine::Prefs::GetInt("COINS"), reward) << "paid once";
    }
}

// Every carved channel shows one floor: two surfaces drawn at the same height flicker against each
// other in bands that change from frame to frame. Counts the renderers with an upward face at floor
// height over points under the crowd, in the sand, beyond it and on the first stair step (which is
// the floor).
TEST(MainScene, OneFloorIsDrawnUnderEveryPartOfTheCourse)
{
    MainSceneFixture f;
    constexpr float kFloor = -1.0f, kFlat = 1e-3f;
    // Tests whether a point lies in a triangle seen from above; the point's y stands for world z.
    // Each side value tells on which side of an edge the point is, and equal signs mean inside,
    // whichever way the triangle winds. For corners (0,0), (2,0), (0,2) the point (0.5,0.5) gives
    // 1, 2, 1 and is inside, while (3,0.5) gives 1 and -3 and is outside. Points on an edge count
    // as inside.
    auto covers = [](glm::vec2 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        auto side = [p](glm::vec3 u, glm::vec3 v) {
            return (v.x - u.x) * (p.y - u.z) - (v.z - u.z) * (p.x - u.x);
        };
        const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    };
    for (glm::vec2 point : {glm::vec2{0.0f, -6.0f}, glm::vec2{0.3f, 10.2f}, glm::vec2{-3.1f, 33.7f},
                            glm::vec2{4.2f, 58.4f}, glm::vec2{1.1f, 73.9f}}) {
        std::vector<std::string> floors;
        for (engine::MeshRenderer* renderer : f.scene.FindObjectsOfType<engine::MeshRenderer>()) {
            auto* filter = renderer->GetComponent<engine::MeshFilter>();
            if (!renderer->enabled() || !filter || !filter->mesh) continue;
            const glm::mat4 world = renderer->transform().localToWorldMatrix();
            const engine::Mesh& mesh = *filter->mesh;
            // Three indices make one triangle. Writing the limit as i + 2 < size skips an
            // incomplete last group and stays correct for an empty list, where size - 2 would wrap
            // around.
            for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
                glm::vec3 v[3];
                for (int k = 0; k < 3; ++k)
                    v[k] = glm::vec3(world * glm::vec4(mesh.vertices[mesh.triangles[i + k]], 1.0f));
                const bool flat = std::abs(v[0].y - kFloor) < kFlat && std::abs(v[1].y - kFloor) < kFlat &&
                                  std::abs(v[2].y - kFloor) < kFlat;
                // The 3x3 part of the matrix turns the normal without moving it. Only the sign of
                // y matters, so the result is not normalised. The first corner speaks for the
                // triangle, and a mesh without normals counts as facing up.
                const bool up =
                    mesh.normals.empty() || (glm::mat3(world) * mesh.normals[mesh.triangles[i]]).y > 0.0f;
                if (flat && up && covers(point, v[0], v[1], v[2])) {
                    // A renderer is listed once and then left: a point on an edge shared by two
                    // triangles of one mesh would otherwise count as two floors.
                    floors.push_back(renderer->gameObject().name);
                    break;
                }
            }
        }
        std::string names;
        for (const std::string& name : floors) names += " \"" + name + "\"";
        // Zero would mean a hole in the course and two or more the flicker. The names in the
        // message show which renderers overlap.
        EXPECT_EQ(floors.size(), 1u) << "at x " << point.x << ", z " << point.y << ":" << names;
    }
}
