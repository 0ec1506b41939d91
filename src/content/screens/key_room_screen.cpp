/*
 * Builds the key room under one GameController and connects everything to it: rewards, keys, chest
 * positions, templates and the end-of-round popup. The code here only creates objects and fills
 * the controller's fields; presses on the chests and popup buttons are forwarded to the
 * controller's methods. Objects meant for copying wait under an inactive parent. The index of a
 * chest position links its slot to its tap control, so the creation order inside the loops
 * matters. The caller gets back the panel and the event shared with the controller.
 */
#include "content/screens/key_room_screen.h"

#include "content/effect_library.h"
#include "content/reward_props.h"
#include "economy/coin_item_effect.h"
#include "economy/game_controller.h"
#include "economy/lootbox.h"
#include "economy/popup_reward_item.h"
#include "ui/ui_manager.h"

#include <array>

using namespace ScreenKit;
using Lootwick::GameController;

namespace {

using Reward = GameController::MultiDimensionalRewards;
using Kind = GameController::RewardEnum;

// What the nine chests hold: coin purses, mostly small, a few bigger finds. Every one is money, the
// one kind the end-of-round popup totals.
std::vector<Reward> Rewards()
{
    // Fetched once, and used as the icon of all nine rewards.
    const engine::SpritePtr coin = ArtLibrary::Shared().IconSprite(::Icon::Coin);
    // The array takes its length from kChests, so a longer list does not compile, while a shorter
    // one would leave value-initialised entries with an amount of 0. Change the table and the
    // constant together. The amounts listed add up to 440.
    const std::array<std::pair<Kind, int>, KeyRoomScreen::kChests> table{{{Kind::Money, 20},
                                                                          {Kind::Money, 30},
                                                                          {Kind::Money, 50},
                                                                          {Kind::Money, 40},
                                                                          {Kind::Money, 60},
                                                                          {Kind::Money, 25},
                                                                          {Kind::Money, 80},
                                                                          {Kind::Money, 35},
                                                                          {Kind::Money, 100}}};
    std::vector<Reward> rewards;
    for (auto [kind, amount] : table) {
        Reward r;
        r.rewardType = kind;
        r.icon = coin;
        r.rewardAmount = amount;
        rewards.push_back(r);
    }
    return rewards;
}

} // namespace

// Works from the back to the front: background, room, counters, best prize, chest positions,
// popup. The popup is added to the room last, so it draws over everything else in it.
KeyRoomScreen::Parts KeyRoomScreen::Build(ScreenContext& c)
{
    Parts parts;
    ArtLibrary& art = ArtLibrary::Shared();
    engine::CanvasGroup& panel = Screen(c.scene, "MiniGame", c.canvas);
    parts.panel = &panel;
    engine::Transform& p = panel.transform();

    // No sprite is given, so the tint alone colours the background. It starts with no size and is
    // stretched below, and it accepts touches so that those missing the controls land on it.
    engine::Image& back = Picture(c.scene, "Background", p, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}, nullptr,
                                  {0.23f, 0.15f, 0.30f, 1.0f});
    back.GetComponent<engine::RectTransform>()->Stretch();
    back.raycastTarget = true;

    engine::GameObject& roomObject = c.scene.CreateGameObject("GameController", &p);
    roomObject.AddComponent<engine::RectTransform>().Stretch();
    // Created before the widgets because nearly every block below stores a reference in it or
    // registers it as a listener.
    auto& room = roomObject.AddComponent<GameController>();
    engine::Transform& r = roomObject.transform();
    room.LootboxRewards = Rewards();
    room.keyCount = kKeys;
    // The caller and the room share this one event object, so whatever is raised or listened to on
    // one side reaches the other.
    parts.checkPickEvent = std::make_shared<GameEvent>("roomCheckPickEvent");
    room.checkPickEvent = parts.checkPickEvent;
    room.rayEffect = EffectLibrary::Shared().LightRays();
    // Asking for the video and receiving its keys are two separate steps: the popup's button calls
    // OnClickCallRewardedAd, and this event leads to CallRewardedAdCallBack.
    room.moreKeyEvent.AddListener<GameController>(room,
                                                  [](GameController& g) { g.CallRewardedAdCallBack(); });

    Label(c.scene, "TitleText", r, {0.5f, 1.0f}, {0.0f, -110.0f}, {900.0f, 120.0f}, Word("minigame_title"),
          80.0f, kGold);

    // Coins, top right.
    engine::GameObject& coins = Rect(c.scene, "Coins", r, {1.0f, 1.0f}, {-190.0f, -240.0f}, {300.0f, 96.0f});
    Board(c.scene, "Back", coins.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 96.0f}, PanelStyle::Dark);
    engine::Image& coinIcon =
        IconImage(c.scene, "Coin", coins.transform(), {0.5f, 0.5f}, {-100.0f, 0.0f}, 76.0f, ::Icon::Coin);
    engine::Text& total = Label(c.scene, "CoinsText", coins.transform(), {0.5f, 0.5f}, {35.0f, 0.0f},
                                {190.0f, 80.0f}, "0", 54.0f);
    room.totalMoneyText = &total;
    // The same label is given to the room and to UIManager, so there is a single counter on screen
    // that both can write.
    c.ui.miniGameCoinsText = &total;

    // Keys in hand, top left.
    engine::GameObject& keys = Rect(c.scene, "Keys", r, {0.0f, 1.0f}, {250.0f, -240.0f}, {420.0f, 110.0f});
    Board(c.scene, "Back", keys.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 110.0f}, PanelStyle::Dark);
    // Pointers to the controller's three separate key fields, so that the loop can fill them by
    // index. The length of 3 is fixed here: raising kKeys also needs another field and another
    // entry, or the loop runs past the end.
    std::array<engine::Ref<engine::GameObject>*, 3> keyRefs{&room.keyObject, &room.keyObject_2,
                                                            &room.keyObject_3};
    for (int i = 0; i < kKeys; ++i) {
        engine::GameObject& key = RewardProps::Key(c.scene, &keys.transform(), 90.0f);
        // RewardProps::Key gives every key the same name, so each is renamed with its number,
        // counting from 1.
        key.name = "Key " + std::to_string(i + 1);
        // Places the keys at x = -150, -50 and 50, which leaves the right end of the board to the
        // count at 160.
        key.GetComponent<engine::RectTransform>()->SetAnchoredPosition({-150.0f + i * 100.0f, 0.0f});
        *keyRefs[static_cast<size_t>(i)] = &key;
    }
    // The starting text is written by hand and has to agree with kKeys.
    room.keyCountText = &Label(c.scene, "KeyCountText", keys.transform(), {0.5f, 0.5f}, {160.0f, 0.0f},
                               {90.0f, 80.0f}, "3", 56.0f);

    // Best prize: the character to win, or its worth in coins once every character is unlocked. The
    // room puts the character's portrait over the coins; with none left to win the coins stay.
    engine::GameObject& best = Rect(c.scene, "Best Prize", r, {0.5f, 0.5f}, {0.0f, 525.0f}, {540.0f, 280.0f});
    Board(c.scene, "Board", best.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {540.0f, 280.0f}, PanelStyle::Gold);
    engine::Image& bestImage = Picture(c.scene, "BestPrizeImg", best.transform(), {0.5f, 0.5f}, {0.0f, 25.0f},
                                       {180.0f, 180.0f}, art.IconSprite(::Icon::CoinPile));
    bestImage.preserveAspect = true;
    room.bestPrizeImg = &bestImage.gameObject();
    room.bestMoney = &Label(c.scene, "BestMoney", best.transform(), {0.5f, 0.5f}, {0.0f, -95.0f},
                            {300.0f, 64.0f}, "", 56.0f, kInk);
    // Anchored to the top edge of the prize's rect and raised by 10, so the crown sits across the
    // board's upper border.
    IconImage(c.scene, "Crown", best.transform(), {0.5f, 1.0f}, {0.0f, 10.0f}, 100.0f, ::Icon::Crown);

    // The chest template: the chest with its animator and the reward shown when it opens.
    engine::GameObject& templates = c.scene.CreateGameObject("Room Templates", &r);
    templates.AddComponent<engine::RectTransform>();
    // Being inactive, this parent keeps the chest, the coin burst and the popup row out of sight
    // while they serve as sources for copies.
    templates.SetActive(false);
    engine::GameObject& chest = RewardProps::Chest(c.scene, &templates.transform(), 230.0f);
    auto& lootbox = chest.AddComponent<Lootwick::Lootbox>();
    // This is the base picture that RewardProps::Chest adds to the root; the lid has its own image
    // on a child.
    lootbox.background = chest.GetComponent<engine::Image>();
    lootbox.rewardImage = &IconImage(c.scene, "RewardImage", chest.transform(), {0.5f, 0.5f}, {0.0f, 40.0f},
                                     110.0f, ::Icon::Coin);
    // Only the picture needs hiding, as the text beside it starts empty. Both are added after the
    // lid, so they draw over it.
    lootbox.rewardImage->gameObject().SetActive(false);
    lootbox.rewardText = &Label(c.scene, "RewardText", chest.transform(), {0.5f, 0.5f}, {0.0f, -70.0f},
                                {220.0f, 70.0f}, "", 56.0f);
    room.lootboxTemplate = &chest;

    // Nine chest positions. Each position holds the slot (child 0), the tap control (1), a shadow
    // (2) and a question mark (3); the room hides 1 and 3 when the chest opens, so an opened chest
    // takes no more taps.
    for (int i = 0; i < kChests; ++i) {
        // The remainder picks the column and the whole-number division picks the row. Chest 0
        // stands at (-300, 220), chest 5 at (300, -70) and chest 8 at (300, -360).
        const float x = (i % 3 - 1) * 300.0f;
        const float y = 220.0f - (i / 3) * 290.0f;
        engine::GameObject& place =
            Rect(c.scene, "Chest " + std::to_string(i), r, {0.5f, 0.5f}, {x, y}, {260.0f, 260.0f});
        // Must stay the first child created under the position, since the children are told apart
        // by their order. Its side of 230 matches the size of the chest template.
        engine::GameObject& slot =
            Rect(c.scene, "Slot", place.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {230.0f, 230.0f});
        // Appended in loop order, so entry i of the list belongs to the button that reports i.
        room.lootboxContainers.push_back(&slot.transform());
        engine::GameObject& tap = Rect(c.scene, "LootboxSelected" + std::to_string(i), place.transform(),
                                       {0.5f, 0.5f}, {0.0f, 0.0f}, {250.0f, 250.0f});
        auto& hit = tap.AddComponent<engine::Image>();
        hit.color = glm::vec4(0.0f); // an invisible touch area over the chest
        auto& button = tap.AddComponent<engine::Button>();
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        button.onClick.AddListener<GameController>(room, [i](GameController& g) { g.LootboxSelected(i); });
        Picture(c.scene, "Shadow", place.transform(), {0.5f, 0.5f}, {0.0f, -110.0f}, {200.0f, 30.0f}, nullptr,
                {0.0f, 0.0f, 0.0f, 0.25f})
            .cornerRadius = 15.0f;
        Label(c.scene, "Mark", place.transform(), {0.5f, 0.5f}, {0.0f, 120.0f}, {80.0f, 60.0f}, "?", 52.0f,
              kGold);
    }

    // The coin burst the room clones for each opened chest.
    room.coinItemEffect = &CoinBurstTemplate(c.scene, templates.transform(), coinIcon);

    // The end-of-round popup.
    engine::GameObject& popup = Rect(c.scene, "Popup", r, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Stretched over the whole room, so the shade inside it has the full area to cover.
    popup.GetComponent<engine::RectTransform>()->Stretch();
    room.popupPanel = &popup.transform();
    Shade(c.scene, popup.transform(), {0.0f, 0.0f, 0.0f, 0.6f});
    Board(c.scene, "Board", popup.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 900.0f},
          PanelStyle::Cream);
    engine::GameObject& rows =
        Rect(c.scene, "Rows", popup.transform(), {0.5f, 0.5f}, {0.0f, 250.0f}, {760.0f, 200.0f});
    room.popupParent = &rows.transform();
    // The sample row is kept with the templates and not under Rows, so the popup starts with an
    // empty list. At 700 wide it fits inside the 760 of Rows.
    engine::GameObject& row =
        Rect(c.scene, "Reward Row", templates.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 120.0f});
    auto& rowItem = row.AddComponent<Lootwick::PopupRewardItem>();
    rowItem.rewardIcon =
        &IconImage(c.scene, "Icon", row.transform(), {0.5f, 0.5f}, {-120.0f, 0.0f}, 100.0f, ::Icon::Coin);
    rowItem.rewardAmount = &Label(c.scene, "Amount", row.transform(), {0.5f, 0.5f}, {80.0f, 0.0f},
                                  {300.0f, 100.0f}, "", 72.0f, kInk);
    room.popupRewardItem = &row;

    engine::Button& more = FaceButton(c.scene, "OnClickCallRewardedAd", popup.transform(), {0.5f, 0.5f},
                                      {0.0f, -20.0f}, {620.0f, 180.0f}, ButtonStyle::Purple, "");
    IconImage(c.scene, "Video", more.transform(), {0.5f, 0.5f}, {-210.0f, 6.0f}, 100.0f, ::Icon::Video);
    // The 3 is part of the text and is not taken from kKeys, so it must be kept in step with the
    // number of keys the room hands out.
    Label(c.scene, "Text", more.transform(), {0.5f, 0.5f}, {40.0f, 6.0f}, {300.0f, 100.0f},
          "+3 " + Word("minigame_keys"), 60.0f);
    IconImage(c.scene, "Key", more.transform(), {0.5f, 0.5f}, {230.0f, 6.0f}, 90.0f, ::Icon::Key);
    more.onClick.AddListener<GameController>(room, [](GameController& g) { g.OnClickCallRewardedAd(); });

    engine::Button& noThanks = FaceButton(c.scene, "Close", popup.transform(), {0.5f, 0.5f}, {0.0f, -260.0f},
                                          {440.0f, 120.0f}, ButtonStyle::Grey, "");
    engine::Text& noThanksText =
        Label(c.scene, "Text", noThanks.transform(), {0.5f, 0.5f}, {0.0f, 4.0f}, {400.0f, 90.0f}, "", 54.0f);
    // The room gets the button's object and its caption separately, so it can show the button and
    // change the text independently.
    room.noThanksBtn = &noThanks.gameObject();
    room.noThanksTxt = &noThanksText;
    c.ui.miniGameNoThanksText = &noThanksText;
    noThanks.onClick.AddListener<GameController>(room, [](GameController& g) { g.Close(); });
    // Switched off on its own as well as through the popup, so opening the popup does not bring
    // this button up with it; it needs to be activated separately.
    noThanks.gameObject().SetActive(false);
    popup.SetActive(false);
    return parts;
}
