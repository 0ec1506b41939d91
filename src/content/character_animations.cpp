/*
 * Assembles two animator controllers from procedural clips: some come from HumanoidPoses, the rest
 * are pose functions written here against the CharacterRig bones. Build registers the same states
 * for both kinds and varies only the strike's length and the state that follows it. Each
 * controller is made on its first request and then shared, so a change to one reaches every model
 * that uses it. StateNames repeats the registered names by hand and has to be kept in step with
 * Build.
 */
#include "content/character_animations.h"
#include "engine/anim/pose_math.h"

#include "content/character_rig.h"
#include "engine/anim/humanoid_poses.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <initializer_list>

using engine::AnimationClipPtr;
using engine::AnimatorController;
using engine::AnimatorTransition;
using engine::HumanoidPoses;
using engine::Pose;
using B = CharacterRig::Bone;

namespace {

constexpr float kTau = glm::two_pi<float>();

using namespace engine::posemath;

// Pelvis offsets are multiplied by this, so one clip suits rigs of different height. A rest height
// of zero or less would cancel or flip the motion, hence the fallback to 1.
float HipHeight(const Pose& p)
{
    float h = p.rest(B::kPelvis).position.y;
    return h > 0.0f ? h : 1.0f;
}

// A clip over the whole rig; its slots are the CharacterRig bones.
AnimationClipPtr RigClip(std::string name, float length, bool loop, engine::PoseFunction pose)
{
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    // The pose functions address bones by enum value, so slot i has to hold the name of bone i;
    // another order would move the wrong limbs.
    for (int i = 0; i < CharacterRig::kBoneCount; ++i)
        clip->bones.push_back(CharacterRig::Name(static_cast<B>(i)));
    clip->pose = std::move(pose);
    return clip;
}

// A bare name leaves length at 0 and amplitude at 1; Named("Walking", 0.46f, 0.9f) sets both.
engine::HumanoidClipOptions Named(std::string name, float length = 0.0f, float amplitude = 1.0f)
{
    engine::HumanoidClipOptions o;
    o.name = std::move(name);
    o.length = length;
    o.amplitude = amplitude;
    return o;
}

// Fists up, knees bent, weight bouncing: ready for the next blow.
AnimationClipPtr CombatIdle()
{
    return RigClip("CombatIdle01", 1.1f, true, [](float t, Pose& p) {
        // One whole sine period per clip, so the last pose meets the first and the loop shows no
        // jump.
        float bob = std::sin(kTau * t);
        // The pelvis stays lowered throughout, between 0.075 and 0.045 of the hip height below
        // rest.
        p.Translate(B::kPelvis, {0.0f, (-0.06f + 0.015f * bob) * HipHeight(p), 0.0f});
        p.Rotate(B::kLeftThigh, Swing(22.0f));
        p.Rotate(B::kRightThigh, Swing(8.0f));
        p.Rotate(B::kLeftCalf, Swing(-30.0f));
        p.Rotate(B::kRightCalf, Swing(-22.0f));
        p.Rotate(B::kSpine, Lean(10.0f + 2.0f * bob) * Twist(-12.0f));
        // Lean and twist run against the spine's, which keeps the face roughly forward while the
        // torso is bent and turned.
        p.Rotate(B::kHead, Lean(-8.0f) * Twist(10.0f));
        // The bob enters the two arms with opposite signs, so one fist rises as the other drops:
        // 44 and 24 degrees at its peak.
        p.Rotate(B::kLeftUpperArm, Raise(14.0f, true) * Swing(40.0f + 4.0f * bob));
        p.Rotate(B::kRightUpperArm, Raise(10.0f, false) * Swing(28.0f - 4.0f * bob));
        p.Rotate(B::kLeftForearm, Swing(75.0f));
        p.Rotate(B::kRightForearm, Swing(60.0f));
    });
}

// Crouch, spring up with the arms thrown high, tuck, land softly.
AnimationClipPtr Jump()
{
    return RigClip("jump", 0.9f, false, [](float t, Pose& p) {
        float h = HipHeight(p);
        // Pelvis height as a share of the hip height: a dip to -0.16, the peak of 0.55 at t = 0.6,
        // and a second dip at 0.78 that absorbs the landing.
        float lift = Keys(
            t, {{0.0f, 0.0f}, {0.22f, -0.16f}, {0.42f, 0.5f}, {0.6f, 0.55f}, {0.78f, -0.14f}, {1.0f, 0.0f}});
        // Leg bend from 0 to 1, timed against lift: full in the crouch, zero at 0.36 for the
        // push-off, 0.8 for the tuck in the air and 0.9 just after the landing dip. Shift the keys
        // of both curves together, or the feet lose the ground.
        float bend = Keys(t, {{0.0f, 0.0f},
                              {0.22f, 1.0f},
                              {0.36f, 0.0f},
                              {0.52f, 0.8f},
                              {0.7f, 0.2f},
                              {0.8f, 0.9f},
                              {1.0f, 0.0f}});
        float arms = Keys(
            t,
            {{0.0f, 0.0f}, {0.22f, -30.0f}, {0.42f, 160.0f}, {0.7f, 120.0f}, {0.85f, 20.0f}, {1.0f, 0.0f}});
        p.Translate(B::kPelvis, {0.0f, lift * h, 0.0f});
        p.Rotate(B::kLeftThigh, Swing(50.0f * bend));
        p.Rotate(B::kRightThigh, Swing(50.0f * bend));
        // The knee folds further than the hip, 90 degrees against 50 at full bend, so the shin
        // tilts back under the thigh.
        p.Rotate(B::kLeftCalf, Swing(-90.0f * bend));
        p.Rotate(B::kRightCalf, Swing(-90.0f * bend));
        p.Rotate(B::kSpine, Lean(18.0f * bend));
        p.Rotate(B::kLeftUpperArm, Raise(15.0f, true) * Swing(arms));
        p.Rotate(B::kRightUpperArm, Raise(15.0f, false) * Swing(arms));
        p.Rotate(B::kLeftForearm, Swing(20.0f));
        p.Rotate(B::kRightForearm, Swing(20.0f));
    });
}

// Knees give way, then the body topples over sideways and lies still.
AnimationClipPtr DeathSideways(std::string name)
{
    return RigClip(std::move(name), 1.2f, false, [](float t, Pose& p) {
        float h = HipHeight(p);
        float kneel = Keys(t, {{0.0f, 0.0f}, {0.1f, 0.15f}, {0.4f, 1.0f}, {1.0f, 1.0f}});
        // The fall starts at 0.35, just before the knees are fully bent at 0.4. It reaches 88
        // degrees, rebounds to 80 and settles at 86; stillness after that last key depends on Keys
        // holding its final value.
        float topple = Keys(t, {{0.0f, 0.0f}, {0.35f, 0.0f}, {0.7f, 88.0f}, {0.78f, 80.0f}, {0.86f, 86.0f}});
        p.Translate(B::kPelvis, {0.0f, -0.45f * kneel * h, 0.0f});
        p.Rotate(B::kLeftThigh, Swing(75.0f * kneel));
        p.Rotate(B::kRightThigh, Swing(60.0f * kneel));
        p.Rotate(B::kLeftCalf, Swing(-120.0f * kneel));
        p.Rotate(B::kRightCalf, Swing(-105.0f * kneel));
        // Rolling the root tips the whole figure over as one piece; the spine and head rolls below
        // only add slack to it.
        p.Rotate(B::kRoot, Roll(topple));
        p.Rotate(B::kSpine, Lean(25.0f * kneel) * Roll(-10.0f * kneel));
        p.Rotate(B::kHead, Lean(-20.0f * kneel) * Roll(15.0f * kneel));
        p.Rotate(B::kLeftUpperArm, Raise(50.0f * kneel, true) * Swing(30.0f * kneel));
        p.Rotate(B::kRightUpperArm, Raise(20.0f * kneel, false) * Swing(-20.0f * kneel));
        p.Rotate(B::kLeftForearm, Swing(40.0f * kneel));
        p.Rotate(B::kRightForearm, Swing(20.0f * kneel));
    });
}

// Tumbling through the air: head over heels, arms and legs flailing.
AnimationClipPtr Tumble()
{
    // Root and pelvis keep their rest pose, so this clip changes the posture and not the height or
    // heading of the body. All motion is whole sine and cosine periods, which keeps the loop
    // seamless.
    return RigClip("Fall2", 0.8f, true, [](float t, Pose& p) {
        float s = std::sin(kTau * t), c = std::cos(kTau * t);
        p.Rotate(B::kSpine, Lean(-20.0f + 15.0f * s) * Roll(10.0f * c));
        p.Rotate(B::kHead, Lean(-15.0f * s));
        // The arms swing half a cycle apart: with s = 1 the left is at 170 degrees and the right
        // at 10.
        p.Rotate(B::kLeftUpperArm, Raise(70.0f, true) * Swing(90.0f + 80.0f * s));
        p.Rotate(B::kRightUpperArm, Raise(70.0f, false) * Swing(90.0f - 80.0f * s));
        p.Rotate(B::kLeftForearm, Swing(40.0f + 20.0f * c));
        p.Rotate(B::kRightForearm, Swing(40.0f - 20.0f * c));
        // Both thighs swing around 20 degrees in opposition, 60 and -20 with s = 1.
        p.Rotate(B::kLeftThigh, Swing(40.0f * s + 20.0f));
        p.Rotate(B::kRightThigh, Swing(-40.0f * s + 20.0f));
        p.Rotate(B::kLeftCalf, Swing(-50.0f - 20.0f * c));
        p.Rotate(B::kRightCalf, Swing(-50.0f + 20.0f * c));
    });
}

std::shared_ptr<AnimatorController> Build(const char* name, bool enemy)
{
    auto c = std::make_shared<AnimatorController>(name);
    // Brisk enough for a crowd that trots forward at several units per second.
    auto idle = HumanoidPoses::Idle(Named("idle"));
    c->AddState("idle", idle);
    // A state of its own beside "idle": the names differ in case, and callers may ask for either.
    c->AddState("Idle", HumanoidPoses::Idle(Named("Idle")));
    // Walking is the run cycle too, slightly slower and with a smaller swing than "Run".
    c->AddState("Walking", HumanoidPoses::Run(Named("Walking", 0.46f, 0.9f)));
    c->AddState("Run", HumanoidPoses::Run(Named("Run", 0.42f)));
    // State and clip names differ here and in the Death states; the clip names carry the prefixes
    // declared in CharacterAnimations, so renaming one side alone breaks lookups by prefix.
    c->AddState("Attack01", HumanoidPoses::Attack(Named("2H@Attack01", enemy ? 0.8f : 0.7f)));
    c->AddState("DyingBackward", HumanoidPoses::Die(Named("DyingBackward"), true));
    c->AddState("Salsa", HumanoidPoses::Dance(Named("Salsa", 0.9f)));
    c->AddState("Victory", HumanoidPoses::Victory(Named("Victory")));
    c->AddState("Fall1", HumanoidPoses::Fall(Named("Fall1")));
    c->AddState("Fall2", Tumble());
    c->AddState("CombatIdle01", CombatIdle());
    // The death states get no transition below, so a fallen character stays in its state until
    // something else is played.
    c->AddState("Death02_A", HumanoidPoses::Die(Named("MW@Death02_A"), true));
    c->AddState("Death03_A", HumanoidPoses::Die(Named("MW@Death03_A", 1.1f), false));
    c->AddState("Death04_A", DeathSideways("MW@Death04_A"));
    c->AddState("jump", Jump());
    c->AddFloat("Motion", 0.0f);
    c->SetDefaultState("idle");

    // A strike plays to its end and hands over to the stance, so a unit that keeps striking swings
    // again and again instead of freezing at the end of the blow.
    c->AddTransition("Attack01",
                     AnimatorTransition::AtEnd(enemy ? "CombatIdle01" : "idle").FadeSeconds(0.08f));
    // Both kinds land in "idle", enemies included. The jump's lift, bend and arm curves all end at
    // 0, so a short fade is enough.
    c->AddTransition("jump", AnimatorTransition::AtEnd("idle").FadeSeconds(0.1f));
    return c;
}

} // namespace

std::shared_ptr<AnimatorController> CharacterAnimations::SoldierController()
{
    // Built on the first call; C++ guarantees that a function-local static is initialised once,
    // even with concurrent callers.
    static const std::shared_ptr<AnimatorController> controller = Build("Soldier", false);
    return controller;
}

std::shared_ptr<AnimatorController> CharacterAnimations::EnemyController()
{
    static const std::shared_ptr<AnimatorController> controller = Build("Enemy", true);
    return controller;
}

const std::vector<std::string>& CharacterAnimations::StateNames()
{
    // Same fifteen names, in the same order, as the AddState calls in Build. A state added there
    // has to be added here as well.
    static const std::vector<std::string> names = {
        "idle",  "Idle",  "Walking",      "Run",       "Attack01",  "DyingBackward", "Salsa", "Victory",
        "Fall1", "Fall2", "CombatIdle01", "Death02_A", "Death03_A", "Death04_A",     "jump"};
    return names;
}
