/*
 * Drives the input and character components through scene frames and checks what they raise and
 * change. Pointer gestures go in through InputFixture and come out as logged events; moves go
 * through the character controller, which the animator component follows; touches go through the
 * physics world to a collectable. The tests build their own scenes, but the screen size is static
 * state shared between them, so the test that changes it puts it back.
 */
#include "engine/anim/animator.h"
#include "engine/core/screen.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "scenery/brack_character.h"
#include "scenery/brack_character_animator.h"
#include "scenery/brack_character_controller.h"
#include "scenery/brack_character_detection.h"
#include "scenery/i_collectable.h"
#include "scenery/joystick_input.h"
#include "scenery/swipe_input.h"
#include "scenery_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace Brackwater;

namespace {

// The cast cuts each part toward zero, so 0.9 prints as 0. The log stays exact only while the
// positions in the test are whole numbers.
std::string Vec(glm::vec3 v)
{
    auto n = [](float f) { return std::to_string(static_cast<int>(f)); };
    return "(" + n(v.x) + "," + n(v.y) + "," + n(v.z) + ")";
}

} // namespace

// A drag event goes out before the new pull is measured, so listeners run one frame behind the
// pointer. The vector is the pointer's offset from the press point, with y repeated in z: from
// (100, 100) to (130, 160) gives (30, 60, 60).
TEST(JoystickInput, DragReportsThePreviousFramesVectorFromThePressPoint)
{
    scenerytest::InputFixture f;
    std::vector<std::string> log;
    auto& joystick = f.scene.CreateGameObject("Joystick").AddComponent<JoystickInput>();
    joystick.onMousePressed.AddListener([&] { log.push_back("press"); });
    joystick.onMouseDragged.AddListener([&](glm::vec3 v) { log.push_back("drag" + Vec(v)); });
    joystick.onMouseReleased.AddListener([&] { log.push_back("release"); });
    f.Frames(1);

    f.Press({100.0f, 100.0f});
    f.Frames(1);              // held, not moved
    f.Move({130.0f, 160.0f}); // reports the still frame, then measures (30, 60)
    f.Move({90.0f, 120.0f});  // reports (30, 60, 60)
    f.Release();
    EXPECT_EQ(log,
              (std::vector<std::string>{"press", "drag(0,0,0)", "drag(0,0,0)", "drag(30,60,60)", "release"}));
    EXPECT_EQ(joystick.pressedPosition, glm::vec2(100.0f, 100.0f));
    EXPECT_EQ(joystick.currentPosition, glm::vec2(90.0f, 120.0f));
    // This last pull, 90 - 100 and 120 - 100 with y repeated in z, was never sent: the release
    // came before another drag event could report it, so it shows only in the field.
    EXPECT_EQ(joystick.mouseDragVector, glm::vec3(-10.0f, 20.0f, 20.0f));

    // Held for a frame without moving: one zero drag, not the last gesture's pull. A tap: press and
    // release only.
    log.clear();
    f.Press({300.0f, 300.0f});
    f.Frames(1);
    f.Release();
    f.Press({300.0f, 300.0f});
    f.Release();
    EXPECT_EQ(log, (std::vector<std::string>{"press", "drag(0,0,0)", "release", "press", "release"}));
}

// A permitted move is announced for both movement types, but only the Physics type also writes the
// body's velocity. A refused move does neither.
TEST(BrackCharacterController, MoveCharacterRaisesAndSetsVelocityOnlyWhenItMayMove)
{
    struct Case
    {
        MovementType type;
        bool canMove;
        bool expectNotified;
        glm::vec3 expectedVelocity;
    };
    // For Physics the velocity is the direction times moveSpeed: (2, -1, 4) * 1.5 = (3, -1.5, 6).
    // It replaces the old velocity, y included; otherwise the sum would show -1.0 there. The other
    // rows keep the starting (0, 0.5, 0).
    const Case cases[] = {
        {MovementType::Physics, true, true, {3.0f, -1.5f, 6.0f}},
        {MovementType::Physics, false, false, {0.0f, 0.5f, 0.0f}},
        {MovementType::Controlled, true, true, {0.0f, 0.5f, 0.0f}},
        {MovementType::Controlled, false, false, {0.0f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        enginetest::SceneFixture f;
        f.scene.BeginBuild();
        GameObject& go = f.scene.CreateGameObject("Character");
        auto& body = go.AddComponent<Rigidbody>();
        body.useGravity = false;
        // A start velocity other than zero tells an untouched body from one that was set to zero.
        body.SetVelocity({0.0f, 0.5f, 0.0f});
        auto& controller = go.AddComponent<BrackCharacterController>();
        // Set before EndBuild, because rig is already decided when that returns: bound to the body
        // for Physics, and not for Controlled.
        controller.characterMovementType = c.type;
        controller.moveSpeed = 1.5f;
        f.scene.EndBuild();
        EXPECT_EQ(controller.rig.get() == &body, c.type == MovementType::Physics);
        EXPECT_FALSE(controller.CanMove()); // not before the first frame
        f.scene.Frame(0.0f);
        EXPECT_TRUE(controller.CanMove());

        std::vector<glm::vec3> moved;
        auto sub = controller.onCharacterMoving.Subscribe([&](glm::vec3 v) { moved.push_back(v); });
        // Changed only after the first frame, when CanMove() has turned true, so the refused rows
        // are refused because of this flag and not because the character has yet to start.
        controller.canMove = c.canMove;
        controller.MoveCharacter({2.0f, -1.0f, 4.0f});
        EXPECT_EQ(moved.size(), c.expectNotified ? 1u : 0u);
        if (c.expectNotified) { EXPECT_EQ(moved[0], glm::vec3(2.0f, -1.0f, 4.0f)); }
        EXPECT_EQ(body.velocity(), c.expectedVelocity);
    }
}

// The model's forward is the drag direction normalized and negated: (3, 0, 4) has length 5, so it
// becomes (-0.6, 0, -0.8). Starting and stopping switch the state, while a move only turns the
// model.
TEST(BrackCharacterAnimator, RunsWhileMovingAndFacesAwayFromTheDrag)
{
    enginetest::SceneFixture f;
    auto animController = std::make_shared<AnimatorController>("Kit");
    // The states need no clips, since the test asks only for the name of the current one.
    animController->AddState("Idle", nullptr);
    animController->AddState("Run", nullptr);

    f.scene.BeginBuild();
    GameObject& go = f.scene.CreateGameObject("Character");
    auto& controller = go.AddComponent<BrackCharacterController>();
    controller.characterMovementType = MovementType::Controlled;
    // The model is a child of the character, as the animator component turns the transform it is
    // given and not the object it sits on.
    GameObject& model = f.scene.CreateGameObject("Model", &go.transform());
    auto& animator = model.AddComponent<Animator>();
    animator.controller = animController;
    auto& kit = go.AddComponent<BrackCharacterAnimator>();
    kit.animator = &animator;
    kit.characterRendererTransform = &model.transform();
    f.scene.EndBuild();
    f.scene.Frame(0.0f);
    // The test never assigns this reference; the component has found the controller on its own
    // object by now.
    EXPECT_EQ(kit.brackCharacterController.get(), &controller);

    controller.StartMoving();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    controller.MoveCharacter({3.0f, 0.0f, 4.0f});
    glm::vec3 fwd = model.transform().forward();
    EXPECT_NEAR(fwd.x, -0.6f, 1e-5f);
    EXPECT_NEAR(fwd.z, -0.8f, 1e-5f);
    controller.MoveCharacter(glm::vec3(0.0f)); // no direction: heading kept
    EXPECT_NEAR(model.transform().forward().x, -0.6f, 1e-5f);
    controller.StopMoving();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // A clone listens to its own controller only.
    GameObject& copy = Instantiate(go);
    auto* copyKit = copy.GetComponent<BrackCharacterAnimator>();
    // Had the clone kept the original's reference, the checks below would be driving the wrong
    // character, so the test stops here.
    ASSERT_EQ(copyKit->brackCharacterController.get(), copy.GetComponent<BrackCharacterController>());
    copy.GetComponent<BrackCharacterController>()->StartMoving();
    EXPECT_TRUE(copyKit->animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    // The original staying idle shows two things: its listener did not hear the clone's
    // controller, and the clone's animator reference points into the clone's own model.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

namespace {

// Keeps a record of who collected it, then calls back into the character, so a collection shows
// both in the list and in the character's scale.
struct Coin : ComponentOf<Coin>, ICollectable
{
    std::vector<BrackCharacter*> collectors;
    void Collect(BrackCharacter& who) override
    {
        collectors.push_back(&who);
        who.IncreaseSize(0.25f);
    }
};

// The world is a member here while the scene belongs to the base, so the world is destroyed first.
// That is why the destructor has to empty the scene itself instead of leaving it to the base.
struct PhysicsFixture : enginetest::SceneFixture
{
    PhysicsWorld physics{scene};
    ~PhysicsFixture() { scene.Clear(); } // bodies leave the world before it goes
};

} // namespace

// The player's trigger is moved onto a collectable and then onto a plain collider. Only the first
// contact may lead to a Collect call, and it must pass the character on the player's own object.
TEST(BrackCharacterDetection, HandsTouchedCollectablesTheCharacter)
{
    PhysicsFixture f;
    GameObject& player = f.scene.CreateGameObject("Player");
    auto& body = player.AddComponent<Rigidbody>();
    // Without gravity the player stays where the test puts it, so contacts come only from the
    // SetPosition calls.
    body.useGravity = false;
    player.AddComponent<BoxCollider>().isTrigger = true;
    auto& character = player.AddComponent<BrackCharacter>();
    player.AddComponent<BrackCharacterDetection>();

    GameObject& coinObject = f.scene.CreateGameObject("Coin");
    coinObject.transform().SetPosition({3.0f, 0.0f, 0.0f});
    auto& coin = coinObject.AddComponent<Coin>();
    coinObject.AddComponent<BoxCollider>();
    GameObject& rock = f.scene.CreateGameObject("Rock"); // nothing to collect there
    rock.transform().SetPosition({-3.0f, 0.0f, 0.0f});
    rock.AddComponent<BoxCollider>();
    f.scene.Frame(0.0f);

    f.Frames(3, Time::kFixedDeltaTime);
    EXPECT_TRUE(coin.collectors.empty());
    // The centres are now 0.5 apart and stay so for three fixed steps, which is what shows that a
    // lasting overlap collects once and not once per step.
    player.transform().SetPosition({2.5f, 0.0f, 0.0f});
    f.Frames(3, Time::kFixedDeltaTime);
    ASSERT_EQ(coin.collectors.size(), 1u); // once per entry
    EXPECT_EQ(coin.collectors[0], &character);
    // One collection adds 0.25 to the starting scale of 1 on all three axes; a second one would
    // give 1.5.
    EXPECT_EQ(player.transform().localScale(), glm::vec3(1.25f));
    // This is the same 0.5 distance, now from the rock, so the unchanged count comes from the rock
    // having no collectable and not from a missed contact.
    player.transform().SetPosition({-2.5f, 0.0f, 0.0f});
    f.Frames(3, Time::kFixedDeltaTime);
    EXPECT_EQ(coin.collectors.size(), 1u);

    character.DecreaseSize(0.5f);
    // 1.25 - 0.5 = 0.75: the decrease works from the current scale, not from the original one.
    EXPECT_EQ(player.transform().localScale(), glm::vec3(0.75f));
    EXPECT_EQ(character.GetCharacterType(), CharacterType::Player);
}

// The axis is chosen by comparing the move as fractions of the screen, with a tie going to
// vertical. From (500, 500) to (600, 600) that is 100/1080 = 0.093 against 100/1920 = 0.052, so
// horizontal; to (608, 692) it is 108/1080 = 192/1920 = 0.1, so vertical.
TEST(SwipeInput, AxisOnScreenFractionsThresholdInPixels)
{
    struct Case
    {
        glm::vec2 from, to;
        std::string expected; // the swipe raised, "" for none
    };
    // A portrait screen of 1080 × 1920 pixels, threshold 20 pixels.
    const Case cases[] =
        {
            {{500, 500}, {600, 500}, "right"},
            {{500, 500}, {400, 500}, "left"},
            {{500, 500}, {500, 700}, "up"},
            {{500, 500}, {500, 300}, "down"},
            {{500, 500}, {520, 500}, "right"}, // exactly the threshold counts
            {{500, 500}, {510, 500}, ""},      // 10 pixels: too short
            {{500, 500}, {505, 515}, ""},      // vertical, 15 pixels: too short
            {{500, 500}, {608, 692}, "up"},    // diagonal in screen fractions (0.1, 0.1): vertical
            {{500, 500}, {392, 308}, "down"},
            {{500, 500}, {600, 600}, "right"}, // diagonal in pixels: horizontal on a portrait screen
        };
    Screen::SetSize(1080, 1920);
    for (const Case& c : cases) {
        scenerytest::InputFixture f;
        auto& swipe = f.scene.CreateGameObject("Swipe").AddComponent<SwipeInput>();
        swipe.moveThreshold = 20.0f;
        // The listeners append instead of assigning, so a gesture that raised two directions would
        // read "rightup" and fail.
        std::string raised;
        swipe.onSwipeRight.AddListener([&] { raised += "right"; });
        swipe.onSwipeLeft.AddListener([&] { raised += "left"; });
        swipe.onSwipeUp.AddListener([&] { raised += "up"; });
        swipe.onSwipeDown.AddListener([&] { raised += "down"; });
        // The component needs a frame before the press: as the next test shows, a press made
        // earlier leads to no swipe.
        f.Frames(1);
        f.Press(c.from);
        f.Move(c.to);
        f.Release();
        EXPECT_EQ(raised, c.expected) << c.to.x << "," << c.to.y;
        // A release too short to count keeps the gesture open.
        EXPECT_EQ(swipe.pressed, c.expected.empty()) << c.to.x << "," << c.to.y;
        // The position follows the pointer even when the gesture was too short to raise anything.
        EXPECT_EQ(swipe.currentMousePosition, c.to);
    }
    // The size would otherwise stay portrait for later tests. The EXPECT checks above never leave
    // the test early, so this runs even after a failed case.
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

TEST(SwipeInput, ReleaseWithoutPressAndUnknownDirectionsDoNothing)
{
    scenerytest::InputFixture f;
    auto& swipe = f.scene.CreateGameObject("Swipe").AddComponent<SwipeInput>();
    int raised = 0;
    // All four directions share one counter, so a swipe raised in any direction would show.
    for (auto* e : {&swipe.onSwipeRight, &swipe.onSwipeLeft, &swipe.onSwipeUp, &swipe.onSwipeDown})
        e->AddListener([&] { ++raised; });
    // The press went down before the swipe's first frame: its release is no swipe.
    Input::PointerDown({10.0f, 10.0f});
    // 390 pixels is far beyond a short move, so only the missing press can keep the release from
    // counting.
    f.Move({400.0f, 10.0f});
    f.Release();
    // The cast makes a value that is none of the four directions, and it must raise nothing.
    swipe.TriggerSwipe(static_cast<SwipeDirection>(7));
    EXPECT_EQ(raised, 0);
    swipe.TriggerSwipe(SwipeDirection::Down);
    EXPECT_EQ(raised, 1);
}
