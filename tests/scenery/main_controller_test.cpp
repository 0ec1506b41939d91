/*
 * Drives a MainController inside a running scene and checks what ends up on show. The fixture
 * builds character templates, a camera and two buttons and runs one frame; after that most tests
 * act by clicking a button within a frame. Results are read back from the scene: the clones
 * present, their parent, the animator state they play and the camera's local position. Two tests
 * call CreatePlaces directly to check the grid on which the group stands, with the random jitter
 * switched off or held to its bound.
 */
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/test_support.h"
#include "engine/ui/button.h"
#include "scenery/main_controller.h"
#include "scenery_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

const std::vector<std::string> kAnimations = {"idle", "Walking", "Attack01"};

// A showcase with `count` character templates named A, B, C ..., a camera and the two buttons.
struct ShowcaseFixture : scenerytest::InputFixture
{
    // Templates live in a scene of their own, so Shown(), which walks `scene`, does not count
    // them.
    Scene templates{Scene::Kind::Templates};
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Figure");
    MainController* main = nullptr;
    Transform* camera = nullptr;
    Button* characterButton = nullptr;
    Button* animationButton = nullptr;

    explicit ShowcaseFixture(int count, std::vector<float> cameraZ = {-6.0f, -19.0f})
    {
        for (const std::string& state : kAnimations) controller->AddState(state, nullptr);
        // This state is in the controller but not in kAnimations, so a group character that took
        // it would fail the membership check.
        controller->AddState("Unused", nullptr);

        scene.BeginBuild();
        GameObject& rig = scene.CreateGameObject("Rig");
        GameObject& cam = scene.CreateGameObject("Main Camera", &rig.transform());
        // The start z of -1 is neither of the default camera positions, so reaching -6 proves that
        // the controller moved the camera; 0.5 and 2 show that x and y are left alone.
        cam.transform().SetLocalPosition({0.5f, 2.0f, -1.0f});
        cam.AddComponent<Camera>();
        camera = &cam.transform();
        characterButton = &scene.CreateGameObject("CharacterButton").AddComponent<Button>();
        animationButton = &scene.CreateGameObject("AnimationButton").AddComponent<Button>();
        GameObject& showcase = scene.CreateGameObject("Showcase");
        showcase.transform().SetPosition({-6.0f, 0.0f, -3.0f});
        main = &showcase.AddComponent<MainController>();
        for (int i = 0; i < count; ++i) {
            GameObject& t = templates.CreateGameObject(std::string(1, static_cast<char>('A' + i)));
            t.transform().SetPosition({0.0f, 0.0f, 1.0f});
            // The animator sits on the model inside the character, as on imported models.
            GameObject& model = templates.CreateGameObject("Model", &t.transform());
            model.AddComponent<Animator>().controller = controller;
            main->characters.push_back(&t);
        }
        main->animations = kAnimations;
        main->cameraZPositions = std::move(cameraZ);
        main->ChangeCharacterButton = characterButton;
        main->ChangeAnimationButton = animationButton;
        scene.EndBuild();
        scene.Frame(1.0f / 60.0f); // first frame: the first character appears
    }

    // Clicks a button during a frame, as the interface does, and lets the frame end, so destroyed
    // characters are gone.
    void Click(Button& b)
    {
        FrameWith([&b] { EXPECT_TRUE(b.Press()); });
    }
    // Clones are known by the ending of their name. One already marked for destruction is left
    // out, so a replaced character does not count beside its successor. The order is that of the
    // scene's object list.
    std::vector<GameObject*> Shown() const
    {
        std::vector<GameObject*> shown;
        for (auto& go : scene.objects())
            if (go->name.ends_with("(Clone)") && !go->destroyPending()) shown.push_back(go.get());
        return shown;
    }
    // What the screen shows: "A" for a single character, "group:ABC" for the group.
    std::string View() const
    {
        std::vector<GameObject*> shown = Shown();
        std::string names;
        // Starts false when nothing is shown, so an empty scene gives empty text and not "group:".
        // One clone whose parent is not the controller is enough to make the whole view ungrouped.
        bool grouped = !shown.empty();
        for (GameObject* go : shown) {
            names += go->name.substr(0, go->name.size() - 7);
            grouped = grouped && go->transform().parent() == &main->transform();
        }
        return grouped ? "group:" + names : names;
    }
    // Asks the animator about each state name its controller knows and gives empty text if none
    // matches. The character must have an Animator on it or below it, since the pointer is used at
    // once.
    static std::string StateOf(GameObject& character)
    {
        Animator* a = character.GetComponentInChildren<Animator>();
        for (int i = 0; i < a->controller->stateCount(); ++i)
            if (a->GetCurrentAnimatorStateInfo(0).IsName(a->controller->state(i).name))
                return a->controller->state(i).name;
        return "";
    }
};

} // namespace

TEST(MainController, StaggeredGridWithTheDefaults)
{
    struct Case
    {
        bool positiveX, positiveZ;
        std::vector<float> x, z; // offsets from the first place
    };
    // A row holds five places, 2 apart, and the next row lies 2 further along z. The second row
    // runs back the other way, shifted by -1 in x whichever direction is chosen: 8 - 1 = 7 when
    // positive, -8 - 1 = -9 when negative, so the two cases are not mirror images. The third row
    // starts at 0 again.
    const Case cases[] = {
        {true, true, {0, 2, 4, 6, 8, 7, 5, 3, 1, -1, 0, 2}, {0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 4, 4}},
        {false,
         false,
         {0, -2, -4, -6, -8, -9, -7, -5, -3, -1, 0, -2},
         {0, 0, 0, 0, 0, -2, -2, -2, -2, -2, -4, -4}},
    };
    for (const Case& c : cases) {
        ShowcaseFixture f(12);
        f.main->positiveDirectionX = c.positiveX;
        f.main->positiveDirectionZ = c.positiveZ;
        // Without jitter the places are exact. CreatePlaces has to run after these three fields
        // are set, since it works from them.
        f.main->_value = 0.0f;
        f.main->CreatePlaces();
        ASSERT_EQ(f.main->_places.size(), 12u);
        glm::vec3 first = glm::vec3(-6.0f, 0.0f, -3.0f) + glm::vec3(2.0f, 0.0f, 2.0f);
        EXPECT_EQ(f.main->GetFirstPlacePosition(), first);
        for (size_t i = 0; i < 12; ++i) {
            glm::vec3 expected = first + glm::vec3(c.x[i], 0.0f, c.z[i]);
            EXPECT_NEAR(f.main->GetPosition(static_cast<int>(i)).x, expected.x, 1e-5f) << "place " << i;
            EXPECT_EQ(f.main->GetPosition(static_cast<int>(i)).z, expected.z) << "place " << i;
        }
    }
}

TEST(MainController, JitterMovesEachPlaceSidewaysAtMostValue)
{
    ShowcaseFixture f(12);
    f.main->_value = 0.0f;
    f.main->CreatePlaces();
    // The copy made with the jitter off is the reference for each round, so jitter that piled up
    // from one CreatePlaces to the next could leave the 0.5 bound.
    std::vector<glm::vec3> exact = f.main->_places;
    f.main->_value = 0.5f;
    // The bounds below also hold when nothing moves, so this flag makes sure that at least one of
    // the 240 samples was shifted.
    bool moved = false;
    for (int round = 0; round < 20; ++round) {
        f.main->CreatePlaces();
        for (size_t i = 0; i < exact.size(); ++i) {
            glm::vec3 d = f.main->_places[i] - exact[i];
            EXPECT_LE(std::abs(d.x), 0.5f + 1e-5f);
            EXPECT_EQ(d.y, 0.0f);
            EXPECT_EQ(d.z, 0.0f);
            moved = moved || d.x != 0.0f;
        }
    }
    EXPECT_TRUE(moved);
}

TEST(MainController, CharacterButtonCyclesSingleViewsThenTheGroup)
{
    struct Case
    {
        int characters;
        std::vector<std::string> views; // after the first frame, then after each click
    };
    // The cycle has one step more than there are characters. With one, the first click brings the
    // group and the second returns to A; with three, the group comes on the third click and A on
    // the fourth.
    const Case cases[] = {
        {1, {"A", "group:A", "A", "group:A"}},
        {3, {"A", "B", "C", "group:ABC", "A", "B", "C", "group:ABC", "A"}},
    };
    for (const Case& c : cases) {
        ShowcaseFixture f(c.characters);
        for (size_t step = 0; step < c.views.size(); ++step) {
            if (step > 0) f.Click(*f.characterButton);
            std::string view = f.View();
            ASSERT_EQ(view, c.views[step]) << c.characters << " characters, step " << step;
            bool group = view.starts_with("group:");
            EXPECT_EQ(f.camera->localPosition(), glm::vec3(0.5f, 2.0f, group ? -19.0f : -6.0f));
            for (GameObject* shown : f.Shown()) {
                if (group) {
                    // Random animations from the list, no rotation.
                    EXPECT_NE(
                        std::find(kAnimations.begin(), kAnimations.end(), ShowcaseFixture::StateOf(*shown)),
                        kAnimations.end());
                    EXPECT_EQ(shown->transform().rotation(), glm::quat(1, 0, 0, 0));
                } else {
                    EXPECT_EQ(ShowcaseFixture::StateOf(*shown), "idle");
                    EXPECT_EQ(shown->transform().position(),
                              glm::vec3(0.0f, 0.0f, 1.0f)); // the template's place
                    EXPECT_EQ(shown->transform().parent(), nullptr);
                }
            }
        }
    }
}

TEST(MainController, GroupStandsOnTheGrid)
{
    ShowcaseFixture f(7);
    // Six clicks go from A to G, the seventh brings the group.
    for (int i = 0; i < 7; ++i) f.Click(*f.characterButton);
    ASSERT_EQ(f.View(), "group:ABCDEFG");
    std::vector<GameObject*> shown = f.Shown();
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_LT(glm::length(shown[i]->transform().position() - f.main->GetPosition(static_cast<int>(i))),
                  1e-5f);
}

TEST(MainController, AnimationButtonCyclesInOrderAndDoesNothingInTheGroupView)
{
    ShowcaseFixture f(2);
    std::vector<std::string> seen{ShowcaseFixture::StateOf(*f.Shown()[0])};
    for (int i = 0; i < 4; ++i) {
        // Moved aside first, so the check after the click can tell that the character was put
        // back. That place is the local origin, not the template's (0, 0, 1).
        f.Shown()[0]->transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
        f.Click(*f.animationButton);
        seen.push_back(ShowcaseFixture::StateOf(*f.Shown()[0]));
        EXPECT_EQ(f.Shown()[0]->transform().localPosition(), glm::vec3(0.0f)); // put back in place
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"idle", "Walking", "Attack01", "idle", "Walking"}));

    // The next character keeps the chosen animation.
    f.Click(*f.characterButton);
    EXPECT_EQ(f.View(), "B");
    EXPECT_EQ(ShowcaseFixture::StateOf(*f.Shown()[0]), "Walking");

    f.Click(*f.characterButton);
    ASSERT_EQ(f.View(), "group:AB");
    std::vector<std::string> groupStates;
    for (GameObject* g : f.Shown()) groupStates.push_back(ShowcaseFixture::StateOf(*g));
    Log::ResetCounts();
    f.Click(*f.animationButton);
    EXPECT_EQ(f.main->currentAnimation, "Walking");
    EXPECT_EQ(f.View(), "group:AB");
    for (size_t i = 0; i < groupStates.size(); ++i)
        EXPECT_EQ(ShowcaseFixture::StateOf(*f.Shown()[i]), groupStates[i]);
    EXPECT_EQ(Log::WarningCount() + Log::ErrorCount(), 0);

    // Back to the single view, the cycle goes on where it was.
    f.Click(*f.characterButton);
    f.Click(*f.animationButton);
    // The cycle resumes from "Walking". Had the click in the group view advanced it to "Attack01",
    // this one would have wrapped to "idle".
    EXPECT_EQ(ShowcaseFixture::StateOf(*f.Shown()[0]), "Attack01");
}

TEST(MainController, GroupViewWithoutASecondCameraPositionKeepsTheCamera)
{
    Log::ResetCounts();
    // With a single entry in the list the group view has no camera z of its own, so the camera
    // keeps the -6 it got for the single view.
    ShowcaseFixture f(1, {-6.0f});
    f.Click(*f.characterButton);
    EXPECT_EQ(f.View(), "group:A");
    EXPECT_EQ(f.camera->localPosition().z, -6.0f);
    EXPECT_EQ(Log::WarningCount(), 1);
    f.Click(*f.characterButton);
    f.Click(*f.characterButton);
    EXPECT_EQ(Log::WarningCount(), 1); // said once
}

TEST(MainController, EmptyListsShowNothingAndSaySo)
{
    Log::ResetCounts();
    ShowcaseFixture f(0);
    // The characters were empty from the start, the animations only from here on. The first frame
    // and both clicks together may log no more than one warning.
    f.main->animations.clear();
    f.Click(*f.characterButton);
    f.Click(*f.animationButton);
    EXPECT_EQ(f.View(), "");
    EXPECT_EQ(Log::WarningCount(), 1);
}
