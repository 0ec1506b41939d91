/*
 * Builds the screen drawn over play and wires it to UIManager and to the components that follow
 * things in the world. Each world-bound widget has a zero-size anchor carrying its follower
 * component, and the visible part hangs below that anchor as a child. The followers take their
 * camera from UIManager, so mainCamera must be assigned before the build for them to receive it.
 * The boss bar is created first for its place in the drawing order, but gets its last references
 * at the end, once the widgets they point to exist.
 */
#include "content/screens/game_screen.h"

#include "content/reward_props.h"
#include "engine/ui/slider.h"
#include "ui/crowd_counter.h"
#include "ui/dig_hint.h"
#include "ui/ui_manager.h"
#include "ui/world_anchored_bar.h"
#include "ui/world_popups.h"

using namespace ScreenKit;

namespace {

// Smaller than the default of RewardProps::BossHealthBar. At a height of 52 the inset there is
// 8.32, so the fill is 35.36 high.
constexpr glm::vec2 kBossBarSize{360.0f, 52.0f};
constexpr float kBossBarLift = 10.0f; // reference units between the boss's head and the bar
constexpr glm::vec2 kCountPillSize{170.0f, 80.0f};

} // namespace

// Splits the work between two objects: the anchor carries the follower, and the bar from
// RewardProps hangs below it with its own fixed offset. The follower is returned because Build
// still has to fill its keepBelow list.
WorldAnchoredBar& GameScreen::BossBar(ScreenContext& c, engine::Transform& panel)
{
    // A point-sized anchor that the follower moves over the boss; the bar stands on it.
    engine::GameObject& anchor =
        Rect(c.scene, "Boss Health", panel, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    engine::GameObject& bar = RewardProps::BossHealthBar(c.scene, &anchor.transform(), kBossBarSize);
    auto* rect = bar.GetComponent<engine::RectTransform>();
    // With the pivot at the bottom centre, the bar rises from the anchor and stays centred on it
    // whatever its size.
    rect->SetPivot({0.5f, 0.0f});
    rect->SetAnchoredPosition({0.0f, kBossBarLift});
    auto& follower = anchor.AddComponent<WorldAnchoredBar>();
    follower.bar = &bar;
    // The slider is looked up on the bar's root, where RewardProps::BossHealthBar puts it.
    follower.slider = bar.GetComponent<engine::Slider>();
    follower.camera = c.ui.mainCamera;
    return follower;
}

// Uses the same arrangement as the boss bar: the anchor holds the counter and the pill is its
// visible child. The pill starts hidden while the anchor stays active, so the counter component is
// not switched off together with what it shows.
void GameScreen::CrowdCount(ScreenContext& c, engine::Transform& panel)
{
    engine::GameObject& anchor =
        Rect(c.scene, "Crowd Count", panel, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    engine::GameObject& pill =
        Rect(c.scene, "Pill", anchor.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, kCountPillSize);
    pill.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.0f});
    auto& back = pill.AddComponent<engine::Image>();
    // The panel is requested at the pill's own size with a corner radius of half its height, 40
    // for a height of 80, which makes the ends round.
    back.sprite =
        ArtLibrary::Shared().Panel(PanelStyle::Dark, glm::ivec2(kCountPillSize), kCountPillSize.y * 0.5f);
    back.raycastTarget = false;
    // The text area is the pill less a margin: 170 by 80 becomes 146 by 70.
    engine::Text& number = Label(c.scene, "Count", pill.transform(), {0.5f, 0.5f}, {0.0f, 2.0f},
                                 kCountPillSize - glm::vec2(24.0f, 10.0f), "", 58.0f);
    auto& counter = anchor.AddComponent<CrowdCounter>();
    counter.pill = &pill;
    counter.countText = &number;
    counter.camera = c.ui.mainCamera;
    pill.SetActive(false);
}

// The hint component lives on the anchor and the hand is its child, so the hand can start hidden
// while the component's own object stays active.
void GameScreen::DigAgainHint(ScreenContext& c, engine::Transform& panel)
{
    engine::GameObject& anchor = Rect(c.scene, "Dig Hint", panel, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    engine::Image& hand = DragHintHand(c.scene, anchor.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, 200.0f);
    auto& hint = anchor.AddComponent<DigHint>();
    hint.hand = &hand.gameObject();
    hint.camera = c.ui.mainCamera;
    hand.gameObject().SetActive(false);
}

// Creation order is drawing order among the panel's children: the world-bound widgets come first,
// then the caption, the progress bar and the coins. Labels and the slider that change during play
// are stored in UIManager.
engine::CanvasGroup& GameScreen::Build(ScreenContext& c)
{
    engine::CanvasGroup& panel = Screen(c.scene, "Game", c.canvas);
    engine::Transform& p = panel.transform();

    // First child, so the captions and the progress bar draw over it where they meet.
    WorldAnchoredBar& bossBar = BossBar(c, p);
    CrowdCount(c, p);
    DigAgainHint(c, p);
    engine::GameObject& pops = Rect(c.scene, "Pops", p, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Created with no size and then stretched, so the popups' parent covers the whole panel.
    pops.GetComponent<engine::RectTransform>()->Stretch();
    pops.AddComponent<WorldPopups>().camera = c.ui.mainCamera;

    c.ui.levelText =
        &Label(c.scene, "LevelText", p, {0.5f, 1.0f}, {0.0f, -110.0f}, {700.0f, 110.0f}, "", 80.0f);

    // The bar fills as the crowd nears the castle; it only shows, a touch on it digs as anywhere.
    engine::GameObject& bar = Rect(c.scene, "ProgressBar", p, {0.5f, 1.0f}, {0.0f, -220.0f}, {720.0f, 56.0f});
    auto& back = bar.AddComponent<engine::Image>();
    // A corner radius of 28 is half the height of 56. The size is written out here again and has
    // to follow the bar's rect.
    back.sprite = ArtLibrary::Shared().Panel(PanelStyle::Dark, {720, 56}, 28.0f);
    back.raycastTarget = false;
    engine::GameObject& area =
        Rect(c.scene, "Fill Area", bar.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    area.GetComponent<engine::RectTransform>()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // Leaves a margin of 8 on each side: the 720 by 56 bar gets a fill area of 704 by 40.
    area.GetComponent<engine::RectTransform>()->sizeDelta = {-16.0f, -16.0f};
    engine::GameObject& fill =
        Rect(c.scene, "Fill", area.transform(), {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The slider moves only the right edge; the fill spans the area's full height itself.
    fill.GetComponent<engine::RectTransform>()->Stretch();
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.color = {0.36f, 0.82f, 0.30f, 1.0f};
    // Half the fill area's height of 40, so the fill's ends are round like the bar's.
    fillImage.cornerRadius = 20.0f;
    fillImage.raycastTarget = false;
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.fillRect = fill.GetComponent<engine::RectTransform>();
    slider.interactable = false;
    c.ui.progressBar = &slider;
    // The two icons stand 40 units outside the ends of the bar, the crown at the start and the
    // chest at the finish.
    IconImage(c.scene, "Start", bar.transform(), {0.0f, 0.5f}, {-40.0f, 0.0f}, 70.0f, ::Icon::Crown);
    IconImage(c.scene, "Finish", bar.transform(), {1.0f, 0.5f}, {40.0f, 0.0f}, 70.0f, ::Icon::Chest);

    engine::GameObject& coins = Rect(c.scene, "Coins", p, {1.0f, 1.0f}, {-190.0f, -330.0f}, {300.0f, 96.0f});
    Board(c.scene, "Back", coins.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 96.0f}, PanelStyle::Dark);
    IconImage(c.scene, "Coin", coins.transform(), {0.5f, 0.5f}, {-100.0f, 0.0f}, 76.0f, ::Icon::Coin);
    c.ui.gameCoinsText = &Label(c.scene, "CoinsText", coins.transform(), {0.5f, 0.5f}, {35.0f, 0.0f},
                                {190.0f, 80.0f}, "0", 54.0f);
    // Set last because the list needs the rects of the progress bar and the coins, neither of
    // which existed when BossBar ran.
    bossBar.keepBelow = {bar.GetComponent<engine::RectTransform>(),
                         coins.GetComponent<engine::RectTransform>()};
    return panel;
}
