/*
 * Lays out the menu panel on the canvas and stores the texts it creates in the screen manager's
 * fields, so the manager can fill them later: the captions start empty and the coin counter starts
 * at "0". A click on a button is passed to a UIManager method, so no game logic runs during the
 * build. The two boosts share a local helper that makes the button, its caption and the video
 * badge. The panel comes back as Screen leaves it, transparent and deaf to touches.
 */
#include "content/screens/menu_screen.h"

#include "ui/screen_touches.h"
#include "ui/ui_manager.h"

using namespace ScreenKit;
using Brackwater::UIManager;

namespace {

// A boost: the button, its caption, and the video badge with "FREE" on it.
engine::Button& Boost(ScreenContext& c, engine::Transform& parent, const std::string& name, float x,
                      ::Icon picture, engine::Ref<engine::Text>& caption, engine::Ref<engine::Text>& free)
{
    // Anchored to the bottom centre, so y = 420 counts up from the lower edge. The callers pass x
    // = -230 and x = 230; with a width of 400 that leaves a gap of 60 units between the boosts.
    // The empty caption keeps FaceButton from adding its own "Text" child, so the label made below
    // is the only one.
    engine::Button& button = FaceButton(c.scene, name, parent, {0.5f, 0.0f}, {x, 420.0f}, {400.0f, 220.0f},
                                        ButtonStyle::Purple, "", 50.0f);
    engine::Transform& t = button.gameObject().transform();
    IconImage(c.scene, "Picture", t, {0.5f, 0.5f}, {-110.0f, 20.0f}, 120.0f, picture);
    // The reference parameters are the manager's own fields, so assigning them here is what
    // connects these labels to the code that fills them.
    caption = &Label(c.scene, "Text", t, {0.5f, 0.5f}, {70.0f, 30.0f}, {230.0f, 90.0f}, "", 46.0f);
    engine::GameObject& badge =
        Rect(c.scene, "Video Badge", t, {0.5f, 0.5f}, {60.0f, -55.0f}, {240.0f, 70.0f});
    Board(c.scene, "Back", badge.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 70.0f}, PanelStyle::Dark);
    IconImage(c.scene, "Video", badge.transform(), {0.5f, 0.5f}, {-80.0f, 0.0f}, 56.0f, ::Icon::Video);
    free = &Label(c.scene, "Free", badge.transform(), {0.5f, 0.5f}, {30.0f, 0.0f}, {150.0f, 56.0f}, "", 40.0f,
                  kGold);
    return button;
}

} // namespace

engine::CanvasGroup& MenuScreen::Build(ScreenContext& c)
{
    engine::CanvasGroup& panel = Screen(c.scene, "Menu", c.canvas);
    engine::Transform& p = panel.transform();
    UIManager& ui = c.ui;

    // Coins, top centre.
    engine::GameObject& coins = Rect(c.scene, "Coins", p, {0.5f, 1.0f}, {0.0f, -100.0f}, {340.0f, 110.0f});
    Board(c.scene, "Back", coins.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {340.0f, 110.0f}, PanelStyle::Dark);
    IconImage(c.scene, "Coin", coins.transform(), {0.5f, 0.5f}, {-115.0f, 0.0f}, 90.0f, ::Icon::Coin);
    ui.menuCoinsText = &Label(c.scene, "CoinsText", coins.transform(), {0.5f, 0.5f}, {40.0f, 0.0f},
                              {220.0f, 90.0f}, "0", 60.0f);

    // Settings, top left: its ray leaves the playfield at the side.
    engine::Button& settings = FaceButton(c.scene, "SetSettings", p, {0.0f, 1.0f}, {110.0f, -100.0f},
                                          {140.0f, 140.0f}, ButtonStyle::Blue, "");
    engine::Image& speaker = IconImage(c.scene, "Icon", settings.transform(), {0.5f, 0.5f}, {0.0f, 6.0f},
                                       96.0f, ::Icon::SpeakerOn);
    // Receives the image and both sprites here, so it needs no lookup of its own to change the
    // picture.
    auto& speakerState = settings.gameObject().AddComponent<SoundStateIcon>();
    speakerState.image = &speaker;
    speakerState.onSprite = ArtLibrary::Shared().IconSprite(::Icon::SpeakerOn);
    speakerState.offSprite = ArtLibrary::Shared().IconSprite(::Icon::SpeakerOff);
    OnClick<UIManager>(settings, ui, [](UIManager& u) { u.SetSettings(); });

    // The invitation: a caption and a hand that shows the drag.
    ui.menuPlayText =
        &Label(c.scene, "PlayText", p, {0.5f, 0.5f}, {0.0f, 330.0f}, {900.0f, 130.0f}, "", 96.0f);
    DragHintHand(c.scene, p, {0.5f, 0.5f}, {0.0f, 120.0f}, 200.0f);

    // Boosts, paid with a rewarded video.
    engine::Button& add =
        Boost(c, p, "OnClickAddSoldier", -230.0f, ::Icon::Crown, ui.menuAddText, ui.menuAddFreeText);
    OnClick<UIManager>(add, ui, [](UIManager& u) { u.OnClickAddSoldier(); });
    engine::Button& power = Boost(c, p, "OnClickPowerUpSoldier", 230.0f, ::Icon::Star, ui.menuPowerUpText,
                                  ui.menuPowerUpFreeText);
    OnClick<UIManager>(power, ui, [](UIManager& u) { u.OnClickPowerUpSoldier(); });

    // Shop.
    engine::Button& shop = FaceButton(c.scene, "SetShop", p, {0.5f, 0.0f}, {0.0f, 240.0f}, {520.0f, 140.0f},
                                      ButtonStyle::Orange, "");
    // The caption keeps clear of the chest, so a long word ("BOUTIQUE") shrinks instead of touching it.
    ui.menuShopText =
        &Label(c.scene, "Text", shop.transform(), {0.5f, 0.5f}, {50.0f, 6.0f}, {320.0f, 100.0f}, "", 60.0f);
    // Counting from the centres, the chest covers x from -233 to -137 and the caption starts at
    // -110, which leaves 27 units between them.
    IconImage(c.scene, "Icon", shop.transform(), {0.5f, 0.5f}, {-185.0f, 6.0f}, 96.0f, ::Icon::Chest);
    OnClick<UIManager>(shop, ui, [](UIManager& u) { u.SetShop(); });
    return panel;
}
