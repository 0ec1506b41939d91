/*
 * Builds the shop and wires one ShopManager, on the shop's root, to everything it drives: the
 * slots, the unlock and video buttons, the sounds, the coin burst and the 3D showcase. The
 * showcase stands in the world, away from the canvas, and is drawn by its own camera into a view
 * on the screen. The coin counter is registered with the screen manager instead. A badge on each
 * slot follows the state of the slot's button, so unlocking a character needs no separate call to
 * remove its lock. The caller gets the manager and its pick event back in Parts.
 */
#include "content/screens/shop_screen.h"

#include "content/character_library.h"
#include "content/effect_library.h"
#include "content/sound_library.h"
#include "economy/coin_item_effect.h"
#include "economy/shop_button.h"
#include "economy/shop_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/ui/camera_view.h"
#include "scenery/prop_rotator.h"
#include "ui/ui_manager.h"

using namespace ScreenKit;
using Brackwater::ShopManager;

// Reads the button's state again each time it runs, so nobody has to report an unlock. A missing
// button counts as locked, and without a badge there is nothing to do. The comparison with
// activeSelf means SetActive is called only when the state really changes.
void ShopLockBadge::LateUpdate()
{
    if (!badge) return;
    const bool locked = !button || !button->enabled();
    if (badge->gameObject().activeSelf() != locked) badge->gameObject().SetActive(locked);
}

namespace {

// Goes down the whole subtree, because a layer belongs to one object and is not passed on to its
// children. A part left on another layer would be missing from the showcase camera's picture.
void SetLayer(engine::Transform& t, int layer)
{
    t.gameObject().layer = layer;
    for (int i = 0; i < t.childCount(); ++i) SetLayer(*t.GetChild(i), layer);
}

// The showcase: one model per character in item order under a turning parent, and its camera.
engine::Transform& Showcase(engine::Scene& scene, engine::Camera*& camera)
{
    using SS = ShopScreen;
    // Created without a parent, so the stage is placed in world units and not in the canvas's.
    engine::GameObject& stage = scene.CreateGameObject("Showcase");
    stage.transform().SetPosition(SS::kShowcasePosition);
    engine::GameObject& turntable = scene.CreateGameObject("RotatingItems", &stage.transform());
    turntable.AddComponent<PropRotator>().rotation = {0.0f, 1.2f, 0.0f};
    // The shop puts what it adds here (the sparkle, the unlock flash) on the turntable's layer.
    turntable.layer = SS::kShowcaseLayer;
    CharacterLibrary& characters = CharacterLibrary::Shared();
    for (int i = 0; i < characters.soldierCount(); ++i) {
        // The models share one spot: position and scale are reset, and only the first starts
        // active. With two active at once they would stand inside each other. Layers are set after
        // cloning, so they replace whatever the source model carried.
        engine::GameObject& model = scene.Instantiate(*characters.Soldier(i), &turntable.transform());
        model.name = "Item " + std::to_string(i);
        model.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        model.transform().SetLocalScale(glm::vec3(1.0f));
        model.SetActive(i == 0);
        SetLayer(model.transform(), SS::kShowcaseLayer);
    }
    engine::GameObject& cameraObject = scene.CreateGameObject("Showcase Camera", &stage.transform());
    cameraObject.transform().SetLocalPosition({0.0f, 0.21f, -0.95f}); // in front: the models face +Z
    // LookAt is given a world point, hence the added stage position, while the line above sets a
    // local one. The two agree as long as the stage is neither turned nor scaled. Looking from
    // height 0.21 to 0.17 over a distance of 0.95 tilts the view down by about 2.4 degrees.
    cameraObject.transform().LookAt(SS::kShowcasePosition + glm::vec3(0.0f, 0.17f, 0.0f));
    camera = &cameraObject.AddComponent<engine::Camera>();
    camera->depth = 1;
    // The mask has a single bit set, so this camera draws the showcase layer and nothing else.
    camera->cullingMask = 1u << SS::kShowcaseLayer;
    camera->backgroundColor = glm::vec4(0.0f);
    camera->fieldOfView = 30.0f;
    return turntable.transform();
}

} // namespace

ShopScreen::Parts ShopScreen::Build(ScreenContext& c)
{
    Parts parts;
    ArtLibrary& art = ArtLibrary::Shared();
    // Made without Screen, so it has no canvas group and isn't hidden by alpha; its visibility
    // depends on the object being active.
    engine::GameObject& root = c.scene.CreateGameObject("Shop", &c.canvas);
    root.AddComponent<engine::RectTransform>().Stretch();
    engine::Transform& p = root.transform();

    engine::Image& back = Picture(c.scene, "Background", p, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}, nullptr,
                                  {0.16f, 0.22f, 0.38f, 1.0f});
    back.GetComponent<engine::RectTransform>()->Stretch();
    // Fully opaque and touchable: Picture turned touches off, and without this line a press beside
    // the shop's buttons could reach what lies behind.
    back.raycastTarget = true;
    Label(c.scene, "TitleText", p, {0.5f, 1.0f}, {0.0f, -225.0f}, {640.0f, 96.0f}, Word("shop_title"), 84.0f);

    auto& shop = root.AddComponent<ShopManager>();
    parts.shop = &shop;
    shop.uiManager = &c.ui;
    shop.itemPrice = kItemPrice;
    shop.rewardAmount = kRewardAmount;
    shop.itemsSprites = art.Portraits();
    shop.lockedSprite = art.ShopSlot(false);
    shop.unlockedSprite = art.ShopSlot(true);
    // The shop and Parts hold the same event object, so the caller can connect other parts of the
    // scene to what the shop uses.
    parts.checkPickEvent = std::make_shared<GameEvent>("shopCheckPickEvent");
    shop.checkPickEvent = parts.checkPickEvent;
    shop.particleBg = EffectLibrary::Shared().ParticleBackground();

    // Coins, top right.
    engine::GameObject& coins = Rect(c.scene, "Coins", p, {1.0f, 1.0f}, {-190.0f, -100.0f}, {300.0f, 96.0f});
    c.ui.shopCoinsImg = &coins;
    Board(c.scene, "Back", coins.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 96.0f}, PanelStyle::Dark);
    engine::Image& coinIcon =
        IconImage(c.scene, "Coin", coins.transform(), {0.5f, 0.5f}, {-100.0f, 0.0f}, 76.0f, ::Icon::Coin);
    c.ui.shopCoinsText = &Label(c.scene, "CoinsText", coins.transform(), {0.5f, 0.5f}, {35.0f, 0.0f},
                                {190.0f, 80.0f}, "0", 54.0f);

    // The showcase in a framed window.
    engine::Camera* showcaseCamera = nullptr;
    // Showcase returns the turntable and fills in the camera through its reference parameter, so
    // it has to run before the view below takes that camera.
    shop.rotatingItemParent = &Showcase(c.scene, showcaseCamera);
    Board(c.scene, "Showcase Frame", p, {0.5f, 0.5f}, {0.0f, 440.0f}, {540.0f, 480.0f}, PanelStyle::Dark);
    // The view is larger than its frame: both have their lower edge at y = 200, but the view
    // reaches 740 against 680 and is 20 units wider at either side. A tall or wide model can thus
    // stand out of the frame without being cut at its border.
    engine::GameObject& view =
        Rect(c.scene, "Showcase View", p, {0.5f, 0.5f}, {0.0f, 470.0f}, {580.0f, 540.0f});
    view.AddComponent<engine::CameraView>().camera = showcaseCamera;

    // The character grid.
    Board(c.scene, "Board", p, {0.5f, 0.5f}, {0.0f, -200.0f}, {960.0f, 800.0f}, PanelStyle::Cream);
    engine::GameObject& grid = Rect(c.scene, "Buttons", p, {0.5f, 0.5f}, {0.0f, -200.0f}, {900.0f, 780.0f});
    shop.buttonsParent = &grid.transform();
    for (int i = 0; i < kCharacters; ++i) {
        // The remainder picks the column and the whole-number division the row, top row first: i =
        // 0 gives (-290, 250), i = 5 gives (290, 0), i = 7 gives (0, -250). The layout holds nine
        // slots. A tenth, i = 9, would land at y = -500, below the grid's half height of 390.
        const float x = (i % 3 - 1) * 290.0f;
        const float y = (1 - i / 3) * 250.0f;
        engine::GameObject& go = Rect(c.scene, "SelectItem" + std::to_string(i), grid.transform(),
                                      {0.5f, 0.5f}, {x, y}, {250.0f, 230.0f});
        auto& container = go.AddComponent<engine::Image>();
        // Slots start in their locked look, with no portrait sprite on the item image; the
        // portraits were handed to the shop as a list above.
        container.sprite = shop.lockedSprite;
        auto& button = go.AddComponent<engine::Button>();
        // Child 1 is the label strip the shop lights on unlock; the outline goes first so the
        // picture stays on top of it.
        engine::Image& contour = Picture(c.scene, "Contour", go.transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                         {250.0f, 230.0f}, art.ShopSlot(true));
        contour.color.a = Brackwater::ShopButton::kUnselectedContourAlpha;
        // This must stay the second child of the slot. Adding a picture before it, or moving it,
        // would make the shop light the wrong one.
        Picture(c.scene, "Label", go.transform(), {0.5f, 0.0f}, {0.0f, 20.0f}, {200.0f, 12.0f}, nullptr,
                {0.3f, 0.3f, 0.35f, 1.0f})
            .cornerRadius = 6.0f;
        engine::Image& item =
            Picture(c.scene, "Item", go.transform(), {0.5f, 0.5f}, {0.0f, 10.0f}, {190.0f, 190.0f}, nullptr,
                    {0.16f, 0.16f, 0.22f, 1.0f}); // a silhouette until unlocked
        item.preserveAspect = true;
        engine::Image& lock =
            IconImage(c.scene, "Lock", go.transform(), {0.5f, 0.5f}, {0.0f, 10.0f}, 110.0f, ::Icon::Lock);
        // The badge component sits on the slot and switches a child, so it isn't turned off
        // together with the lock it controls.
        auto& badge = go.AddComponent<ShopLockBadge>();
        badge.button = &button;
        badge.badge = &lock;
        auto& shopButton = go.AddComponent<Brackwater::ShopButton>();
        shopButton.containerImage = &container;
        shopButton.itemImage = &item;
        shopButton.contour = &contour;
        shopButton.thisButton = &button;
    }

    // Random unlock for coins.
    engine::Button& unlock = FaceButton(c.scene, "UnlockItem", p, {0.5f, 0.0f}, {-220.0f, 230.0f},
                                        {420.0f, 170.0f}, ButtonStyle::Green, "");
    shop.unlockRandomButton = &unlock;
    shop.openNowText = &Label(c.scene, "OpenNowText", unlock.transform(), {0.5f, 0.5f}, {0.0f, 32.0f},
                              {380.0f, 70.0f}, "", 50.0f);
    IconImage(c.scene, "Coin", unlock.transform(), {0.5f, 0.5f}, {-60.0f, -34.0f}, 60.0f, ::Icon::Coin);
    shop.unlockRandomPriceText = &Label(c.scene, "PriceText", unlock.transform(), {0.5f, 0.5f},
                                        {40.0f, -34.0f}, {160.0f, 60.0f}, "", 48.0f, kGold);
    // In spite of its name this is a small check mark near the button's top right corner. Its
    // touches are turned off, so a press on it still counts for the button below.
    engine::GameObject& mask =
        Rect(c.scene, "UnlockMask", unlock.transform(), {0.5f, 1.0f}, {150.0f, -10.0f}, {60.0f, 60.0f});
    mask.AddComponent<engine::Image>().sprite = art.IconSprite(::Icon::Check);
    mask.GetComponent<engine::Image>()->raycastTarget = false;
    shop.unlockRandomMask = &mask;
    OnClick<ShopManager>(unlock, shop, [](ShopManager& s) { s.UnlockItem(); });

    // Coins for a video.
    engine::Button& video = FaceButton(c.scene, "OnClickRewardGetCoin", p, {0.5f, 0.0f}, {220.0f, 230.0f},
                                       {420.0f, 170.0f}, ButtonStyle::Purple, "");
    IconImage(c.scene, "Video", video.transform(), {0.5f, 0.5f}, {-120.0f, 6.0f}, 96.0f, ::Icon::Video);
    IconImage(c.scene, "Coin", video.transform(), {0.5f, 0.5f}, {150.0f, 6.0f}, 70.0f, ::Icon::Coin);
    shop.rewardVideoAmountText = &Label(c.scene, "AmountText", video.transform(), {0.5f, 0.5f}, {20.0f, 6.0f},
                                        {180.0f, 90.0f}, "", 60.0f);
    // The field points to the whole button object, so deactivating it removes the face, the icons
    // and the amount together.
    shop.WatchViedoMask = &video.gameObject();
    OnClick<ShopManager>(video, shop, [](ShopManager& s) { s.OnClickRewardGetCoin(); });
    // The click and the reward are wired separately: this callback runs when the shop's own
    // watched event is raised and not when the button is pressed.
    shop.rewardVideoWatchedEvent.AddListener<ShopManager>(
        shop, [](ShopManager& s) { s.RewardVideoWatchedCallback(); });

    engine::Button& close = FaceButton(c.scene, "CloseShop", p, {0.0f, 1.0f}, {110.0f, -110.0f},
                                       {130.0f, 130.0f}, ButtonStyle::Red, "");
    IconImage(c.scene, "Icon", close.transform(), {0.5f, 0.5f}, {0.0f, 6.0f}, 84.0f, ::Icon::Close);
    shop.backButton = &close.gameObject();
    OnClick<ShopManager>(close, shop, [](ShopManager& s) { s.CloseShop(); });

    // The video's coin burst: a template the shop clones, flying into the shop's counter.
    engine::GameObject& burstHolder =
        Rect(c.scene, "Item Parent", p, {0.5f, 0.0f}, {220.0f, 230.0f}, {10.0f, 10.0f});
    // The holder has the same anchor and position as the video button, so coins spawned under it
    // start from that button. If the button moves, the holder must move with it.
    shop.itemParent = &burstHolder.transform();
    // Switched off before the burst is created under it, so the coin and the spawner are never
    // shown or run as part of the screen; they exist to be cloned.
    engine::GameObject& templates = c.scene.CreateGameObject("Shop Templates", &p);
    templates.AddComponent<engine::RectTransform>();
    templates.SetActive(false);
    // The coins fly to the coin icon of the shop's own counter.
    shop.coinItemEffect = &CoinBurstTemplate(c.scene, templates.transform(), coinIcon);

    // Parented under the shared sound sources and not under the shop, so the sound switch covers
    // it. With playOnAwake left on, it could sound as soon as the scene loads; the same goes for
    // the fanfare below.
    engine::AudioSource& tick =
        c.scene.CreateGameObject("RandomSound", &c.soundSources).AddComponent<engine::AudioSource>();
    tick.clip = SoundLibrary::Shared().Get(SoundLibrary::kRouletteTick);
    tick.playOnAwake = false;
    shop.randomSound = &tick;
    engine::AudioSource& fanfare =
        c.scene.CreateGameObject("UnlockedItemSound", &c.soundSources).AddComponent<engine::AudioSource>();
    fanfare.clip = SoundLibrary::Shared().Get(SoundLibrary::kUnlockedItem);
    fanfare.playOnAwake = false;
    shop.unlockedItemSound = &fanfare;

    // Built active so the shop registers itself at load (the key room asks it which characters are
    // still locked); the menu hides it on its first frame, and the screen manager switches it.
    return parts;
}
