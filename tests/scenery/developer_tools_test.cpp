/*
 * Exercises small scene components by feeding them keys, clicks, fixed steps or a new screen size
 * and reading back their fields and events. Several tests depend on static engine state, namely
 * the screenshot requests, the random generator and the screen size, so they bring it to a known
 * value before the component runs. The screenshot test also changes the working directory of the
 * whole process while it runs.
 */
#include "enemies/game_event.h"
#include "enemies/game_event_listener.h"
#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/render/screen_capture.h"
#include "engine/ui/button.h"
#include "scenery/camera_animation.h"
#include "scenery/take_screenshot.h"
#include "scenery/tester.h"
#include "scenery/unit_random_animation.h"
#include "scenery/world_screen_scaler.h"
#include "scenery_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs the test inside a fresh temporary working directory.
struct TempWorkingDirectory
{
    // Member initializers run before the constructor body, so this holds the directory from before
    // the switch.
    fs::path previous = fs::current_path();
    fs::path folder;
    TempWorkingDirectory()
    {
        std::string pattern = (fs::temp_directory_path() / "sandmarch-shots-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so the pattern has to be
        // a writable string.
        folder = mkdtemp(pattern.data());
        fs::current_path(folder);
    }
    ~TempWorkingDirectory()
    {
        // The process leaves the folder before it is deleted, so that later tests don't run in a
        // directory that no longer exists.
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    // The stream is a temporary that closes at the end of the statement, so the file is on disk
    // when Touch returns.
    void Touch(const std::string& name) const { std::ofstream(folder / name) << "png"; }
};

} // namespace

TEST(TakeScreenshot, F1SavesUnderTheFirstFreeNumberInTheWorkingDirectory)
{
    TempWorkingDirectory cwd;
    cwd.Touch("screenshot1.png");
    cwd.Touch("screenshot2.png");
    cwd.Touch("screenshot4.png");
    // Drops requests left by earlier tests, which would break both the check for none and the
    // final list.
    ScreenCapture::TakeRequests();

    scenerytest::InputFixture f;
    auto& shots = f.scene.CreateGameObject("Tools").AddComponent<TakeScreenshot>();
    f.Frames(3);
    EXPECT_FALSE(ScreenCapture::hasRequests());

    f.Key(Key::F1);
    EXPECT_EQ(shots.screenshotCount, 3);
    EXPECT_EQ(shots.imagePath, (cwd.folder / "screenshot3.png").string());
    // Not yet written (no renderer here): the next shot still takes a new number.
    f.Key(Key::F1);
    // 3 was handed out by the first shot and screenshot4.png exists on disk, so the next free
    // number is 5.
    EXPECT_EQ(shots.screenshotCount, 5);
    f.Key(Key::Space);
    EXPECT_EQ(ScreenCapture::TakeRequests(),
              (std::vector<std::string>{(cwd.folder / "screenshot3.png").string(),
                                        (cwd.folder / "screenshot5.png").string()}));
}

TEST(Tester, ClickRaisesClickEventElseSpaceRaisesLevelComplete)
{
    scenerytest::InputFixture f;
    auto click = std::make_shared<GameEvent>("click");
    auto complete = std::make_shared<GameEvent>("complete");
    std::vector<std::string> raised;
    f.scene.BeginBuild();
    GameObject& go = f.scene.CreateGameObject("Tester");
    auto& tester = go.AddComponent<Tester>();
    tester.clickEvent = click;
    tester.levelCompleteEvent = complete;
    for (auto& [event, label] : {std::pair{click, "click"}, std::pair{complete, "complete"}}) {
        auto& listener = go.AddComponent<GameEventListener>();
        listener.gameEvent = event;
        // The label is copied into the lambda because the listener outlives the loop's own
        // variables.
        listener.response.AddListener(
            [&raised, l = std::string(label)](const GameEventArgs*) { raised.push_back(l); });
    }
    f.scene.EndBuild();
    f.Frames(1);

    f.Press({10.0f, 10.0f});
    f.Frames(1); // held: nothing
    f.Release();
    f.Key(Key::Space);
    f.FrameWith([] { // both at once: the click wins
        Input::PointerDown({5.0f, 5.0f});
        Input::KeyDown(Key::Space);
    });
    EXPECT_EQ(raised, (std::vector<std::string>{"click", "complete", "click"}));

    // Events left unset are skipped.
    tester.clickEvent.reset();
    // The pointer is still down from the combined frame above, so it has to go up before the next
    // press can count as a new one.
    f.Release();
    f.Press({1.0f, 1.0f});
    EXPECT_EQ(raised.size(), 3u);
}

TEST(CameraAnimation, ButtonSwitchesTheTurnAboutWorldVertical)
{
    enginetest::SceneFixture f;
    GameObject& rig = f.scene.CreateGameObject("Rig");
    rig.transform().SetEulerAngles({10.0f, 0.0f, 0.0f}); // pitched: the turn still goes about world y
    auto& turn = rig.AddComponent<CameraAnimation>();
    turn.speed = 30.0f;
    auto& button = f.scene.CreateGameObject("Turn").AddComponent<Button>();
    turn.IsRotateCameraButton = &button;
    f.scene.Frame(0.0f);

    // Fifty fixed steps make one second, so with the turn on this would already be 30 degrees.
    f.Frames(50, Time::kFixedDeltaTime);
    EXPECT_NEAR(rig.transform().forward().x, 0.0f, 1e-6f); // off until clicked

    ASSERT_TRUE(button.Press());
    EXPECT_TRUE(turn.isRotate);
    f.Frames(50, Time::kFixedDeltaTime); // one second: 30 degrees
    glm::vec3 fwd = rig.transform().forward();
    EXPECT_NEAR(std::atan2(fwd.x, fwd.z), glm::radians(30.0f), 1e-4f);
    // The forward's y stays at -sin(10°), about -0.174, because a turn about world y keeps the
    // pitch. A turn about the rig's own tilted axis would change it.
    EXPECT_NEAR(fwd.y, -std::sin(glm::radians(10.0f)), 1e-5f);

    turn.ChangeSpeed();
    f.Frames(50, Time::kFixedDeltaTime);
    fwd = rig.transform().forward();
    // ChangeSpeed reversed the turn: one second at 30 degrees per second forward and one second
    // back end at heading 0.
    EXPECT_NEAR(std::atan2(fwd.x, fwd.z), 0.0f, 1e-4f);

    button.Press();
    EXPECT_FALSE(turn.isRotate);
}

TEST(UnitRandomAnimation, RestartsTheCurrentStateAtARandomPoint)
{
    auto controller = std::make_shared<AnimatorController>("Unit");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Run";
    clip->length = 2.0f;
    clip->loop = true;
    controller->AddState("Idle", nullptr);
    controller->AddState("Run", clip);
    controller->SetDefaultState("Run");

    Random::InitState(99);
    // Draws the numbers the two units are expected to get. Seeding again with 99 replays the
    // sequence, which works only if each unit draws once, in creation order, and nothing else
    // draws in between.
    std::vector<float> expected{Random::Range(0.0f, 1.0f), Random::Range(0.0f, 1.0f)};
    Random::InitState(99);

    enginetest::SceneFixture f;
    std::vector<Animator*> animators;
    for (int i = 0; i < 2; ++i) {
        GameObject& unit = f.scene.CreateGameObject("Unit");
        auto& a = unit.AddComponent<Animator>();
        a.controller = controller;
        unit.AddComponent<UnitRandomAnimation>();
        animators.push_back(&a);
    }
    // The zero time step keeps the clips from advancing, so normalizedTime is still the random
    // start point itself.
    f.scene.Frame(0.0f);
    for (int i = 0; i < 2; ++i) {
        AnimatorStateInfo info = animators[i]->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName("Run"));
        EXPECT_NEAR(info.normalizedTime, expected[i], 1e-5f);
    }
    // If both draws were equal, the loop above could not tell two separate draws from one shared
    // start point.
    EXPECT_NE(expected[0], expected[1]);
}

TEST(WorldScreenScaler, RecordsTheScreenSizeOnStartAndWhenItChanges)
{
    enginetest::SceneFixture f;
    // Set before the component's first frame, so the first check sees the size taken at the start
    // and the second one a change noticed by a later frame.
    Screen::SetSize(540, 960);
    auto& scaler = f.scene.CreateGameObject("Scaler").AddComponent<WorldScreenScaler>();
    f.Frames(1);
    EXPECT_EQ(scaler.CachedWidth, 540);
    EXPECT_EQ(scaler.CachedHeight, 960);
    Screen::SetSize(1080, 1920);
    f.Frames(1);
    EXPECT_EQ(scaler.CachedWidth, 1080);
    EXPECT_EQ(scaler.CachedHeight, 1920);
    // The frame above has already recorded 1080 by 1920, so there is no change left to record and
    // the call returns false.
    EXPECT_FALSE(scaler.RecordScreenSize());
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}
