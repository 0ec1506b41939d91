/*
 * Load stores a test's builder function and loads scene 0, which runs BuildScene: canvas, counter
 * and listeners first, then the stored function, which calls the Build functions the test needs.
 * What those screens clone comes from a second scene, filled once in the constructor, so it
 * outlasts reloads, while the refs into the built scene are pointed anew by each build. The game
 * classes keep state in statics, so the fixture resets them both when it starts and when it ends.
 */
#pragma once
// Small scenes for the economy tests: a canvas with the character shop, the key room or a bare coin
// burst spawner, templates for what they clone, a level manager that only lends its star effect and
// haptic wrappers, and the advert manager over a quick simulated network when a test needs videos.
// The scene builder is the scene's own, so a reload builds the same screen again.
#include "ads/ad_manager.h"
#include "audio/vibration_button.h"
#include "economy/coin_item.h"
#include "economy/coin_item_effect.h"
#include "economy/game_controller.h"
#include "economy/lootbox.h"
#include "economy/popup_reward_item.h"
#include "economy/shop_button.h"
#include "economy/shop_manager.h"
#include "enemies/game_event.h"
#include "enemies/game_event_listener.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/render/particle_system.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/level_manager.h"
#include "progress/player_prefs_manager.h"
#include "services/service_test_support.h"
#include "ui/ui_manager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace economytest {

using Brackwater::PlayerPrefsManager;
using Brackwater::ShopButton;
using Brackwater::ShopManager;
using Brackwater::UIManager;
using Lootwick::GameController;

// Captions read "[word id]".
class FakeLocalization : public engine::LocalizationService
{
public:
    // The word id "PLAY" would read "[PLAY]", so a looked-up caption can be told from plain text
    // and no language files are needed.
    std::string GetText(std::string_view wordId) override { return "[" + std::string(wordId) + "]"; }
    std::string language() override { return "en"; }
    bool SetLanguage(std::string_view) override { return false; }
    std::vector<std::string> languages() const override { return {"en"}; }
};

// Each call makes a new object, so tests can compare sprites by pointer as well as by name.
inline engine::SpritePtr MakeSprite(std::string name)
{
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::move(name);
    return sprite;
}

struct ShopOptions
{
    int characters = 9;
    int sprites = -1; // -1: one per character
    int itemPrice = 100;
    int rewardAmount = 50;
};

struct KeyRoomOptions
{
    int keys = 3;
    // One chest per reward; a chest of reward i holds amounts[i] coins, all Money.
    std::vector<int> amounts{10, 20, 30, 40, 50, 60, 70, 80, 90};
};

struct EconomyFixture : servicetest::ServicesFixture
{
    // Kept apart from `scene`, so that clearing or reloading the scene leaves the templates alone,
    // and searches of the scene do not find them.
    engine::Scene templates{engine::Scene::Kind::Templates};

    // Templates.
    engine::Ref<engine::GameObject> coinTemplate;
    engine::Ref<CoinItemEffect> spawnerTemplate; // the shop's and the key room's burst spawner
    engine::Ref<engine::GameObject> particleBgTemplate;
    engine::Ref<engine::GameObject> starTemplate;
    engine::Ref<engine::GameObject> chestTemplate;
    engine::Ref<engine::GameObject> popupRowTemplate;
    engine::Ref<engine::GameObject> rayTemplate;
    engine::Ref<LevelManager> levels; // lives in the templates: it only lends _starEff and haptics
    std::shared_ptr<engine::AnimatorController> chestController;
    std::shared_ptr<engine::AnimatorController> keyController;
    // The events belong to the fixture and not to a scene: the templates and the listeners of
    // every build share these same objects.
    GameEventPtr moneyEvent = std::make_shared<GameEvent>("money");
    GameEventPtr checkPickEvent = std::make_shared<GameEvent>("checkPick");
    engine::SpritePtr lockedSprite = MakeSprite("locked");
    engine::SpritePtr unlockedSprite = MakeSprite("unlocked");
    // Filled by BuildShop; entry i is the picture of character i.
    std::vector<engine::SpritePtr> itemSprites;
    // Filled by BuildKeyRoom. Entry i belongs to reward i of the options, not to the chest at
    // position i, because the room deals the rewards out over the chests.
    std::vector<engine::SpritePtr> rewardIcons;

    // What the builder puts in each scene load.
    std::function<void()> build;
    // A build sets only the refs of the parts it makes; a ref whose Build function is not called
    // stays empty on the first load.
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::RectTransform> counter; // where the coins fly to
    engine::Ref<ShopManager> shop;
    engine::Ref<GameController> room;
    engine::Ref<AdManager> ads;
    engine::Ref<UIManager> ui;
    // Both counts are raised by listeners in the scene and go back to zero with each build, so
    // they cover the current scene only.
    int moneyEvents = 0;
    int checkPicks = 0;

    EconomyFixture()
    {
        engine::Log::SetQuiet(true);
        engine::Services::UseLocalization(std::make_unique<FakeLocalization>());
        // A fixed seed gives every test the same deal of chests. A test that wants another one
        // seeds again between construction and Load.
        engine::Random::InitState(20240611);
        Brackwater::VibrationButton::state = true;
        ShopManager::devShortcuts = false;
        ShopManager::onItemSelected.Clear();
        UIManager::COINS = 0;
        UIManager::onNextLevelButtonPressed.Clear();
        AdManager::instance.Reset();
        BuildTemplates();
        // Only installs the builder. Tests set stored unlocks, coins or the seed between here and
        // Load, so that the screens find them when they are built.
        scene.SetBuilder([this](engine::Scene&, int) { BuildScene(); });
    }
    ~EconomyFixture()
    {
        // The scene belongs to the base class and would outlive this struct's members. Its
        // listeners hold references to the counts here, so its objects have to go first, while
        // everything they refer to still exists.
        scene.Clear();
        // This manager was made the instance by hand and sits in the templates, so clearing the
        // scene does not take it away.
        LevelManager::Instance.Reset();
        ShopManager::Instance.Reset();
        ShopManager::devShortcuts = false;
        ShopManager::onItemSelected.Clear();
        UIManager::onNextLevelButtonPressed.Clear();
        Brackwater::VibrationButton::state = true;
        UIManager::COINS = 0;
    }

    // Seconds of game time in frames of `dt`.
    void Seconds(float seconds, float dt = 1.0f / 60.0f)
    {
        // Steps whole frames until the target is reached, so a span that is no multiple of `dt`
        // ends a little late. At the default step 0.1 s is six frames; the tolerance keeps a sum
        // that falls a hair short from costing a seventh.
        const double until = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() + 1e-9 < until) runtime.Frame(dt);
    }
    void Load(std::function<void()> builder)
    {
        // Has to be stored first, because the load on the next line runs BuildScene, which calls
        // it. When Load returns, the refs to the new screen are set.
        build = std::move(builder);
        scene.LoadSceneNow(0);
    }
    void Reload()
    {
        // Asks for the scene change and gives it a frame to happen, where Load builds at once. The
        // stored builder runs again and the refs then point into the new scene.
        scene.LoadScene(0);
        Frames(1);
    }
    // Searches the played scene only, so the coin template is never counted.
    int CoinCount() const { return static_cast<int>(scene.FindObjectsOfType<CoinItem>().size()); }

    // ------------------------------------------------------------------------------------ builders

    engine::GameObject& Widget(const std::string& name, engine::GameObject& parent,
                               glm::vec2 position = {0, 0})
    {
        engine::GameObject& go = scene.CreateGameObject(name, &parent.transform());
        auto& rect = go.AddComponent<engine::RectTransform>();
        rect.SetAnchoredPosition(position);
        return go;
    }
    // Like Widget, but in the template scene; without a parent it makes the root of a new
    // template.
    engine::GameObject& TemplateWidget(const std::string& name, engine::GameObject* parent = nullptr)
    {
        engine::GameObject& go = templates.CreateGameObject(name, parent ? &parent->transform() : nullptr);
        go.AddComponent<engine::RectTransform>();
        return go;
    }
    static engine::Text& Label(engine::GameObject& go) { return go.AddComponent<engine::Text>(); }

    void BuildTemplates()
    {
        engine::GameObject& coin = TemplateWidget("Coin");
        coin.AddComponent<engine::Image>();
        coin.AddComponent<CoinItem>().mRect = coin.GetComponent<engine::RectTransform>();
        coinTemplate = coin;

        engine::GameObject& spawner = TemplateWidget("CoinBurst");
        auto& effect = spawner.AddComponent<CoinItemEffect>();
        // The coin lies outside the spawner's own hierarchy, so cloned spawners all refer to this
        // one coin as their source.
        effect.mItemTemplate = coin.GetComponent<CoinItem>();
        effect.moneyEvent = moneyEvent;
        spawnerTemplate = effect;

        engine::GameObject& particles = templates.CreateGameObject("ParticleBg");
        particles.tag = "shopPartiBg";
        particleBgTemplate = particles;
        engine::GameObject& star = templates.CreateGameObject("Stars");
        star.AddComponent<engine::ParticleSystem>();
        starTemplate = star;
        levels = templates.CreateGameObject("LevelManager").AddComponent<LevelManager>();
        levels->_starEff = star;
        // Set by hand, and left in place over scene reloads, as the templates are.
        LevelManager::Instance = levels;

        // Bare controllers with just the names the tests ask for: an opened chest is known by the
        // state "Loot Box Open" and a spent key by the flag KeyUsed.
        chestController = std::make_shared<engine::AnimatorController>("Chest");
        chestController->AddState("Idle", nullptr);
        chestController->AddState("Loot Box Open", nullptr);
        keyController = std::make_shared<engine::AnimatorController>("Key");
        keyController->AddState("Idle", nullptr);
        keyController->AddBool("KeyUsed");

        engine::GameObject& chest = TemplateWidget("Chest");
        chest.AddComponent<engine::Animator>().controller = chestController;
        auto& box = chest.AddComponent<Lootwick::Lootbox>();
        // The picture and the text are children of the chest, so each cloned chest shows a reward
        // of its own.
        box.rewardImage = TemplateWidget("RewardImage", &chest).AddComponent<engine::Image>();
        box.rewardText = TemplateWidget("RewardText", &chest).AddComponent<engine::Text>();
        chestTemplate = chest;

        engine::GameObject& row = TemplateWidget("PopupRow");
        auto& item = row.AddComponent<Lootwick::PopupRewardItem>();
        item.rewardIcon = TemplateWidget("Icon", &row).AddComponent<engine::Image>();
        item.rewardAmount = TemplateWidget("Amount", &row).AddComponent<engine::Text>();
        popupRowTemplate = row;
        rayTemplate = TemplateWidget("Rays");
    }

    void BuildScene()
    {
        moneyEvents = checkPicks = 0;
        engine::GameObject& root = scene.CreateGameObject("Canvas");
        root.AddComponent<engine::Canvas>();
        canvas = root;
        counter = Widget("Counter", root, {30, 40}).GetComponent<engine::RectTransform>();
        // Written into the template before the test's builder runs, so that spawners cloned on
        // this screen send their coins to this scene's counter. Without it the template would keep
        // pointing at the counter of the scene before a reload.
        spawnerTemplate->toWhere = counter;
        Listen(moneyEvent, moneyEvents);
        Listen(checkPickEvent, checkPicks);
        // Comes last so that the builder can hang its widgets on `canvas` and rely on the counter
        // and the listeners.
        if (build) build();
    }

    // `count` is captured by reference, so it must outlive the listener. The two counts of the
    // fixture do, because the destructor clears the scene before they go.
    void Listen(const GameEventPtr& event, int& count)
    {
        auto& listener = scene.CreateGameObject("Listener " + event->name).AddComponent<GameEventListener>();
        listener.gameEvent = event;
        listener.response.AddListener([&count](const GameEventArgs*) { ++count; });
    }

    void BuildUi(int storedCoins)
    {
        // The store is written before the manager exists, so that a balance read while it starts
        // up is `storedCoins`.
        engine::Prefs::SetInt("COINS", storedCoins);
        ui = scene.CreateGameObject("UIManager").AddComponent<UIManager>();
        // The link is made only if BuildShop has already run, so a builder that needs both calls
        // BuildShop first.
        if (shop) ui->shopManager = &shop->gameObject();
        ui->shopCoinsText = Label(Widget("ShopCoins", *canvas));
    }

    // The shop with `o.characters` buttons: each button has a container, its label (child 1), the
    // character picture and the selection outline; the showcase holds one model per character.
    void BuildShop(const ShopOptions& o = {})
    {
        engine::GameObject& go = Widget("Shop", *canvas);
        auto& s = go.AddComponent<ShopManager>();
        shop = s;
        s.itemPrice = o.itemPrice;
        s.rewardAmount = o.rewardAmount;
        s.lockedSprite = lockedSprite;
        s.unlockedSprite = unlockedSprite;
        s.checkPickEvent = checkPickEvent;
        s.coinItemEffect = spawnerTemplate;
        s.particleBg = particleBgTemplate;
        s.itemParent = &Widget("ItemParent", go, {0, -300}).transform();
        engine::GameObject& buttons = Widget("Buttons", go);
        s.buttonsParent = &buttons.transform();
        engine::GameObject& showcase = scene.CreateGameObject("Showcase", &go.transform());
        s.rotatingItemParent = &showcase.transform();
        // The builder may run again on a reload. Without this the new sprites would be added
        // behind the old ones, and entry i would no longer be the sprite the new shop shows.
        itemSprites.clear();
        // With 9 characters, -1 makes nine sprites and 5 makes only character0 to character4,
        // which leaves the last four buttons without a picture of their own.
        const int sprites = o.sprites < 0 ? o.characters : o.sprites;
        for (int i = 0; i < sprites; ++i) itemSprites.push_back(MakeSprite("character" + std::to_string(i)));
        s.itemsSprites = itemSprites;
        for (int i = 0; i < o.characters; ++i) {
            engine::GameObject& b = Widget("Character" + std::to_string(i), buttons);
            b.AddComponent<engine::Image>().color = {0.5f, 0.5f, 0.5f, 1.0f};
            b.AddComponent<engine::Button>();
            auto& sb = b.AddComponent<ShopButton>();
            // The order of these four children matters: Container, Label, Item, Contour are
            // children 0 to 3. No field refers to the label, so its place is the only way to find
            // it.
            sb.containerImage = Widget("Container", b).AddComponent<engine::Image>();
            Widget("Label", b).AddComponent<engine::Image>().color = {0.3f, 0.3f, 0.3f, 1.0f};
            sb.itemImage = Widget("Item", b).AddComponent<engine::Image>();
            sb.contour = Widget("Contour", b).AddComponent<engine::Image>();
            sb.contour->color = {1.0f, 1.0f, 1.0f, 0.5f}; // the layout's outline
            // Models are made in step with the buttons, because Button and ModelShown look up
            // character i by child index in both lists.
            scene.CreateGameObject("Model" + std::to_string(i), &showcase.transform());
        }
        engine::GameObject& unlock = Widget("UnlockRandom", go);
        unlock.AddComponent<engine::Image>();
        s.unlockRandomButton = unlock.AddComponent<engine::Button>();
        // Wired to this shop, so that a press of the button takes the same way as a direct call of
        // UnlockItem.
        s.unlockRandomButton->onClick.AddListener<ShopManager>(s, [](ShopManager& m) { m.UnlockItem(); });
        s.unlockRandomMask = Widget("UnlockMask", go);
        s.unlockRandomPriceText = Label(Widget("Price", go));
        s.rewardVideoAmountText = Label(Widget("VideoAmount", go));
        s.openNowText = Label(Widget("OpenNow", go));
        // Joins the end of a rewarded video to the payout. The coin burst test calls the same
        // callback directly and needs no adverts.
        s.rewardVideoWatchedEvent.AddListener<ShopManager>(
            s, [](ShopManager& m) { m.RewardVideoWatchedCallback(); });
    }

    // The key room: per chest a row of decorations whose child 0 is the chest slot.
    void BuildKeyRoom(const KeyRoomOptions& o = {})
    {
        engine::GameObject& go = Widget("KeyRoom", *canvas);
        auto& r = go.AddComponent<GameController>();
        room = r;
        r.keyCount = o.keys;
        r.lootboxTemplate = chestTemplate;
        r.popupRewardItem = popupRowTemplate;
        r.rayEffect = rayTemplate;
        r.coinItemEffect = spawnerTemplate;
        r.checkPickEvent = checkPickEvent;
        rewardIcons.clear();
        // Rewards and slots grow together, so the room has as many chests as amounts: `{.amounts =
        // {100}}` makes a room with a single chest.
        for (size_t i = 0; i < o.amounts.size(); ++i) {
            rewardIcons.push_back(MakeSprite("reward" + std::to_string(i)));
            r.LootboxRewards.push_back(
                {GameController::RewardEnum::Money, rewardIcons.back(), nullptr, o.amounts[i], 0});
            engine::GameObject& row = Widget("Row" + std::to_string(i), go);
            // Made ahead of the decorations, which puts them at children 1 to 3 of the row. The
            // tests rely on it: opening a chest hides 1 and 3 and leaves 2.
            r.lootboxContainers.push_back(&Widget("Slot", row).transform());
            for (int d = 1; d <= 3; ++d) Widget("Decoration" + std::to_string(d), row);
        }
        engine::GameObject* keys[3];
        for (int k = 0; k < 3; ++k) {
            keys[k] = &Widget("Key" + std::to_string(k + 1), go);
            // Keys start faint, so one at full alpha shows that the room has lit it.
            keys[k]->AddComponent<engine::Image>().color.a = 0.4f;
            keys[k]->AddComponent<engine::Animator>().controller = keyController;
        }
        r.keyObject = keys[0];
        r.keyObject_2 = keys[1];
        r.keyObject_3 = keys[2];
        r.keyCountText = Label(Widget("KeyCount", go));
        r.totalMoneyText = Label(Widget("TotalMoney", go));
        r.bestMoney = Label(Widget("BestMoney", go));
        engine::GameObject& prize = Widget("BestPrize", go);
        // The sprite's name tells whether the room has put a character here: it is still
        // "layoutPrize" when the best prize is money.
        prize.AddComponent<engine::Image>().sprite = MakeSprite("layoutPrize");
        r.bestPrizeImg = prize;
        engine::GameObject& popup = Widget("Popup", go);
        // The popup and, further down, its No thanks button begin hidden, so finding them active
        // means that the room has shown them.
        popup.SetActive(false);
        r.popupPanel = &popup.transform();
        r.popupParent = &Widget("Rows", popup).transform();
        r.noThanksBtn = Widget("NoThanks", popup);
        r.noThanksBtn->SetActive(false);
        r.noThanksTxt = Label(Widget("NoThanksText", *r.noThanksBtn));
        // The way a watched video gives new keys: the room's event comes back to its own callback,
        // as the layout would connect it.
        r.moreKeyEvent.AddListener<GameController>(r, [](GameController& c) { c.CallRewardedAdCallBack(); });
    }

    // The advert manager over a quick simulated network whose adverts all end with `result`.
    void BuildAds(engine::AdShowResult result)
    {
        // The network has to be in place before the manager is created. It knows a single
        // placement, "reward_a", which must equal the manager's Android rewarded id for a video to
        // become ready; the other ids below are not offered.
        auto options = Quick();
        options.forcedResult = result;
        options.placements = {"reward_a"};
        options.drawOverlay = false;
        UseNetwork(options);
        auto& m = scene.CreateGameObject("AdManager").AddComponent<AdManager>();
        m.androidGameID = "game";
        m.androidRewardedVideoID = "reward_a";
        m.iosRewardedVideoID = "reward_i";
        m.androidInterstitialID = "inter_a";
        m.iosInterstitialID = "inter_i";
        m.enableBanner = false;
        ads = m;
    }

    // Marks characters unlocked in the store, as earlier visits to the shop would have.
    static void SaveUnlocked(std::initializer_list<int> items)
    {
        // Writes only to the store, so call it before Load if the screens are to find the unlocks
        // as they are set up.
        for (int i : items) PlayerPrefsManager::SetItemUnlockedState(i, 1);
    }
    static void SaveUnlockedRange(int from, int to)
    {
        // `to` is not included: (0, 9) unlocks characters 0 to 8, all of the default shop.
        for (int i = from; i < to; ++i) PlayerPrefsManager::SetItemUnlockedState(i, 1);
    }

    ShopButton& Button(int i) const
    {
        // Looked up afresh on each call, so it follows `shop` to the new scene after a reload. It
        // needs a built shop and an index within its buttons.
        return *shop->buttonsParent->GetChild(i)->gameObject().GetComponent<ShopButton>();
    }
    bool ModelShown(int i) const { return shop->rotatingItemParent->GetChild(i)->gameObject().activeSelf(); }
};

} // namespace economytest
