/*
 * Checks what an Animator writes to its bones: binding by name, wrapping and holding, return to
 * rest, cross-fades, culling and cloning, then the ready-made humanoid clips on their rig. Most
 * tests add states to a controller, spawn a model, play a state and read a transform back after
 * some frames of 1/60 s. Slide clips make this readable, since the arm's x gives the phase and its
 * y tells which clip posed it. The first state added is the one an animator runs when nothing was
 * played.
 */
#include "anim_fixture.h"

#include "engine/anim/humanoid_poses.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using engineanimtest::AnimFixture;
using engineanimtest::kArmRest;
using engineanimtest::SlideClip;

TEST(AnimatorPose, FindsBonesByNameOrPathAndPosesThemAtTheClipPhase)
{
    // A bare name and a path from the animator's object must both reach the same arm.
    for (const char* bone : {"Arm", "Bip001/Arm"}) {
        AnimFixture f;
        f.controller->AddState("slide", SlideClip("Slide", 1.0f, false, 7.0f, bone));
        Animator& a = f.Spawn();
        a.Play("slide", 0, 0.5f);
        // Advancing by zero applies the pose without moving time, so the phase is exactly the 0.5
        // given to Play and the values can be compared for equality.
        a.Advance(0.0f);
        EXPECT_EQ(a.boundBoneCount(), 1) << bone;
        EXPECT_EQ(AnimFixture::ArmOf(a).localPosition(), glm::vec3(0.5f, 7.0f, 0.0f)) << bone;
    }
}

TEST(AnimatorPose, TheEmptyBoneNameIsTheAnimatorsOwnObject)
{
    AnimFixture f;
    auto pulse = std::make_shared<AnimationClip>();
    pulse->name = "KeyPulse";
    pulse->bones = {""};
    pulse->pose = [](float t, Pose& p) { p.Scale(0, glm::vec3(1.0f + t)); };
    f.controller->AddState("pulse", pulse);
    Animator& a = f.Spawn();
    // Set after the animator was added but before its first pose, and still counted as the rest
    // scale that the clip multiplies.
    a.transform().SetLocalScale(glm::vec3(2.0f));
    a.Play("pulse", 0, 0.5f);
    a.Advance(0.0f);
    EXPECT_EQ(a.transform().localScale(), glm::vec3(3.0f)); // rest 2, times 1.5
}

TEST(AnimatorPose, LoopingClipsWrapAndOneShotsHoldTheirLastPose)
{
    AnimFixture f;
    f.controller->AddState("loop", SlideClip("Loop", 0.5f, true));
    f.controller->AddState("once", SlideClip("Once", 0.5f, false));
    Animator& looping = f.Spawn("Looping");
    Animator& once = f.Spawn("Once");
    once.Play("once");
    // 0.75 s over a 0.5 s clip is a normalized time of 1.5. The loop keeps counting past 1 but
    // poses at the fraction 0.5, while the one-shot is held at phase 1.
    f.Frames(45); // 0.75 s
    EXPECT_NEAR(AnimFixture::ArmOf(looping).localPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(looping.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4);
    EXPECT_FLOAT_EQ(AnimFixture::ArmOf(once).localPosition().x, 1.0f);
}

TEST(AnimatorPose, ABoneTheNewStateLeavesAloneReturnsToRest)
{
    AnimFixture f;
    f.controller->AddState("slide", SlideClip("Slide", 1.0f, true, 3.0f));
    // This clip names no bones, so nothing in it would overwrite the arm. The arm gets back to
    // rest only if the animator restores what the earlier state had moved.
    f.controller->AddState("still", engineanimtest::Clip("Still", 1.0f, true));
    Animator& a = f.Spawn();
    f.Frames(10);
    EXPECT_NE(AnimFixture::ArmOf(a).localPosition(), kArmRest);
    a.Play("still");
    f.Frames(1);
    EXPECT_EQ(AnimFixture::ArmOf(a).localPosition(), kArmRest);
}

TEST(AnimatorPose, CrossFadeBlendsFromTheOldPoseToTheNew)
{
    AnimFixture f;
    f.controller->AddState("low", SlideClip("Low", 1.0f, true, 0.0f));
    f.controller->AddState("high", SlideClip("High", 1.0f, true, 10.0f));
    Animator& a = f.Spawn();
    f.Frames(1);
    // The new state counts as current as soon as the fade starts, though its pose is still being
    // mixed in. The fade takes 30 frames: after 15 the weight is one half, so y lies midway
    // between 0 and 10, and after 31 it is over.
    a.CrossFade("high", 0.5f);
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(AnimFixture::Is(a, "high"));
    f.Frames(15); // halfway
    EXPECT_NEAR(AnimFixture::ArmOf(a).localPosition().y, 5.0f, 0.05f);
    f.Frames(16);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_FLOAT_EQ(AnimFixture::ArmOf(a).localPosition().y, 10.0f);
}

TEST(AnimatorPose, CulledAnimatorsKeepTimeButLeaveBonesAlone)
{
    struct Case
    {
        bool applyPose;
        int stride;
        bool moves;
    };
    // Six frames are 0.1 s of a 1 s clip, so normalized time must read 0.1 in all four cases. Only
    // the pose differs: it is withheld by applyPose false or by stride 0, while a stride of 3
    // still poses at least once within six frames.
    for (auto [applyPose, stride, moves] :
         {Case{true, 1, true}, Case{false, 1, false}, Case{true, 0, false}, Case{true, 3, true}}) {
        AnimFixture f;
        f.controller->AddState("slide", SlideClip("Slide", 1.0f, true));
        Animator& a = f.Spawn();
        a.applyPose = applyPose;
        Animator::SetPoseStride(stride);
        f.Frames(6);
        // The stride is static and so shared by all animators; it goes back to 1 before the checks
        // so that later cases and tests are not affected.
        Animator::SetPoseStride(1);
        EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4);
        EXPECT_EQ(AnimFixture::ArmOf(a).localPosition() != kArmRest, moves) << applyPose << " " << stride;
    }
}

TEST(AnimatorClone, EachCloneAnimatesItsOwnBones)
{
    AnimFixture f;
    f.controller->AddState("low", SlideClip("Low", 1.0f, true, 1.0f));
    f.controller->AddState("high", SlideClip("High", 1.0f, true, 2.0f));

    // From a live, already animating object: the clone's bones are its own and it starts afresh.
    Animator& source = f.Spawn("Soldier");
    f.Frames(3);
    source.Play("high");
    f.Frames(1);
    // The source is in "high" at this point, yet its copy reports the default "low". Its bone is
    // already bound before any frame has run.
    Animator& live = *Instantiate(source.gameObject()).GetComponent<Animator>();
    EXPECT_TRUE(AnimFixture::Is(live, "low"));
    EXPECT_EQ(live.boundBoneCount(), 1);

    // From a template that never ran.
    Scene templates(Scene::Kind::Templates);
    // The prefab lives in a template scene and is not animated itself, which is why its arm is
    // expected at rest below while its copy is posed.
    Animator& prefab = AnimFixture::BuildModel(templates, f.controller, "Prefab");
    Animator& fromPrefab = *Instantiate(prefab.gameObject()).GetComponent<Animator>();
    fromPrefab.Play("high", 0, 0.5f);

    f.Frames(1);
    EXPECT_FLOAT_EQ(AnimFixture::ArmOf(source).localPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(AnimFixture::ArmOf(live).localPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(AnimFixture::ArmOf(fromPrefab).localPosition().y, 2.0f);
    EXPECT_EQ(AnimFixture::ArmOf(prefab).localPosition(), kArmRest);
    EXPECT_NE(&AnimFixture::ArmOf(live), &AnimFixture::ArmOf(source));

    // Moving one does not move the other.
    live.Play("high", 0, 0.25f);
    source.Play("low", 0, 0.75f);
    f.Frames(1);
    EXPECT_NEAR(AnimFixture::ArmOf(live).localPosition().x, 0.25f + 1.0f / 60.0f, 1e-4);
    EXPECT_NEAR(AnimFixture::ArmOf(source).localPosition().x, 0.75f + 1.0f / 60.0f, 1e-4);
}

TEST(AnimatorPose, AMissingBoneIsReportedOncePerControllerAndSkipped)
{
    AnimFixture f;
    f.controller->AddState("slide", SlideClip("Slide", 1.0f, true, 0.0f, "Bip001 Tail"));
    // The log keeps a running total, so only the difference counts. Two animators on one
    // controller, over two frames, may add a single warning between them.
    int before = Log::WarningCount();
    Animator& a = f.Spawn("A");
    Animator& b = f.Spawn("B");
    f.Frames(2);
    EXPECT_EQ(Log::WarningCount(), before + 1);
    EXPECT_EQ(a.boundBoneCount(), 0);
    EXPECT_EQ(AnimFixture::ArmOf(b).localPosition(), kArmRest);
}

namespace {

// A character with the standard rig and one state for each kind of humanoid clip. The model
// reference is initialized from the base's scene, which is built first; the rig is then hung below
// it before a test adds an animator.
struct HumanoidFixture : enginetest::SceneFixture
{
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Humanoid");
    GameObject& model = scene.CreateGameObject("Character");
    HumanoidFixture()
    {
        HumanoidPoses::CreateRig(scene, model.transform());
        controller->AddState("idle", HumanoidPoses::Idle({.name = "Idle"}));
        controller->AddState("Walking", HumanoidPoses::Walk({.name = "Walk"}));
        controller->AddState("Run", HumanoidPoses::Run({.name = "Run"}));
        controller->AddState("Attack01", HumanoidPoses::Attack({.name = "2H@Attack01"}));
        controller->AddState("DyingBackward", HumanoidPoses::Die({.name = "Death"}, true));
        controller->AddState("Death02_A", HumanoidPoses::Die({.name = "MW@Death02"}, false));
        controller->AddState("Salsa", HumanoidPoses::Dance({.name = "Salsa"}));
        controller->AddState("Victory", HumanoidPoses::Victory({.name = "Victory"}));
        controller->AddState("Fall1", HumanoidPoses::Fall({.name = "Fall"}));
    }
    glm::vec3 World(HumanoidBone bone) const
    {
        // Position in the world, so it includes the motion of the parents up to the character and
        // not just the bone's own.
        return scene.Find(("Character/" + PathTo(bone)).c_str())->transform().position();
    }
    static std::string PathTo(HumanoidBone bone)
    {
        std::string path = HumanoidPoses::BoneName(bone);
        // Climbs from the bone to the root, putting each parent's name in front. For the root
        // itself the loop does not run and the path is just its name; for a child of the root it
        // is "root/child" with the real bone names.
        for (HumanoidBone b = bone; b != HumanoidBone::Root;) {
            b = HumanoidPoses::Parent(b);
            path = HumanoidPoses::BoneName(b) + "/" + path;
        }
        return path;
    }
};

} // namespace

TEST(HumanoidPoses, EveryClipBindsTheWholeRigAndMovesItSanely)
{
    HumanoidFixture f;
    Animator& a = f.model.AddComponent<Animator>();
    a.controller = f.controller;
    int warnings = Log::WarningCount();
    for (int s = 0; s < f.controller->stateCount(); ++s) {
        const std::string& state = f.controller->state(s).name;
        // The explicit time 0 puts each state at its start, so the first frame is a fair reference
        // for the movement measured after it.
        a.Play(state, 0, 0.0f);
        glm::vec3 handAtStart{0.0f};
        bool moved = false;
        // 40 frames are two thirds of a second. The hand must at some point be more than 0.01 from
        // where it was on the first frame; returning later does not matter, because `moved` stays
        // set.
        for (int frame = 0; frame < 40; ++frame) {
            f.Frames(1);
            glm::vec3 hand = f.World(HumanoidBone::RightForearm);
            glm::vec3 knee = f.World(HumanoidBone::LeftCalf);
            // One NaN or infinite coordinate makes the whole sum non-finite, so a single check
            // covers both bones.
            ASSERT_TRUE(std::isfinite(hand.x + hand.y + hand.z + knee.x + knee.y + knee.z)) << state;
            if (frame == 0) handAtStart = hand;
            moved = moved || glm::distance(hand, handAtStart) > 0.01f;
        }
        EXPECT_TRUE(moved) << state;
    }
    EXPECT_EQ(a.boundBoneCount(), HumanoidPoses::kBoneCount);
    EXPECT_EQ(Log::WarningCount(), warnings);
}

TEST(HumanoidPoses, WalkSwingsTheLegsInOppositePhase)
{
    HumanoidFixture f;
    Animator& a = f.model.AddComponent<Animator>();
    a.controller = f.controller;
    a.Play("Walking", 0, 0.25f); // left leg fully forward
    a.Advance(0.0f);
    float left = f.World(HumanoidBone::LeftCalf).z, right = f.World(HumanoidBone::RightCalf).z;
    EXPECT_GT(left, 0.1f);
    EXPECT_LT(right, -0.1f);
    // Half a cycle later the legs have changed places: the left calf, ahead at positive z before,
    // is now behind.
    a.Play("Walking", 0, 0.75f);
    a.Advance(0.0f);
    EXPECT_LT(f.World(HumanoidBone::LeftCalf).z, -0.1f);
}

TEST(HumanoidPoses, DeathsEndLyingOnTheGroundInTheirDirection)
{
    struct Case
    {
        const char* state;
        float headSide; // sign of the head's z at the end
    };
    for (auto [state, side] : {Case{"DyingBackward", -1.0f}, Case{"Death02_A", 1.0f}}) {
        HumanoidFixture f;
        Animator& a = f.model.AddComponent<Animator>();
        a.controller = f.controller;
        // Taken before the death plays, and used to scale the limits so that they do not depend on
        // the rig's size.
        float standing = f.World(HumanoidBone::Head).y;
        a.Play(state);
        f.Frames(90);
        glm::vec3 head = f.World(HumanoidBone::Head);
        EXPECT_LT(head.y, 0.3f * standing) << state;
        // Multiplying by the side lets one comparison serve both directions: a head at z -1.5 with
        // side -1 gives 1.5, as does +1.5 with side 1. It must lie at least 0.8 of the standing
        // height away.
        EXPECT_GT(head.z * side, 0.8f * standing) << state;
    }
}

TEST(AnimatorClone, ABoneMovedOutOfTheModelIsNotAnimatedByTheClone)
{
    AnimFixture f;
    f.controller->AddState("slide", SlideClip("Slide", 1.0f, true, 4.0f));
    Animator& source = f.Spawn("Soldier");
    f.Frames(1);
    Transform& arm = AnimFixture::ArmOf(source);
    arm.SetParent(nullptr); // e.g. a weapon bone handed to another object
    // With the source switched off, any movement of the arm could come only from the clone. The
    // clone is made from a disabled animator, so it is enabled explicitly below.
    source.SetEnabled(false);
    glm::vec3 before = arm.localPosition();
    Animator& clone = *Instantiate(source.gameObject()).GetComponent<Animator>();
    clone.SetEnabled(true);
    f.Frames(3);
    EXPECT_EQ(arm.localPosition(), before);
    EXPECT_EQ(clone.boundBoneCount(), 0);
}
