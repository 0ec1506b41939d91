/*
 * Checks the animation controllers of soldiers, enemies and props against what the game asks of
 * them: state names, clip names, where a clip leads when it ends, and the poses themselves. Some
 * tests only look things up in a controller. Others build an AnimatedModel, which puts a clone of
 * a library figure into a scene of its own, then call Play, let frames run and read the state or
 * the bones' positions. Each Play is followed by at least one frame before anything is read.
 */
#include "content/character_animations.h"
#include "content/character_library.h"
#include "content/character_rig.h"
#include "content/prop_animations.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// The state names the game's components play, spelled as the game spells them.
const std::vector<std::string> kSoldierStates = {"idle",  "Walking", "Attack01", "DyingBackward",
                                                 "Salsa", "Victory", "Fall1",    "Fall2"};
const std::vector<std::string> kEnemyStates = {"CombatIdle01", "Attack01", "Death02_A", "Death03_A",
                                               "Death04_A",    "idle",     "jump"};
// The template kit's character and the showcase.
const std::vector<std::string> kKitStates = {"Run", "Idle"};

// Model and animator point into the scene that the fixture owns, so they are valid only as long as
// this object lives.
struct AnimatedModel
{
    enginetest::SceneFixture f;
    GameObject* model = nullptr;
    Animator* animator = nullptr;

    explicit AnimatedModel(bool enemy, int index = 0)
    {
        CharacterLibrary& library = CharacterLibrary::Shared();
        // A clone is animated, so the library's shared template keeps its pose for the other
        // tests.
        model = &f.scene.Instantiate(enemy ? *library.Enemy(index) : *library.Soldier(index));
        animator = model->GetComponent<Animator>();
        f.Frames(1);
    }
    // Searches the whole tree below the model by name, using a stack instead of recursion. A name
    // that is not found gives the model's own root, so the result is always a usable reference,
    // but then its position is the figure's and not a bone's.
    Transform& Bone(CharacterRig::Bone b) const
    {
        std::string name = CharacterRig::Name(b);
        std::vector<Transform*> todo{&model->transform()};
        while (!todo.empty()) {
            Transform* t = todo.back();
            todo.pop_back();
            if (t->gameObject().name == name) return *t;
            for (Transform* c : t->children()) todo.push_back(c);
        }
        return model->transform();
    }
    // Gives an empty string when layer 0 plays nothing or its clip is missing, so a comparison
    // fails instead of reading through null.
    std::string ClipName() const
    {
        AnimatorClipInfoList clips = animator->GetCurrentAnimatorClipInfo(0);
        return clips.empty() || !clips[0].clip ? "" : clips[0].clip->name;
    }
    // Counts sixty frames to the second and drops any fraction: 0.2 seconds runs 12 frames, 3
    // seconds 180.
    void Seconds(float s) { f.Frames(static_cast<int>(s * 60.0f)); }
};

} // namespace

TEST(CharacterAnimations, ControllersHoldEveryStateTheGamePlays)
{
    for (const auto& controller :
         {CharacterAnimations::SoldierController(), CharacterAnimations::EnemyController()}) {
        // Both controllers are held to all three lists, so a soldier must also know the enemy
        // states and the other way round.
        for (const auto* list : {&kSoldierStates, &kEnemyStates, &kKitStates})
            for (const std::string& state : *list)
                EXPECT_GE(controller->FindState(state), 0) << controller->name() << " lacks " << state;
        for (const std::string& state : CharacterAnimations::StateNames())
            EXPECT_GE(controller->FindState(state), 0) << state;
        int motion = controller->FindParameter("Motion");
        // The index is used just below, where a negative one would turn into a huge size_t.
        ASSERT_GE(motion, 0);
        EXPECT_EQ(controller->parameters()[static_cast<size_t>(motion)].type, AnimatorParameterType::Float);
        EXPECT_EQ(controller->defaultState(), controller->FindState("idle"));
    }
}

TEST(CharacterAnimations, AttackAndDeathClipsCarryTheNamesTheGuardsTest)
{
    for (const auto& controller :
         {CharacterAnimations::SoldierController(), CharacterAnimations::EnemyController()}) {
        const AnimatorState& attack = controller->state(controller->FindState("Attack01"));
        ASSERT_TRUE(attack.clip);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the name begins with the prefix.
        EXPECT_EQ(attack.clip->name.rfind("2H@Attack", 0), 0u) << attack.clip->name;
        for (const char* death : {"Death02_A", "Death03_A", "Death04_A"}) {
            const AnimatorState& s = controller->state(controller->FindState(death));
            ASSERT_TRUE(s.clip);
            EXPECT_EQ(s.clip->name.rfind("MW@Death", 0), 0u) << s.clip->name;
            // A looping death would begin again from its first pose instead of leaving the body
            // down.
            EXPECT_FALSE(s.clip->loop) << death;
        }
        // No other clip may look like a strike or a death to the guards.
        for (int i = 0; i < controller->stateCount(); ++i) {
            const AnimatorState& s = controller->state(i);
            // The check runs both ways: these states must have the prefix and all others must not.
            // DyingBackward does not begin with Death0, so its clip may not carry the death
            // prefix.
            bool isAttack = s.name == "Attack01";
            bool isDeath = s.name.rfind("Death0", 0) == 0;
            EXPECT_EQ(s.clip->name.rfind("2H@Attack", 0) == 0, isAttack) << s.name;
            EXPECT_EQ(s.clip->name.rfind("MW@Death", 0) == 0, isDeath) << s.name;
        }
    }
}

TEST(CharacterAnimations, AStrikeEndsInTheStanceSoRepeatedStrikesSwingAgain)
{
    struct Case
    {
        bool enemy;
        const char* stance;
    };
    for (Case c : {Case{false, "idle"}, Case{true, "CombatIdle01"}}) {
        AnimatedModel m(c.enemy);
        m.animator->Play("Attack01");
        // After 12 frames the strike is still running; 60 frames later it must have ended in the
        // stance.
        m.Seconds(0.2f);
        EXPECT_EQ(m.ClipName(), "2H@Attack01");
        m.Seconds(1.0f);
        EXPECT_TRUE(m.animator->GetCurrentAnimatorStateInfo(0).IsName(c.stance)) << c.stance;
        // From the stance, a second Play must show the strike again after a single frame.
        m.animator->Play("Attack01");
        m.f.Frames(1);
        EXPECT_EQ(m.ClipName(), "2H@Attack01");
    }
}

TEST(CharacterAnimations, MovesReadAsWhatTheyAre)
{
    // Walking swings the legs to and fro.
    {
        AnimatedModel m(false, 1);
        m.animator->Play("Walking");
        // The starting values are the wrong way round, so that the first frame replaces both.
        float least = 1.0f, most = -1.0f;
        for (int i = 0; i < 40; ++i) {
            m.f.Frames(1);
            // The calf bone starts at the knee. Taking off the model's position leaves only the
            // swing of the leg, not any movement of the whole figure.
            glm::vec3 knee = m.Bone(CharacterRig::kLeftCalf).position() - m.model->transform().position();
            least = std::min(least, knee.z), most = std::max(most, knee.z);
        }
        EXPECT_GT(most - least, 0.25f * CharacterRig::ThighLength());
    }
    // Dying lays the body on the ground and keeps it there.
    for (const char* death : {"DyingBackward", "Death02_A", "Death03_A", "Death04_A"}) {
        AnimatedModel m(true, 2);
        // Taken before the death plays, as the measure for how low the head must end up.
        float standing = m.Bone(CharacterRig::kHead).position().y;
        m.animator->Play(death);
        m.Seconds(3.0f);
        EXPECT_LT(m.Bone(CharacterRig::kHead).position().y, 0.45f * standing) << death;
        // Three seconds on, the state must still be the death itself, with no way back to a
        // stance.
        EXPECT_TRUE(m.animator->GetCurrentAnimatorStateInfo(0).IsName(death)) << death;
    }
    // The victory throws the arms up; the jump leaves the ground and lands back in idle.
    {
        AnimatedModel m(false, 2);
        m.animator->Play("Victory");
        m.Seconds(0.5f);
        EXPECT_GT(m.Bone(CharacterRig::kRightHand).position().y, m.Bone(CharacterRig::kHead).position().y);
    }
    {
        AnimatedModel m(true, 4);
        float pelvis = m.Bone(CharacterRig::kPelvis).position().y;
        m.animator->Play("jump");
        float highest = pelvis;
        for (int i = 0; i < 60; ++i) {
            m.f.Frames(1);
            // The peak is gathered over every frame, because by the last one the figure may have
            // landed already.
            highest = std::max(highest, m.Bone(CharacterRig::kPelvis).position().y);
        }
        EXPECT_GT(highest, pelvis * 1.3f);
        // Together with the 60 frames above this makes a second and a half, by which time the jump
        // must have handed over to idle.
        m.Seconds(0.5f);
        EXPECT_TRUE(m.animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    }
}

TEST(PropAnimations, ChestOpensAndKeysAreUsedUp)
{
    auto chest = PropAnimations::ChestController();
    EXPECT_GE(chest->FindState("Loot Box Open"), 0);
    auto key = PropAnimations::KeyController();
    int used = key->FindParameter("KeyUsed");
    ASSERT_GE(used, 0);
    EXPECT_EQ(key->parameters()[static_cast<size_t>(used)].type, AnimatorParameterType::Bool);

    enginetest::SceneFixture f;
    GameObject& icon = f.scene.CreateGameObject("Key");
    auto& animator = icon.AddComponent<Animator>();
    // A plain object is enough here, as the key's clips are judged only by the scale of the object
    // that carries the animator.
    animator.controller = key;
    f.Frames(10);
    EXPECT_NEAR(icon.transform().localScale().x, 1.0f, 1e-4f);
    animator.SetBool("KeyUsed", true);
    f.Frames(60);
    // The key vanishes by shrinking, so its used state is read from the scale.
    EXPECT_LT(icon.transform().localScale().x, 0.05f);
    animator.SetBool("KeyUsed", false);
    // Clearing the flag must bring the full size back within two frames, so the same icon can
    // serve again.
    f.Frames(2);
    EXPECT_NEAR(icon.transform().localScale().x, 1.0f, 1e-4f);
}
