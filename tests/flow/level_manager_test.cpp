/*
 * Drives a LevelManager through spawning, boosts, the finish, camera hand-offs, haptics, app
 * services and ads, and checks the results. A test usually builds a FlowFixture from FlowOptions,
 * runs one frame so that the layout is spawned, then raises a UIManager event or calls the manager
 * directly. It reads back the transform tree, the stored preferences or the calls recorded by the
 * fixture. Conditions that affect the spawn, such as the stored level or stale counters, must be
 * in place before that first frame.
 */
#include "camera/camera_controller.h"
#include "flow/flow_fixture.h"
#include "progress/player_prefs_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Brackwater::PlayerPrefsManager;
using flowtest::FlowFixture;
using flowtest::FlowOptions;

namespace {

// Gives an empty string unless the manager has exactly one child, so a layout left over from the
// previous level fails a name comparison just as a wrong layout does.
std::string SpawnedLayoutName(const FlowFixture& f)
{
    const engine::Transform& manager = f.levels->transform();
    return manager.childCount() == 1 ? manager.GetChild(0)->gameObject().name : "";
}

} // namespace

TEST(LevelManagerSpawn, TheStoredIndexWrapsAroundTheLayouts)
{
    struct Case
    {
        int layouts, stored;
        const char* expected;
    };
    // The layout index is the stored level modulo the number of layouts: 12 % 12 is 0, 11 % 12
    // stays 11, and 7 % 3 is 1.
    for (auto c :
         {Case{12, 12, "Layout 0(Clone)"}, Case{12, 11, "Layout 11(Clone)"}, Case{3, 7, "Layout 1(Clone)"}}) {
        FlowFixture f(FlowOptions{.layouts = c.layouts, .storedLevel = c.stored, .withUi = false});
        f.Frames(1);
        EXPECT_EQ(SpawnedLayoutName(f), c.expected) << c.stored << " of " << c.layouts;
        EXPECT_EQ(f.levels->level, c.stored) << "the level number keeps counting";
        EXPECT_EQ(f.levels->enemyCharacter, c.stored % c.layouts);
    }
}

// With afterLast set, a stored index past the last layout goes to the generator instead of
// wrapping. Index 11 of 12 is still the last layout, so nothing is asked. Index 12 asks for level
// 13, because the player counts from one. When the generator gives none, the request is still
// recorded and the wrapped layout, 12 % 12 = 0, is used.
TEST(LevelManagerSpawn, PastTheLastLayoutTheLayoutsForLaterLevelsArePlayed)
{
    struct Case
    {
        int layouts, stored;
        bool givesNone;
        const char* expected;
        std::vector<int> asked; // level numbers as the player counts them
    };
    for (const Case& c :
         {Case{12, 11, false, "Layout 11(Clone)", {}}, Case{12, 12, false, "Generated(Clone)", {13}},
          Case{3, 40, false, "Generated(Clone)", {41}}, Case{12, 12, true, "Layout 0(Clone)", {13}}}) {
        FlowFixture f(
            FlowOptions{.layouts = c.layouts, .storedLevel = c.stored, .withUi = false, .afterLast = true});
        f.generatorGivesNone = c.givesNone; // the level is spawned on the first frame
        f.Frames(1);
        EXPECT_EQ(SpawnedLayoutName(f), c.expected) << c.stored << " of " << c.layouts;
        EXPECT_EQ(f.askedAfterLast, c.asked) << c.stored << " of " << c.layouts;
        EXPECT_EQ(f.levels->level, c.stored) << "the level number keeps counting";
    }
}

TEST(LevelManagerSpawn, TheNextLevelAfterTheLastLayoutIsANewOneNotARepeat)
{
    // Index 2 is the last of three layouts, so the first spawn is an ordinary one and the button
    // press is what crosses into generated levels.
    FlowFixture f(FlowOptions{.layouts = 3, .storedLevel = 2, .withUi = false, .afterLast = true});
    f.Frames(1);
    EXPECT_EQ(SpawnedLayoutName(f), "Layout 2(Clone)");
    Brackwater::UIManager::onNextLevelButtonPressed.Invoke();
    f.Frames(1);
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL"), 3);
    EXPECT_EQ(SpawnedLayoutName(f), "Generated(Clone)");
    // Wrapping would give 3 % 3 = 0 here, so 99 shows that the look came with the generated layout
    // and not from the level index.
    EXPECT_EQ(f.levels->enemyCharacter, 99) << "the generated layout's enemy look";
    EXPECT_EQ(f.askedAfterLast.back(), 4);
}

TEST(LevelManagerSpawn, AnnouncesTheLevelAfterTheTerrainIsBuilt)
{
    FlowFixture f(FlowOptions{.withUi = false});
    int announced = 0;
    size_t gridsWhenAnnounced = 0;
    // Subscribed before the first frame, since the spawn in that frame raises the event. The grid
    // count is taken inside the handler because a count read after the frames could not show which
    // came first.
    engine::Subscription s = LevelManager::onLevelInstantiated.Subscribe([&] {
        ++announced;
        gridsWhenAnnounced = f.levels->terrainGenerator->meshGrids.size();
    });
    // The extra frames would expose an announcement that repeats.
    f.Frames(3);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(gridsWhenAnnounced, 1u);
    EXPECT_FALSE(f.levels->isBossAttack);
    EXPECT_FALSE(f.levels->bossTrans) << "the layouts have no boss";
}

TEST(LevelManagerSpawn, TheNextLevelRequestAdvancesTheStoredIndex)
{
    FlowFixture f(FlowOptions{.storedLevel = 1, .withUi = false});
    f.Frames(1);
    Brackwater::UIManager::onNextLevelButtonPressed.Invoke();
    f.Frames(1);
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL"), 2);
    // The helper returns a name only for a single child, so this also fails if the old layout is
    // still attached beside the new one.
    EXPECT_EQ(SpawnedLayoutName(f), "Layout 2(Clone)") << "the old layout left the manager at once";
}

// A hand-edited "LEVEL" at the ends of the int range: the caption (level + 1) and the next level
// must not overflow, so the stored index reads as 0 .. kMaxLevel and the last index repeats.
TEST(LevelManagerSpawn, AStoredLevelOutsideItsRangeIsClampedAndNeverOverflows)
{
    constexpr int kMax = PlayerPrefsManager::kMaxLevel;
    struct Case
    {
        int stored, read, next;
    };
    // Values above the range read as kMax and stay there, and kMax - 1 takes the last real step
    // up. Negative values read as 0, so -5 is followed by 1 and not by -4. The smallest int is
    // written as a subtraction because 2147483648 does not fit in an int.
    for (auto c : {Case{2147483647, kMax, kMax}, Case{kMax, kMax, kMax}, Case{kMax - 1, kMax - 1, kMax},
                   Case{-2147483647 - 1, 0, 1}, Case{-5, 0, 1}, Case{12, 12, 13}}) {
        SCOPED_TRACE(c.stored);
        FlowFixture f(FlowOptions{.layouts = 3, .storedLevel = c.stored, .withUi = false});
        f.Frames(1);
        EXPECT_EQ(PlayerPrefsManager::GetLevel(), c.read);
        EXPECT_EQ(f.levels->level, c.read);
        Brackwater::UIManager::onNextLevelButtonPressed.Invoke();
        f.Frames(1);
        // Reads the raw preference instead of GetLevel(), so clamping on read cannot hide an
        // out-of-range value that was written back.
        EXPECT_EQ(engine::Prefs::GetInt("LEVEL"), c.next);
    }
}

// Counters and flags are made dirty before the first frame, so the zeros afterwards must come from
// the start of the attempt. Stair steps are numbered from 1 up to and including kStairSteps.
TEST(LevelManagerSpawn, ANewAttemptStartsWithEveryStairCounterAtZero)
{
    FlowFixture f(FlowOptions{.withUi = false});
    for (int step = 1; step <= PlayerPrefsManager::kStairSteps; ++step)
        PlayerPrefsManager::SetStairCount(step, 7);
    f.levels->vibration_4 = f.levels->vibration_11 = true;
    f.Frames(1);
    for (int step = 1; step <= PlayerPrefsManager::kStairSteps; ++step)
        EXPECT_EQ(PlayerPrefsManager::GetStairCount(step), 0) << "step " << step;
    EXPECT_FALSE(f.levels->vibration_4);
    EXPECT_FALSE(f.levels->vibration_11);
}

TEST(LevelManagerBoosts, AddSoldiersAddsOneEvery50Milliseconds)
{
    // Starting with an empty crowd lets childCount() stand for the number of soldiers added by the
    // boost.
    FlowFixture f(FlowOptions{.soldiersPerLayout = 0, .withUi = false});
    f.Frames(1);
    engine::Transform* crowd = f.SoldiersParent();
    ASSERT_NE(crowd, nullptr);

    f.InFrame([&] { f.levels->AddSoldiers(5); });
    EXPECT_EQ(crowd->childCount(), 1) << "the first soldier comes at once";
    // 0.05 s is three frames of 1/60 s.
    for (int expected = 2; expected <= 5; ++expected) {
        f.Frames(3);
        EXPECT_EQ(crowd->childCount(), expected);
    }
    // Long enough for twenty more intervals of 0.05 s, so a boost that failed to stop at five
    // would show here.
    f.Seconds(1.0f);
    ASSERT_EQ(crowd->childCount(), 5);
    for (engine::Transform* soldier : crowd->children()) {
        glm::vec3 p = soldier->localPosition();
        EXPECT_FLOAT_EQ(p.z, -9.0f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        // The sideways position may fall anywhere in this band, while depth, height and scale are
        // fixed.
        EXPECT_GE(p.x, -1.4f);
        EXPECT_LE(p.x, 1.4f);
        EXPECT_EQ(soldier->localScale(), glm::vec3(1.0f));
    }
}

namespace {

// A soldier model with the weapon where the power-up looks for it.
engine::GameObject& GiveWeapon(engine::Scene& scene, engine::Transform& soldier)
{
    for (int i = 0; i < 4; ++i) scene.CreateGameObject("part", &soldier);
    engine::Transform* at = &scene.CreateGameObject("Model", &soldier).transform();
    for (const char* bone : {"Bip001", "Bip001 Pelvis", "Bip001 Spine", "Bip001 Spine1", "Bip001 Spine2",
                             "Bip001 R Clavicle", "Bip001 R UpperArm", "Bip001 R Forearm"})
        at = &scene.CreateGameObject(bone, at).transform();
    scene.CreateGameObject("Hand", at);
    engine::GameObject& weapon = scene.CreateGameObject("Weapon", at);
    weapon.SetActive(false);
    return weapon;
}

} // namespace

TEST(LevelManagerBoosts, PowerUpGivesEveryArmedSoldierHealthTwo)
{
    FlowFixture f(FlowOptions{.soldiersPerLayout = 3, .withUi = false});
    engine::GameObject& star = f.templates.CreateGameObject("Star");
    f.Frames(1);
    f.levels->_starEff = &star;
    engine::Transform* crowd = f.SoldiersParent();
    std::vector<engine::GameObject*> weapons;
    for (int i = 0; i < 2; ++i) weapons.push_back(&GiveWeapon(f.scene, *crowd->GetChild(i)));
    auto soldier = [&](int i) {
        return crowd->GetChild(i)->gameObject().GetComponent<flowtest::FakeSoldier>();
    };
    // Power-up sets health to 2 instead of adding to it, so even a soldier with 10 ends at 2.
    soldier(0)->health = 10; // a big soldier
    // The third soldier's model has no weapon: it is passed over.

    f.InFrame([&] { f.levels->PowerSoldiers(); });
    EXPECT_EQ(soldier(0)->health, 2);
    EXPECT_EQ(soldier(1)->health, 1) << "the next soldier waits 0.05 s";
    EXPECT_TRUE(weapons[0]->activeSelf());
    // Five children from GiveWeapon plus one star. The count falls back to five once the star is
    // removed.
    EXPECT_EQ(crowd->GetChild(0)->childCount(), 6) << "a star effect on the powered soldier";
    f.Frames(3);
    EXPECT_EQ(soldier(1)->health, 2);
    EXPECT_TRUE(weapons[1]->activeSelf());
    f.Seconds(0.5f);
    // The third turn would come about 0.1 s after the start, so by now the soldier has been
    // skipped and is not merely waiting.
    EXPECT_EQ(soldier(2)->health, 1);
    EXPECT_EQ(soldier(2)->powerUpEvents, 0);
    EXPECT_EQ(soldier(0)->powerUpEvents, 1);
    EXPECT_EQ(crowd->GetChild(0)->childCount(), 5) << "the star effect is gone after 0.3 s";
}

TEST(LevelManagerFinish, ConfettiAndTheLevelCompleteRequestHappenOnce)
{
    FlowFixture f(FlowOptions{.withUi = false});
    engine::GameObject& confetti = f.templates.CreateGameObject("Confetti");
    f.Frames(1);
    f.levels->_confettiEff = &confetti;
    std::vector<int> requests;
    engine::Subscription s = Brackwater::UIManager::setLevelCompleteDelegate.Subscribe(
        [&](int stars) { requests.push_back(stars); });
    // Leaves out clones already marked for destruction, which can still be in the scene's object
    // list.
    auto confettiCount = [&] {
        int n = 0;
        for (auto& go : f.scene.objects())
            if (go->name == "Confetti(Clone)" && !go->destroyPending()) ++n;
        return n;
    };

    f.InFrame([&] { f.levels->StartConfetti({1.0f, 30.0f, 100.0f}, {0.0f, 43.0f, 90.0f}); });
    // Uses different positions from the first call, so if it were not ignored it would show in the
    // burst count, the requests or fireworkPos.
    f.InFrame([&] { f.levels->StartConfetti({0.0f, 31.0f, 101.0f}, {0.0f, 44.0f, 91.0f}); });
    EXPECT_EQ(confettiCount(), 2);
    EXPECT_EQ(requests, std::vector<int>{3});
    EXPECT_EQ(f.levels->fireworkPos, glm::vec3(0.0f, 43.0f, 90.0f));
    std::vector<glm::vec3> positions;
    for (auto& go : f.scene.objects())
        if (go->name == "Confetti(Clone)") positions.push_back(go->transform().position());
    // One call makes both bursts, left then right. They sit at x -3.5 and 3.5 whatever x was
    // passed, keep the given height of 30, and lie 2 nearer in z: 100 - 2 = 98.
    EXPECT_EQ(positions, (std::vector<glm::vec3>{{-3.5f, 30.0f, 98.0f}, {3.5f, 30.0f, 98.0f}}));
}

TEST(LevelManagerFinish, TheFireworkPlaysHalfASecondLater)
{
    FlowFixture f(FlowOptions{.withUi = false});
    engine::GameObject& firework = f.templates.CreateGameObject("Firework");
    auto& particles = firework.AddComponent<engine::ParticleSystem>();
    // With automatic play off, isPlaying() on the clone proves that the manager started it.
    particles.playOnAwake = false;
    auto event = std::make_shared<GameEvent>("firework");
    f.Frames(1);
    f.levels->confettiParticles = &particles;
    f.levels->FireworkEvent = event;
    f.levels->fireworkPos = {0.0f, 40.0f, 100.0f};
    // Drops requests made up to this point, so the single one counted at the end belongs to the
    // firework.
    f.haptics().ClearRequests();

    f.InFrame([&] { f.levels->StartLevelSuccessConfetti(); });
    // Nothing at 0.4 s and a clone by 0.6 s bracket the half-second delay.
    f.Seconds(0.4f);
    EXPECT_EQ(f.scene.Find("Firework(Clone)"), nullptr);
    f.Seconds(0.2f);
    engine::GameObject* clone = f.scene.Find("Firework(Clone)");
    ASSERT_NE(clone, nullptr);
    // The clone is offset from fireworkPos by -13 in y and +14 in z: 40 - 13 = 27 and 100 + 14 =
    // 114.
    EXPECT_EQ(clone->transform().position(), glm::vec3(0.0f, 27.0f, 114.0f));
    EXPECT_TRUE(clone->GetComponent<engine::ParticleSystem>()->isPlaying());
    ASSERT_EQ(f.haptics().requests().size(), 1u);
    EXPECT_EQ(f.haptics().requests().front().type, engine::HapticType::Success);
}

TEST(LevelManagerCamera, HandOffsReachTheCameraController)
{
    FlowFixture f(FlowOptions{.withUi = false});
    f.Frames(1);
    f.levels->CameraAdjustStair();
    f.levels->CameraAdjustStair();
    EXPECT_EQ(f.camera->stairCalls, 1) << "the stairs view is set once per level";

    engine::GameObject& boss = f.scene.CreateGameObject("Boss");
    boss.transform().SetPosition({2.0f, 0.0f, 60.0f});
    // Must be set before setCameraStateBoss(), which places the camera relative to the boss.
    f.levels->bossTrans = &boss.transform();
    f.levels->setCameraStateBoss();
    f.levels->setCameraStateBoss();
    EXPECT_EQ(f.camera->bossCalls, 2) << "no guard: it repeats";
    // The camera stands 13 behind the boss, 60 - 13 = 47, and does not take over its x of 2. The
    // second call leaves the same position, so the offset does not add up.
    EXPECT_EQ(f.levels->getCameraPos(), glm::vec3(0.0f, 19.0f, 47.0f));

    EXPECT_FALSE(f.levels->isLastStair());
    f.camera->lastStair = true;
    EXPECT_TRUE(f.levels->isLastStair());
}

// Repeats the hand-offs with a real CameraController on its own object, checking the state it
// enters and not a call count. The boss at z 80 puts the camera at 80 - 13 = 67, and three more
// frames must not move it.
TEST(LevelManagerCamera, TheCameraControllerTakesTheHandOffs)
{
    FlowFixture f(FlowOptions{.withUi = false});
    engine::GameObject& eye = f.scene.CreateGameObject("Game Camera");
    f.levels->_camera = &eye.AddComponent<engine::Camera>();
    auto& controller = eye.AddComponent<CameraController>();
    f.Frames(1);

    f.levels->CameraAdjustStair();
    EXPECT_EQ(controller.cameraState, CameraController::CameraState::Stair);

    engine::GameObject& boss = f.scene.CreateGameObject("Boss");
    boss.transform().SetPosition({0.0f, 0.0f, 80.0f});
    f.levels->bossTrans = &boss.transform();
    f.levels->setCameraStateBoss();
    EXPECT_EQ(controller.cameraState, CameraController::CameraState::Boss);
    f.Frames(3);
    EXPECT_EQ(eye.transform().position(), glm::vec3(0.0f, 19.0f, 67.0f)) << "in the boss state it stays put";

    EXPECT_FALSE(f.levels->isLastStair());
    controller.isLastStair = true;
    EXPECT_TRUE(f.levels->isLastStair());
}

TEST(LevelManagerHaptics, EachWrapperAsksForItsTypeOnlyWhileTheSwitchIsOn)
{
    using engine::HapticType;
    struct Case
    {
        void (LevelManager::*wrapper)();
        HapticType type;
    };
    const Case cases[] = {
        {&LevelManager::TriggerSelection, HapticType::Selection},
        {&LevelManager::TriggerSuccess, HapticType::Success},
        {&LevelManager::TriggerWarning, HapticType::Warning},
        {&LevelManager::TriggerFailure, HapticType::Failure},
        {&LevelManager::TriggerLightImpact, HapticType::LightImpact},
        {&LevelManager::TriggerMediumImpact, HapticType::MediumImpact},
        {&LevelManager::TriggerHeavyImpact, HapticType::HeavyImpact},
        {&LevelManager::TriggerRigidImpact, HapticType::RigidImpact},
        {&LevelManager::TriggerSoftImpact, HapticType::SoftImpact},
        {&LevelManager::TriggerVibrate, HapticType::None},
    };
    FlowFixture f(FlowOptions{.withUi = false});
    f.Frames(1);
    for (const Case& c : cases) {
        f.haptics().ClearRequests();
        Brackwater::VibrationButton::state = true;
        (*f.levels.*c.wrapper)();
        ASSERT_EQ(f.haptics().requests().size(), 1u) << engine::ToString(c.type);
        EXPECT_EQ(f.haptics().requests().back().type, c.type);
        EXPECT_EQ(f.haptics().requests().back().vibrate, c.type == HapticType::None);

        Brackwater::VibrationButton::state = false;
        (*f.levels.*c.wrapper)();
        // The list is not cleared between the two calls, so a count still at one means the second
        // call added nothing.
        EXPECT_EQ(f.haptics().requests().size(), 1u) << engine::ToString(c.type) << " with the switch off";
    }
}

TEST(LevelManagerAppServices, AFailedCheckIsLoggedAndASuccessKeepsTheApp)
{
    FlowFixture f(FlowOptions{.withUi = false});
    ASSERT_EQ(f.appServices->pending.size(), 1u) << "the check starts at creation";
    int errors = engine::Log::ErrorCount();
    // The fixture keeps the completion callback, so the test can run the same one by hand with
    // different outcomes, without running a frame.
    f.appServices->pending[0](
        {engine::DependencyStatus::UnavailableMissing, "assets/levels missing", nullptr});
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
    EXPECT_EQ(f.levels->app, nullptr);

    auto app = std::make_shared<const engine::AppInfo>();
    f.appServices->pending[0]({engine::DependencyStatus::Available, "", app});
    EXPECT_EQ(f.levels->app, app);

    f.scene.Clear(); // the manager is gone before a late completion arrives
    // No expectation follows because the requirement is that the callback returns without touching
    // the destroyed manager.
    f.appServices->pending[0]({engine::DependencyStatus::Available, "", app});
}

TEST(LevelManagerAds, WithoutAnAdvertManagerTheContinuationRunsAtOnce)
{
    FlowFixture f(FlowOptions{.withUi = false, .withAds = false});
    f.Frames(1);
    int continued = 0;
    engine::EngineEvent<> continuation;
    continuation.AddListener([&] { ++continued; });
    f.levels->ShowLevelAd(continuation);
    // No frame is run in between, so the continuation must have been called before ShowLevelAd()
    // returned.
    EXPECT_EQ(continued, 1);
}

// Builds the scene by hand so that the manager has no reward table of its own. The config and the
// app services must be installed before AddComponent, because the manager uses them on creation.
// The scene is cleared before the services are reset, so the manager is destroyed while they still
// exist.
TEST(LevelManagerSpawn, ASceneWithoutARewardTablePaysTheConfiguredOne)
{
    enginetest::SceneFixture f;
    engine::Services::Reset();
    GameConfig config;
    config.bonusScore = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    GameConfig::Use(config);
    engine::Services::UseApp(std::make_unique<flowtest::FakeAppServices>());
    engine::GameObject& go = f.scene.CreateGameObject("Level Manager");
    auto& configured = go.AddComponent<LevelManager>();
    EXPECT_EQ(configured.bonusScore, std::vector<int>(config.bonusScore.begin(), config.bonusScore.end()));
    f.scene.Clear();
    engine::Services::Reset();
}
