/*
 * Builds the showcase scene through BuildShowcaseScene and works it by button name, as a player
 * would. One test compares each showcase character with its counterpart in the character library.
 * The other clicks through animations, characters, the group view and the camera stop, and looks
 * at the MainController and the main camera along the way. The steps of that walk build on one
 * another, so their order matters.
 */
#include "content/character_animations.h"
#include "content/character_library.h"
#include "content/showcase_scene.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/button.h"
#include "scenery/camera_animation.h"
#include "scenery/main_controller.h"
#include "scenery_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

struct ShowcaseSceneFixture : scenerytest::InputFixture
{
    ShowcaseSceneFixture()
    {
        scene.SetBuilder([](Scene& s, int) { BuildShowcaseScene(s, ShowcaseCharacters()); });
        scene.LoadSceneNow(1);
        Frames(1);
    }
    // Looks the button up by name on each call. The name must exist in the scene, as the result is
    // dereferenced at once.
    Button& ButtonNamed(const char* name) { return *scene.Find(name)->GetComponent<Button>(); }
    void Click(const char* name)
    {
        FrameWith([this, name] { EXPECT_TRUE(ButtonNamed(name).Press()); });
    }
    MainController& controller() { return *scene.FindObjectOfType<MainController>(); }
};

} // namespace

TEST(ShowcaseScene, ShowsTheGamesNineCharactersWithTheirOwnAnimations)
{
    const auto& characters = ShowcaseCharacters();
    const CharacterLibrary& library = CharacterLibrary::Shared();
    ASSERT_EQ(characters.size(), 9u);
    ASSERT_EQ(library.soldierCount(), 9);
    for (int i = 0; i < 9; ++i) {
        const GameObject& character = *characters[static_cast<size_t>(i)];
        SCOPED_TRACE(character.name);
        // The shop's character i: its look, its meshes, its animator.
        EXPECT_EQ(character.name, library.Soldier(i)->name);
        const auto* mesh = character.GetComponentInChildren<MeshFilter>(true);
        const auto* original = library.Soldier(i)->GetComponentInChildren<MeshFilter>(true);
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(mesh->mesh, original->mesh);
        const Animator* animator = character.GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->controller, CharacterAnimations::SoldierController());
        // An index of 0 or more means the state exists, so the names the animation button steps
        // through are known to the character's controller.
        for (const std::string& state : ShowcaseAnimations())
            EXPECT_GE(animator->controller->FindState(state), 0) << state;
    }
}

TEST(ShowcaseScene, ButtonsStepThroughCharactersAndAnimationsUnderATurningCamera)
{
    // Reset before the scene is built, so the zero at the end covers building it as well as the
    // clicks.
    Log::ResetCounts();
    ShowcaseSceneFixture f;
    MainController& m = f.controller();
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(m.currentCharacter.get(), nullptr);
    EXPECT_EQ(m.currentCharacter->name, ShowcaseCharacters()[0]->name + "(Clone)");
    EXPECT_EQ(camera->transform().localPosition().z, m.cameraZPositions[0]);
    // Every bone the clips pose exists on the figure.
    EXPECT_EQ(m.animator->boundBoneCount(), static_cast<int>(m.animator->controller->bones().size()));

    f.Click("ChangeAnimationButton");
    EXPECT_TRUE(m.animator->GetCurrentAnimatorStateInfo(0).IsName(ShowcaseAnimations()[1]));

    // Eight clicks reach the ninth character, one more brings the group.
    for (int i = 0; i < 9; ++i) f.Click("ChangeCharacterButton");
    EXPECT_EQ(m.transform().childCount(), 9);
    EXPECT_EQ(camera->transform().localPosition().z, m.cameraZPositions[1]);
    // The group stands round the camera's turning point.
    glm::vec3 centre(0.0f);
    // Adds a ninth of each position, which gives the mean of the nine.
    for (Transform* child : m.transform().children()) centre += child->position() / 9.0f;
    EXPECT_LT(std::abs(centre.x), 1.0f);
    EXPECT_LT(std::abs(centre.z), 1.0f);

    // The camera turns until the turn button stops it.
    Transform& rig = *camera->transform().parent();
    glm::vec3 before = rig.forward();
    f.Frames(30);
    // A dot product under 0.999 means a turn of more than about 2.5 degrees; the check after the
    // stop allows only about a quarter of a degree.
    EXPECT_LT(glm::dot(before, rig.forward()), 0.999f);
    f.Click("RotateCameraButton");
    // Read again, since the rig kept turning until the click.
    before = rig.forward();
    f.Frames(30);
    EXPECT_GT(glm::dot(before, rig.forward()), 0.99999f);

    f.Click("ChangeCharacterButton");
    EXPECT_EQ(m.currentCharacter->name, ShowcaseCharacters()[0]->name + "(Clone)");
    EXPECT_EQ(m.transform().childCount(), 0);
    EXPECT_EQ(Log::WarningCount() + Log::ErrorCount(), 0);
}
