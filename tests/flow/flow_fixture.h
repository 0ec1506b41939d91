/*
 * Runs the level flow against recording fakes, so a test can steer adverts, input and saved values
 * and read back what the game asked for. The constructor installs preferences and services first,
 * then starts the runtime, builds the templates and loads the scene, because the later steps use
 * what the earlier ones set up. Templates live in a scene of their own and outlast reloads, while
 * the builder makes the managers, camera and interface anew on each load and points the fixture's
 * references at them. Calls into the game go through the driver, which runs them inside a frame.
 */
#pragma once
// A small game scene for the flow and screen tests: the level manager with a few layout templates
// (each with "Soldiers Parent", an enemy group and a castle), the interface manager with all its
// panels and widgets, the level-complete animator, the advert manager, and stand-ins for the
// platform services, the coin burst and the shop. The builder is the scene's own, so a reload
// rebuilds it, as the game does.
#include "ads/ad_manager.h"
#include "audio/vibration_button.h"
#include "enemies/castle.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/prefs/memory_pref_backend.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/runtime_fixture.h"
#include "engine/services/services.h"
#include "engine/test_support.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "flow/camera_handoff.h"
#include "flow/game_config.h"
#include "flow/level.h"
#include "flow/level_manager.h"
#include "flow/power_up_receiver.h"
#include "terrain/mesh_grid.h"
#include "terrain/mesh_grid_prefab.h"
#include "terrain/terrain_generator.h"
#include "ui/coin_burst.h"
#include "ui/shop_view.h"
#include "ui/ui_animator.h"
#include "ui/ui_manager.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace flowtest {

// The ad network as a test drives it: placements are ready when the test says, shown adverts wait
// until the test finishes them.
class FakeAds : public engine::AdService
{
public:
    // Show() does not take a placement out of this set, so it stays ready until the test removes
    // it.
    std::set<std::string> ready;
    // The history of Show() calls in order; finishing an advert does not shorten it.
    std::vector<std::string> shown;
    // Empty while no advert is up. There is one slot, so a second Show() before Finish() replaces
    // the first placement and its result is not reported.
    std::string showing;

    engine::Subscription AddListener(engine::AdListener& listener) override
    {
        // The handler keeps a reference to the listener, so the listener must live as long as its
        // subscription.
        return finished_.Subscribe(
            [&listener](const std::string& p, engine::AdShowResult r) { listener.OnAdsDidFinish(p, r); });
    }
    // Ready at once; the arguments are ignored and no callback is made.
    void Initialize(const std::string&, bool) override { initialized_ = true; }
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(const std::string& placementId) const override { return ready.contains(placementId); }
    void Show(const std::string& placementId) override
    {
        // Readiness is not checked and no listener is called here, so a test sees a show request
        // even for a placement it had not made ready.
        shown.push_back(placementId);
        showing = placementId;
    }
    bool IsShowing() const override { return !showing.empty(); }
    void SetBannerPosition(engine::AdBannerPosition) override {}
    void ShowBanner() override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner() override {}
    bool IsBannerShown() const override { return false; }

    // Ends the advert up now with `result`, as the network reports it at the start of a frame.
    void Finish(engine::AdShowResult result)
    {
        // The slot is emptied before the listeners run, so IsShowing() is false inside them and a
        // Show() made from a listener is kept. With no advert up they would receive an empty
        // placement.
        std::string placement = std::exchange(showing, {});
        finished_.Invoke(placement, result);
    }

private:
    bool initialized_ = false;
    engine::Event<const std::string&, engine::AdShowResult> finished_;
};

// Captions read "[word id]".
class FakeLocalization : public engine::LocalizationService
{
public:
    // Word id "12" reads "[12]", so a test can tell which id a caption asked for without a table
    // of words.
    std::string GetText(std::string_view wordId) override { return "[" + std::string(wordId) + "]"; }
    std::string language() override { return "en"; }
    bool SetLanguage(std::string_view) override { return false; }
    std::vector<std::string> languages() const override { return {"en"}; }
};

// Records each address with the screen that was up when it was opened.
class FakeBrowser : public engine::BrowserService
{
public:
    // Gets one entry per OpenURL call, in step with the address stored on the line before it.
    std::vector<Brackwater::UIManager::GameState> statesAtOpen;
    bool OpenURL(const std::string& address) override
    {
        opened_.push_back(address);
        statesAtOpen.push_back(Brackwater::UIManager::gameState);
        return true;
    }
};

// Holds the dependency check until the test completes it.
class FakeAppServices : public engine::AppServices
{
public:
    // Nothing in this class calls these, and Poll() does nothing, so the check stays open until
    // the test invokes one.
    std::vector<Completion> pending;
    void CheckAndFixDependenciesAsync(Completion onComplete) override
    {
        pending.push_back(std::move(onComplete));
    }
    engine::AppHandle DefaultInstance() const override { return nullptr; }
    void Poll() override {}
    void Shutdown() override {}
};

// Notes the size of each burst in place of spawning coins.
struct FakeCoinBurst : engine::ComponentOf<FakeCoinBurst>, CoinBurst
{
    int count = 10;
    std::vector<int> bursts;
    void SetCoinCount(int c) override { count = c; }
    // Stores the count in force at this moment: SetCoinCount(5) followed by CreateItem() records
    // 5, while CreateItem() alone records the initial 10.
    void CreateItem() override { bursts.push_back(count); }
};

// Keeps the argument of each unlock call, in order, so both the number of calls and their values
// can be checked.
struct FakeShop : engine::ComponentOf<FakeShop>, ShopView
{
    std::vector<int> calls;
    void UnLockBtnEnabler(int unLockCnt) override { calls.push_back(unLockCnt); }
};

// Answers the stair question with whatever the test put in `lastStair` and counts the two state
// changes, without moving the camera.
struct FakeCamera : engine::ComponentOf<FakeCamera>, CameraHandoff
{
    bool lastStair = false;
    int stairCalls = 0;
    int bossCalls = 0;
    bool IsLastStair() const override { return lastStair; }
    void SetStairState() override { ++stairCalls; }
    void SetBossState() override { ++bossCalls; }
};

// A crowd member reduced to what a power-up touches: the events are counted, and the health is the
// last value set.
struct FakeSoldier : engine::ComponentOf<FakeSoldier>, PowerUpReceiver
{
    int health = 1;
    int powerUpEvents = 0;
    void RaisePowerUpEvent() override { ++powerUpEvents; }
    void SetHealth(int h) override { health = h; }
};

using enginetest::Driver;

// The layout, soldier and enemy settings are used once, when the templates are built, and the
// stored values once, when the preferences are filled. `withUi`, `withAds` and `afterLast` are
// read again at each scene load, so changing them in the fixture's copy affects the next one.
struct FlowOptions
{
    int layouts = 3;
    int storedLevel = 0;
    int storedCoins = 0;
    int soldiersPerLayout = 3;
    bool enemy = false; // one enemy in each layout's group
    bool withUi = true;
    bool withAds = true;
    // The level manager is given layouts for the levels past the last one: a template named
    // "Generated", recorded in `askedAfterLast`, or none while `generatorGivesNone` is set.
    bool afterLast = false;
};

// The flow's scene in the program's own runtime, with fake services.
struct FlowFixture : enginetest::RuntimeFixture
{
    // Separate from `scene`, so clearing or reloading that one leaves the templates and the
    // references to them intact.
    engine::Scene templates{engine::Scene::Kind::Templates};
    FlowOptions options;
    // This pointer and the two below do not own anything: Services holds the fakes, and they are
    // gone after its Reset().
    FakeAds* ads = nullptr;
    FakeBrowser* browser = nullptr;
    FakeAppServices* appServices = nullptr;
    // Owned by the current PrefStore, so it has to be renewed whenever the store is replaced, as
    // RestartPrefs() does.
    engine::MemoryPrefBackend* savedPrefs = nullptr;

    std::vector<engine::Ref<Level>> layoutTemplates;
    engine::Ref<Level> generatedTemplate;
    // Level numbers in the order they were asked for. The list belongs to the fixture, so it keeps
    // growing across reloads.
    std::vector<int> askedAfterLast;
    bool generatorGivesNone = false;
    engine::Ref<engine::GameObject> soldierTemplate;
    engine::Ref<MeshGrid> meshGridTemplate;
    engine::Ref<engine::GameObject> cloudTemplate;

    // Of the current scene load.
    engine::Ref<LevelManager> levels;
    engine::Ref<Brackwater::UIManager> ui;
    engine::Ref<Brackwater::UIAnimator> animator;
    engine::Ref<AdManager> adManager;
    engine::Ref<FakeCamera> camera;
    engine::Ref<Driver> driver;

    // What the next frame's input does (a device's events, applied at the frame's start).
    enginetest::QueuedInput* pointer = nullptr;

    // Static because it runs for the base class's constructor, before the members of this fixture
    // exist.
    static engine::RuntimeSettings Settings()
    {
        engine::RuntimeSettings settings;
        settings.input = std::make_unique<enginetest::QueuedInput>();
        return settings;
    }

    explicit FlowFixture(FlowOptions o = {}) : RuntimeFixture(Settings()), options(o)
    {
        auto backend = std::make_unique<engine::MemoryPrefBackend>();
        // The raw pointer is taken before ownership moves into the store; afterwards `backend` is
        // null. The services below follow the same pattern.
        savedPrefs = backend.get();
        engine::Prefs::Use(std::make_unique<engine::PrefStore>(std::move(backend)));
        // Written before the scene loads, so the game finds them as if an earlier run had saved
        // them.
        engine::Prefs::SetInt("LEVEL", options.storedLevel);
        engine::Prefs::SetInt("COINS", options.storedCoins);
        engine::Log::SetQuiet(true);

        // Clears what an earlier test left. It has to come before the Use calls, or it would
        // remove the new fakes too.
        engine::Services::Reset();
        GameConfig::Use(GameConfig{});
        auto fakeAds = std::make_unique<FakeAds>();
        ads = fakeAds.get();
        engine::Services::UseAds(std::move(fakeAds));
        auto fakeBrowser = std::make_unique<FakeBrowser>();
        browser = fakeBrowser.get();
        engine::Services::UseBrowser(std::move(fakeBrowser));
        auto fakeApp = std::make_unique<FakeAppServices>();
        appServices = fakeApp.get();
        engine::Services::UseApp(std::move(fakeApp));
        engine::Services::UseLocalization(std::make_unique<FakeLocalization>());

        // Statics carry over between tests in one process, so they are set here as well as in the
        // destructor, whatever ran before.
        Brackwater::VibrationButton::state = true;
        Brackwater::UIManager::gameState = Brackwater::UIManager::GameState::MENU;
        Brackwater::UIManager::COINS = 0;

        Start();
        // The cast holds because Settings() installed a QueuedInput.
        pointer = static_cast<enginetest::QueuedInput*>(runtime.inputBackend());
        // Must come before the load: BuildScene() hands these templates to the managers.
        BuildTemplates();
        // The builder ignores the scene index, so a load of another number gives the same scene.
        // It captures this, so the fixture must not move.
        scene.SetBuilder([this](engine::Scene&, int) { BuildScene(); });
        scene.LoadSceneNow(0);
    }
    ~FlowFixture()
    {
        // The scene goes first, so its components are torn down while the fake services and the
        // preferences are still there.
        scene.Clear();
        engine::Services::Reset();
        engine::Prefs::Use(nullptr);
        // The statics outlive scenes; the next test starts from a fresh game.
        Brackwater::VibrationButton::state = true;
        Brackwater::UIManager::gameState = Brackwater::UIManager::GameState::MENU;
        Brackwater::UIManager::COINS = 0;
    }

    engine::HapticService& haptics() { return engine::Services::haptics(); }

    // Runs `call` inside the next frame, then finishes that frame.
    void InFrame(std::function<void()> call)
    {
        // The driver belongs to the current scene load, so the call must be queued after the load
        // and run before the next.
        driver->pending.push_back(std::move(call));
        Frames(1);
    }
    // Frames of 1/60 s until `seconds` of game time have passed.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    engine::GameObject* Find(const std::string& name) const { return scene.Find(name); }
    engine::Transform* SoldiersParent() const
    {
        engine::GameObject* go = scene.Find("Soldiers Parent");
        // Null when no object of that name is in the scene.
        return go ? &go->transform() : nullptr;
    }
    bool Visible(const engine::Ref<engine::CanvasGroup>& panel) const
    {
        // True only at full alpha, so a panel half way through a fade is not visible here, though
        // VisiblePanels() lists it: at alpha 0.4 the two disagree. An unset reference counts as
        // hidden.
        return panel && panel->alpha == 1.0f;
    }
    std::vector<std::string> VisiblePanels() const
    {
        std::vector<std::string> names;
        for (const auto& panel : ui->canvases)
            if (panel && panel->alpha > 0.0f) names.push_back(panel->gameObject().name);
        return names;
    }
    // Follows the interface's own reference to the object, so it needs a scene built with
    // `withUi`; the same goes for shop().
    FakeCoinBurst& coinBurst() const { return *ui->coinItemEffect->GetComponent<FakeCoinBurst>(); }
    FakeShop& shop() const { return *ui->shopManager->GetComponent<FakeShop>(); }

    // An app restart: the saved values are all that is left.
    void RestartPrefs()
    {
        // The flush writes unsaved changes to the old backend first. Its contents are then read
        // before Use() replaces the store that owns it; the other way round `savedPrefs` would
        // point to a destroyed object.
        engine::Prefs::Flush();
        auto backend = std::make_unique<engine::MemoryPrefBackend>(savedPrefs->Saved());
        savedPrefs = backend.get();
        engine::Prefs::Use(std::make_unique<engine::PrefStore>(std::move(backend)));
    }

private:
    void BuildTemplates()
    {
        engine::GameObject& soldier = templates.CreateGameObject("Soldier");
        soldier.AddComponent<FakeSoldier>();
        soldierTemplate = &soldier;

        meshGridTemplate = &MeshGridPrefab::Build(templates, {});
        cloudTemplate = &templates.CreateGameObject("Cloud");

        // One terrain description is shared by the layouts and the generated template, so a change
        // to it reaches them all.
        auto data = std::make_shared<TerrainGeneratorData>();
        data->terrainSettings = TerrainSettings{1, 1, 21, 0.5f};
        data->meshGridsDatas.resize(1);
        for (int i = 0; i < options.layouts; ++i) {
            engine::GameObject& root = templates.CreateGameObject("Layout " + std::to_string(i));
            Level& level = root.AddComponent<Level>();
            level.levelData = data;
            // The index doubles as a mark: a test can read it to see which layout a level came
            // from. The generated template carries 99.
            level.enemyCharacter = i;
            engine::GameObject& crowd = templates.CreateGameObject("Soldiers Parent", &root.transform());
            for (int s = 0; s < options.soldiersPerLayout; ++s) {
                engine::GameObject& member = templates.CreateGameObject("Soldier", &crowd.transform());
                member.AddComponent<FakeSoldier>();
                // The soldiers stand in a row along z, one unit apart: three of them at -9, -8 and
                // -7.
                member.transform().SetLocalPosition({0.0f, 0.0f, -9.0f + static_cast<float>(s)});
            }
            engine::GameObject& group = templates.CreateGameObject("Enemies", &root.transform());
            if (options.enemy) templates.CreateGameObject("Enemy", &group.transform());
            // The group is registered even when it has no enemy, so the level has a trigger parent
            // in both cases.
            level.enemyParentsThatTriggerLevelComplete.push_back(&group.transform());
            engine::GameObject& castle = templates.CreateGameObject("Castle", &root.transform());
            castle.AddComponent<Castle>().door =
                &templates.CreateGameObject("Door", &castle.transform()).transform();
            castle.transform().SetLocalPosition({0.0f, 0.0f, 91.0f});
            layoutTemplates.push_back(&level);
        }
        // Barer than the layouts: its soldiers' parent is empty, and it has neither a castle nor
        // an enemy group.
        engine::GameObject& generated = templates.CreateGameObject("Generated");
        Level& level = generated.AddComponent<Level>();
        level.levelData = data;
        level.enemyCharacter = 99;
        templates.CreateGameObject("Soldiers Parent", &generated.transform());
        generatedTemplate = &level;
    }

    template <class T> engine::Ref<T> Widget(const std::string& name, engine::Transform* parent)
    {
        engine::GameObject& go = scene.CreateGameObject(name, parent);
        auto& rect = go.AddComponent<engine::RectTransform>();
        // Asking for the RectTransform itself returns the one just added; the other branch would
        // add a second.
        if constexpr (std::is_same_v<T, engine::RectTransform>)
            return &rect;
        else
            return &go.AddComponent<T>();
    }
    engine::Ref<engine::GameObject> Object(const std::string& name, engine::Transform* parent)
    {
        return &scene.CreateGameObject(name, parent);
    }

    // Runs for the first load and again for each reload. The references it sets replace those of
    // the previous scene, so a test should read them anew from the fixture after a reload.
    void BuildScene()
    {
        driver = &scene.CreateGameObject("Driver").AddComponent<Driver>();

        engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
        cameraObject.AddComponent<engine::Camera>();
        camera = &cameraObject.AddComponent<FakeCamera>();
        cameraObject.transform().SetPosition({0.0f, 20.0f, -20.0f});

        engine::GameObject& terrainObject = scene.CreateGameObject("Terrain");
        TerrainGenerator& terrain = terrainObject.AddComponent<TerrainGenerator>();
        terrain.meshGridTemplate = meshGridTemplate;

        engine::GameObject& levelObject = scene.CreateGameObject("Level Manager");
        LevelManager& lm = levelObject.AddComponent<LevelManager>();
        lm.terrainGenerator = &terrain;
        lm.levelLayouts = layoutTemplates;
        if (options.afterLast)
            lm.layoutAfterLast = [this](int number) {
                // Noted before the choice below, so a request that is answered with no layout is
                // recorded too.
                askedAfterLast.push_back(number);
                return generatorGivesNone ? engine::Ref<Level>() : generatedTemplate;
            };
        lm._camera = cameraObject.GetComponent<engine::Camera>();
        lm._soldier = soldierTemplate;
        lm._cloudEff = cloudTemplate;
        // Binding the reference to a member of the temporary keeps the whole GameConfig alive to
        // the end of this function, so copying from it on the next line is valid.
        const auto& bonus = GameConfig{}.bonusScore;
        lm.bonusScore.assign(bonus.begin(), bonus.end());
        levels = &lm;

        if (options.withAds) {
            engine::GameObject& adObject = scene.CreateGameObject("Ads");
            AdManager& am = adObject.AddComponent<AdManager>();
            am.ApplyConfig(engine::AdConfig{});
            // Set after ApplyConfig(), so this value has the last word over the configuration.
            am.enableBanner = false;
            adManager = &am;
        }
        // Built last, when the level manager and, if wanted, the advert manager already exist.
        // Without it `ui` and `animator` stay unset.
        if (options.withUi) BuildUi();
    }

    void BuildUi()
    {
        using namespace engine;
        using Brackwater::UIManager;
        GameObject& root = scene.CreateGameObject("Interface");
        UIManager& m = root.AddComponent<UIManager>();
        ui = &m;
        Transform* r = &root.transform();
        // The object gets the panel's field name, which is what VisiblePanels() returns.
        auto panel = [&](const char* name) { return Widget<CanvasGroup>(name, r); };
        m.MENU = panel("MENU");
        m.GAME = panel("GAME");
        m.LEVELCOMPLETE = panel("LEVELCOMPLETE");
        m.GAMEOVER = panel("GAMEOVER");
        m.SETTINGS = panel("SETTINGS");
        m.MINIGAME = panel("MINIGAME");
        m.REVIEW = panel("REVIEW");

        Transform* menu = &m.MENU->transform();
        Transform* game = &m.GAME->transform();
        Transform* complete = &m.LEVELCOMPLETE->transform();
        Transform* over = &m.GAMEOVER->transform();
        m.menuCoinsText = Widget<Text>("menuCoinsText", menu);
        m.menuPlayText = Widget<Text>("menuPlayText", menu);
        m.menuShopText = Widget<Text>("menuShopText", menu);
        m.menuAddText = Widget<Text>("menuAddText", menu);
        m.menuPowerUpText = Widget<Text>("menuPowerUpText", menu);
        m.menuAddFreeText = Widget<Text>("menuAddFreeText", menu);
        m.menuPowerUpFreeText = Widget<Text>("menuPowerUpFreeText", menu);
        m.settingText = Widget<Text>("settingText", &m.SETTINGS->transform());
        m.settingPrivacyText = Widget<Text>("settingPrivacyText", &m.SETTINGS->transform());
        m.progressBar = Widget<Slider>("progressBar", game);
        m.gameCoinsText = Widget<Text>("gameCoinsText", game);
        m.levelText = Widget<Text>("levelText", game);
        m.shopCoinsText = Widget<Text>("shopCoinsText", r);
        m.miniGameCoinsText = Widget<Text>("miniGameCoinsText", &m.MINIGAME->transform());
        m.miniGameNoThanksText = Widget<Text>("miniGameNoThanksText", &m.MINIGAME->transform());
        m.levelCompleteCoinsText = Widget<Text>("levelCompleteCoinsText", complete);
        m.levelCompleteGiftCoins = Widget<Text>("levelCompleteGiftCoins", complete);
        m.levelCompleteText = Widget<Text>("levelCompleteText", complete);
        m.levelFailText = Widget<Text>("levelFailText", over);
        // The interface refers to this button as an object, not as a component, so Object() makes
        // it and the components are added by hand. Its caption hangs below it and is hidden
        // together with it.
        m.levelNoThanksBtn = Object("levelNoThanksBtn", complete);
        m.levelNoThanksBtn->AddComponent<RectTransform>();
        m.levelNoThanksBtn->AddComponent<Button>();
        m.levelNoThanksText = Widget<Text>("levelNoThanksText", &m.levelNoThanksBtn->transform());
        m.levelSkipText = Widget<Text>("levelSkipText", over);
        m.levelRetryText = Widget<Text>("levelRetryText", over);
        m.multiArrowImg = Object("multiArrowImg", complete);
        m.multiArrow = Object("multiArrow", &m.multiArrowImg->transform());
        m.levelCompleteMultiCoin = Widget<Text>("levelCompleteMultiCoin", &m.multiArrowImg->transform());
        m.levelCompleteMultiCoin->text = "+0";
        m.coinItemEffect = Object("coinItemEffect", complete);
        m.coinItemEffect->AddComponent<FakeCoinBurst>();
        // Has no parent, so it stands outside the interface's hierarchy and is reached through
        // this reference.
        m.shopManager = Object("Shop", nullptr);
        m.shopManager->AddComponent<FakeShop>();
        m.reviewPanel = Object("reviewPanel", &m.REVIEW->transform());
        // Pointers to the five separate fields let the loop fill them: i = 0 sets rateStar_1 and i
        // = 4 sets rateStar_5.
        engine::Ref<GameObject>* stars[] = {&m.rateStar_1, &m.rateStar_2, &m.rateStar_3, &m.rateStar_4,
                                            &m.rateStar_5};
        for (int i = 0; i < 5; ++i)
            *stars[i] = Object("rateStar_" + std::to_string(i + 1), &m.reviewPanel->transform());
        m.reviewTitleText = Widget<Text>("reviewTitleText", &m.REVIEW->transform());
        m.reviewButtonText = Widget<Text>("reviewButtonText", &m.REVIEW->transform());

        // Placed under the level-complete panel, with its own containers below it.
        GameObject& animObject = scene.CreateGameObject("Level Complete Animator", complete);
        Brackwater::UIAnimator& a = animObject.AddComponent<Brackwater::UIAnimator>();
        animator = &a;
        Transform* at = &animObject.transform();
        a.levelCompleteTextContainer = Widget<RectTransform>("levelCompleteTextContainer", at);
        a.getMoneyContainer = Widget<RectTransform>("getMoneyContainer", at);
        a.luckyContainer = Widget<RectTransform>("luckyContainer", at);
        a.doubleButton = Widget<RectTransform>("doubleButton", at);
        a.nextButton = Widget<RectTransform>("nextButton", at);
        // `nextButton` is typed as a RectTransform, so the clickable part has to be added to its
        // object separately.
        a.nextButton->gameObject().AddComponent<Button>();
        a.nextTxt = Widget<Text>("nextTxt", at);

        // Comes last because it takes the finished animator, whose containers and buttons are set
        // above.
        m.BindRewardEvents(&a);
    }
};

} // namespace flowtest
