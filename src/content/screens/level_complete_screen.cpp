/*
 * Builds the panel for a completed level: the coin balance, the title, the reward, a doubling
 * offer with a swinging needle, the plain way on, and the coin burst. References go to three
 * places: UIManager gets the labels and buttons, UIAnimator the rects and caption it works with,
 * and the returned parts the panel and the money event. The reward label and the offer's caption
 * must exist before the multiplier bar is built, because the needle reads both pointers during the
 * build.
 */
#include "content/screens/level_complete_screen.h"

#include "economy/coin_item.h"
#include "economy/coin_item_effect.h"
#include "engine/physics2d/box_collider_2d.h"
#include "ui/animated_lucky.h"
#include "ui/screen_touches.h"
#include "ui/ui_animator.h"
#include "ui/ui_manager.h"

#include <array>

using namespace ScreenKit;
using Brackwater::UIManager;

namespace {

// The label number only goes into the object's name, while the factor is what the player reads:
// label 3 with factor 2 becomes "multi_3" showing "x2".
engine::Text& ZoneLabel(engine::Scene& scene, engine::Transform& parent, int label, float x, int factor)
{
    return Label(scene, "multi_" + std::to_string(label), parent, {0.5f, 0.5f}, {x, 0.0f}, {80.0f, 60.0f},
                 "x" + std::to_string(factor), 40.0f);
}

// The multiplier bar: seven coloured zones with their contact tags and labels, and the needle.
void MultiplierBar(ScreenContext& c, engine::Transform& parent, engine::Text& baseReward)
{
    using LC = LevelCompleteScreen;
    UIManager& ui = c.ui;
    ArtLibrary& art = ArtLibrary::Shared();
    engine::GameObject& bar =
        Rect(c.scene, "Multiplier Bar", parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {LC::kBarWidth, LC::kBarHeight});
    auto& barImage = bar.AddComponent<engine::Image>();
    barImage.sprite = art.NeedleBar();
    barImage.raycastTarget = false;

    // Indexed by label number and not by position on the bar, because the zones' labels need not
    // run from left to right.
    std::array<engine::Text*, 7> labels{};
    // Runs along the bar as the left edge of the next zone, measured from the bar's centre. On a
    // bar 700 wide with a first share of 0.2, the zone is 140 wide, its centre lies at -280 and
    // the next edge at -210. The shares have to add up to 1 for the zones to cover the bar
    // exactly.
    float left = -LC::kBarWidth * 0.5f;
    for (size_t i = 0; i < 7; ++i) {
        const float width = ArtLibrary::kNeedleZoneWidths[i] * LC::kBarWidth;
        const float x = left + width * 0.5f;
        left += width;
        engine::GameObject& zone = Rect(c.scene, std::string("Zone ") + ArtLibrary::kNeedleZoneTags[i],
                                        bar.transform(), {0.5f, 0.5f}, {x, 0.0f}, {width, LC::kBarHeight});
        // The tag identifies the zone to whatever receives the contact; the object's name repeats
        // it for reading only.
        zone.tag = ArtLibrary::kNeedleZoneTags[i];
        auto& zoneImage = zone.AddComponent<engine::Image>();
        zoneImage.sprite = art.NeedleZone(static_cast<int>(i));
        zoneImage.raycastTarget = false;
        // Zones and needle are both triggers, so their overlap is reported without either pushing
        // the other.
        zone.AddComponent<engine::BoxCollider2D>().isTrigger = true;
        const int label = ArtLibrary::kNeedleZoneLabels[i];
        // Labels count from 1 and slots from 0, so label 3 goes to slot 2. Each label from 1 to 7
        // must occur once: a repeated one would overwrite a slot and leave another null, and one
        // outside the range would write past the array.
        labels[static_cast<size_t>(label - 1)] =
            &ZoneLabel(c.scene, zone.transform(), label, 0.0f, ArtLibrary::kNeedleFactors[i]);
    }

    // The needle's holder sits over the bar; the needle itself swings inside it.
    engine::GameObject& holder = Rect(c.scene, "MultiArrow Holder", bar.transform(), {0.5f, 0.5f},
                                      {0.0f, 0.0f}, {LC::kBarWidth, 10.0f});
    ui.multiArrowImg = &holder;
    // Raised by 45, half its height of 90, which brings the lower end to the holder's centre line.
    // The horizontal start comes from the same class of constants as the sweep time below.
    engine::GameObject& needle = Rect(c.scene, "MultiArrow", holder.transform(), {0.5f, 0.5f},
                                      {LC::kNeedleStartX, 45.0f}, {60.0f, 90.0f});
    auto& needleImage = needle.AddComponent<engine::Image>();
    needleImage.sprite = art.Needle();
    needleImage.preserveAspect = true;
    needleImage.raycastTarget = false;
    // The needle stands on the bar with its tip at the bar's middle; only a thin strip down its
    // axis touches the zones, so it is in one zone at a time.
    auto& tip = needle.AddComponent<engine::BoxCollider2D>();
    // Turned off so that the narrow size below applies and not the picture's 60 by 90 rect.
    tip.useRectSize = false;
    tip.size = {6.0f, 90.0f};
    tip.isTrigger = true;
    ui.multiArrow = &needle;

    auto& lucky = needle.AddComponent<Brackwater::AnimatedLucky>();
    lucky.duration = LC::kSweepSeconds;
    lucky.tweenType = engine::Ease::InOutSine;
    // The base amount is handed over as the label that displays it, so the needle works from the
    // reward's text component and no separate number is passed.
    lucky.oriMoney = &baseReward;
    // Slot n holds label n + 1, so each field gets the label object whose name carries the same
    // number.
    lucky.multi_1 = labels[0];
    lucky.multi_2 = labels[1];
    lucky.multi_3 = labels[2];
    lucky.multi_4 = labels[3];
    lucky.multi_5 = labels[4];
    lucky.multi_6 = labels[5];
    lucky.multi_7 = labels[6];
    // The offer the double button shows is the text the needle writes.
    lucky.moneyText = ui.levelCompleteMultiCoin;
}

} // namespace

// Adds children from back to front and fills the manager and the animator on the way. The burst
// comes last because it needs the reward's coin as its start and the balance's coin as its target.
LevelCompleteScreen::Parts LevelCompleteScreen::Build(ScreenContext& c)
{
    Parts parts;
    engine::CanvasGroup& panel = Screen(c.scene, "LevelComplete", c.canvas);
    parts.panel = &panel;
    engine::Transform& p = panel.transform();
    UIManager& ui = c.ui;
    Brackwater::UIAnimator& animator = c.animator;

    engine::Image& shade = Shade(c.scene, p, {0.05f, 0.04f, 0.08f, 0.45f});
    // The component is attached to the shade it controls and still needs the reference to the
    // image set.
    shade.gameObject().AddComponent<ShadeFadeIn>().shade = &shade;

    // The balance the reward flies into, top right.
    engine::GameObject& coins = Rect(c.scene, "Coins", p, {1.0f, 1.0f}, {-190.0f, -100.0f}, {300.0f, 96.0f});
    Board(c.scene, "Back", coins.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 96.0f}, PanelStyle::Dark);
    // Kept in a variable because the burst at the end uses this icon as the place its coins fly
    // to.
    engine::Image& coinIcon =
        IconImage(c.scene, "Coin", coins.transform(), {0.5f, 0.5f}, {-100.0f, 0.0f}, 76.0f, ::Icon::Coin);
    ui.levelCompleteCoinsText = &Label(c.scene, "CoinsText", coins.transform(), {0.5f, 0.5f}, {35.0f, 0.0f},
                                       {190.0f, 80.0f}, "0", 54.0f);

    // Title with three stars.
    engine::GameObject& title = Rect(c.scene, "Title", p, {0.5f, 0.5f}, {0.0f, 600.0f}, {960.0f, 300.0f});
    // The caption and the stars all hang under this one rect, so the animator can handle the title
    // as a single piece.
    animator.levelCompleteTextContainer = title.GetComponent<engine::RectTransform>();
    ui.levelCompleteText = &Label(c.scene, "CompleteText", title.transform(), {0.5f, 0.5f}, {0.0f, -60.0f},
                                  {940.0f, 140.0f}, "", 100.0f, kGold);
    // The middle star is larger and higher: the outer two are 140 in size at x = -170 and 170, y =
    // 70, and the middle one is 170 in size at x = 0, y = 90.
    for (int i = 0; i < 3; ++i)
        IconImage(c.scene, "Star", title.transform(), {0.5f, 0.5f},
                  {(i - 1) * 170.0f, i == 1 ? 90.0f : 70.0f}, i == 1 ? 170.0f : 140.0f, ::Icon::Star);

    // The reward box.
    engine::GameObject& reward = Rect(c.scene, "Reward", p, {0.5f, 0.5f}, {0.0f, 300.0f}, {600.0f, 200.0f});
    animator.getMoneyContainer = reward.GetComponent<engine::RectTransform>();
    Board(c.scene, "Board", reward.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 200.0f},
          PanelStyle::Gold);
    engine::Image& rewardCoin =
        IconImage(c.scene, "Coin", reward.transform(), {0.5f, 0.5f}, {-170.0f, 0.0f}, 130.0f, ::Icon::Coin);
    // Also serves as the base reward for the multiplier bar, which is given this label further
    // down.
    ui.levelCompleteGiftCoins = &Label(c.scene, "GiftCoins", reward.transform(), {0.5f, 0.5f}, {60.0f, 0.0f},
                                       {340.0f, 130.0f}, "+0", 96.0f, kInk);

    // The double-reward offer; its caption is the needle's text.
    engine::Button& doubleButton = FaceButton(c.scene, "OnClickNextLevelDouble", p, {0.5f, 0.5f},
                                              {0.0f, -200.0f}, {640.0f, 180.0f}, ButtonStyle::Purple, "");
    animator.doubleButton = doubleButton.GetComponent<engine::RectTransform>();
    IconImage(c.scene, "Video", doubleButton.transform(), {0.5f, 0.5f}, {-220.0f, 6.0f}, 100.0f,
              ::Icon::Video);
    IconImage(c.scene, "Coin", doubleButton.transform(), {0.5f, 0.5f}, {210.0f, 6.0f}, 90.0f, ::Icon::Coin);
    // Has to be assigned before MultiplierBar runs, which takes this pointer as the needle's
    // output text.
    ui.levelCompleteMultiCoin = &Label(c.scene, "MultiCoinText", doubleButton.transform(), {0.5f, 0.5f},
                                       {-5.0f, 6.0f}, {320.0f, 110.0f}, "+0", 76.0f);
    OnClick<UIManager>(doubleButton, ui, [](UIManager& u) { u.OnClickNextLevelDouble(); });

    engine::GameObject& lucky = Rect(c.scene, "Lucky", p, {0.5f, 0.5f}, {0.0f, 20.0f}, {kBarWidth, 160.0f});
    animator.luckyContainer = lucky.GetComponent<engine::RectTransform>();
    // Dereferences the reward label, so the reward box above must already have been built.
    MultiplierBar(c, lucky.transform(), *ui.levelCompleteGiftCoins);

    // The plain way on, clickable once its caption has faded in.
    engine::Button& next = FaceButton(c.scene, "NextLevelButtonCallback", p, {0.5f, 0.5f}, {0.0f, -420.0f},
                                      {460.0f, 120.0f}, ButtonStyle::Grey, "");
    // UIManager gets the button's object and caption, the animator its rect and the same caption,
    // so both can act on one button.
    ui.levelNoThanksBtn = &next.gameObject();
    animator.nextButton = next.GetComponent<engine::RectTransform>();
    ui.levelNoThanksText =
        &Label(c.scene, "Text", next.transform(), {0.5f, 0.5f}, {0.0f, 4.0f}, {420.0f, 90.0f}, "", 54.0f);
    animator.nextTxt = ui.levelNoThanksText;
    // The face fades in with its caption: no empty pill while the caption is still invisible.
    auto& face = next.gameObject().AddComponent<AlphaFollower>();
    face.source = ui.levelNoThanksText;
    face.target = next.GetComponent<engine::Image>();
    OnClick<UIManager>(next, ui, [](UIManager& u) { u.NextLevelButtonCallback(); });

    // The coin burst: coins spring from the reward box into the counter.
    engine::GameObject& templates = c.scene.CreateGameObject("Coin Templates", &p);
    templates.AddComponent<engine::RectTransform>();
    // The inactive parent keeps the sample coin out of sight; the spawner is a separate, active
    // object.
    templates.SetActive(false);
    CoinItem& coinItem = CoinTemplate(c.scene, templates.transform());

    engine::GameObject& spawner =
        Rect(c.scene, "CoinItemEffect", p, {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
    auto& burst = spawner.AddComponent<CoinItemEffect>();
    burst.mItemTemplate = &coinItem;
    burst.fromWhere = rewardCoin.GetComponent<engine::RectTransform>();
    burst.toWhere = coinIcon.GetComponent<engine::RectTransform>();
    // One event shared by the burst and the caller, who receives it in the parts and can connect
    // it to the rest of the game.
    parts.moneyEvent = std::make_shared<GameEvent>("moneyEvent");
    burst.moneyEvent = parts.moneyEvent;
    // Both fields refer to the same spawner object, so a replacement has to be assigned to both.
    ui.coinItemEffect = &spawner;
    ui.coinItemEffectObj = &spawner;
    return parts;
}
