/*
 * Builds looping and one-shot clips for a twelve-bone biped from formulas instead of stored
 * keyframes, and can create the matching rig. The clip functions wrap a lambda in MakeClip, which
 * lists the bones in HumanoidBone order; that order ties together pose slots, name suffixes and
 * rig creation. The lambdas take a time t, where 0 to 1 is one pass of the clip, and turn bones by
 * angles in degrees. Walk and Run share Gait for the limbs and add their own spine and pelvis
 * motion. Pelvis offsets are multiplied by the pelvis rest height to suit the model's size.
 */
#include "engine/anim/humanoid_poses.h"
#include "engine/anim/pose_math.h"

#include "engine/core/scene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <initializer_list>

namespace engine {
namespace {

using B = HumanoidBone;
constexpr float kTau = glm::two_pi<float>();

// The enum value doubles as the index into a clip's bone list, so reordering HumanoidBone also
// means reordering kSuffix.
int Slot(B bone) { return static_cast<int>(bone); }

using namespace engine::posemath;

// Unit for the pelvis offsets. A rest height that is zero or negative falls back to 1, so the
// offsets neither vanish nor change sign.
float PelvisHeight(const Pose& pose)
{
    float h = pose.rest(Slot(B::Pelvis)).position.y;
    return h > 0.0f ? h : 1.0f;
}

// A length of zero, below zero or NaN selects the default. The bones are added in enum order,
// which is what lets the pose functions address them through Slot.
AnimationClipPtr MakeClip(const HumanoidClipOptions& o, float defaultLength, bool loop, PoseFunction pose)
{
    auto clip = std::make_shared<AnimationClip>();
    clip->name = o.name;
    clip->length = o.length > 0.0f ? o.length : defaultLength;
    clip->loop = loop;
    for (int i = 0; i < HumanoidPoses::kBoneCount; ++i)
        clip->bones.push_back(HumanoidPoses::BoneName(static_cast<B>(i), o.rigPrefix));
    clip->pose = std::move(pose);
    return clip;
}

// Legs and arms of a gait: `swing` degrees of thigh swing, `knee` of knee bend in the forward swing,
// arms counter-swinging by `arm` with elbows bent by `elbow`.
void Gait(Pose& p, float phase, float swing, float knee, float arm, float elbow)
{
    // With Walk's 25 and 35 degrees: at phase 0 the thighs are level and the left knee is bent by
    // 35; a quarter cycle later the left thigh is 25 forward, the right 25 back, and both knees
    // are straight.
    float s = std::sin(phase), c = std::cos(phase);
    p.Rotate(Slot(B::LeftThigh), Swing(swing * s));
    p.Rotate(Slot(B::RightThigh), Swing(-swing * s));
    // Knees bend backwards while the leg travels forward.
    p.Rotate(Slot(B::LeftCalf), Swing(-knee * std::max(0.0f, c)));
    // Half a cycle after the left knee. Clamping at zero keeps a knee straight while its leg
    // travels back, instead of bending it the wrong way.
    p.Rotate(Slot(B::RightCalf), Swing(-knee * std::max(0.0f, -c)));
    // Opposite in sign to the thigh on the same side, so the left arm goes back as the left leg
    // goes forward.
    p.Rotate(Slot(B::LeftUpperArm), Swing(-arm * s));
    p.Rotate(Slot(B::RightUpperArm), Swing(arm * s));
    p.Rotate(Slot(B::LeftForearm), Swing(elbow));
    p.Rotate(Slot(B::RightForearm), Swing(elbow));
}

} // namespace

std::string HumanoidPoses::BoneName(HumanoidBone bone, std::string_view prefix)
{
    static constexpr const char* kSuffix[] = {
        "",         " Pelvis", " Spine",      " Head",      " L Thigh",    " L Calf",
        " R Thigh", " R Calf", " L UpperArm", " L Forearm", " R UpperArm", " R Forearm"};
    // Out-of-range values are clamped, so Count gives the last suffix instead of reading past the
    // table.
    int i = std::clamp(Slot(bone), 0, kBoneCount - 1);
    return std::string(prefix) + kSuffix[i];
}

HumanoidBone HumanoidPoses::Parent(HumanoidBone bone)
{
    switch (bone) {
    case B::Pelvis:
        return B::Root;
    case B::Spine:
    case B::LeftThigh:
    case B::RightThigh:
        return B::Pelvis;
    case B::Head:
    case B::LeftUpperArm:
    case B::RightUpperArm:
        return B::Spine;
    case B::LeftCalf:
        return B::LeftThigh;
    case B::RightCalf:
        return B::RightThigh;
    case B::LeftForearm:
        return B::LeftUpperArm;
    case B::RightForearm:
        return B::RightUpperArm;
    // Covers Root itself as well as Count, so a walk up the parents ends at Root.
    default:
        return B::Root;
    }
}

glm::vec3 HumanoidPoses::RestPosition(HumanoidBone bone)
{
    // Offsets add up along the chain: the head joint sits at 0.95 + 0.12 + 0.5 = 1.57 and a calf
    // joint at 0.95 - 0.05 - 0.42 = 0.48.
    switch (bone) {
    case B::Pelvis:
        return {0.0f, 0.95f, 0.0f};
    case B::Spine:
        return {0.0f, 0.12f, 0.0f};
    case B::Head:
        return {0.0f, 0.5f, 0.0f};
    case B::LeftThigh:
        return {-0.1f, -0.05f, 0.0f};
    case B::RightThigh:
        return {0.1f, -0.05f, 0.0f};
    case B::LeftCalf:
    case B::RightCalf:
        return {0.0f, -0.42f, 0.0f};
    case B::LeftUpperArm:
        return {-0.2f, 0.42f, 0.0f};
    case B::RightUpperArm:
        return {0.2f, 0.42f, 0.0f};
    case B::LeftForearm:
    case B::RightForearm:
        return {0.0f, -0.28f, 0.0f};
    default:
        return {0.0f, 0.0f, 0.0f};
    }
}

Transform& HumanoidPoses::CreateRig(Scene& scene, Transform& parent, std::string_view prefix)
{
    Transform* made[kBoneCount] = {};
    // Parents come before their children in the enumeration.
    for (int i = 0; i < kBoneCount; ++i) {
        auto bone = static_cast<B>(i);
        // Root is tested first because Parent(Root) is Root, whose entry in made is still null at
        // that point.
        Transform& p = bone == B::Root ? parent : *made[Slot(Parent(bone))];
        GameObject& go = scene.CreateGameObject(BoneName(bone, prefix), &p);
        go.transform().SetLocalPosition(RestPosition(bone));
        made[i] = &go.transform();
    }
    return *made[0];
}

AnimationClipPtr HumanoidPoses::Idle(const HumanoidClipOptions& o)
{
    // Copied into the lambda by value, because the clip can outlive the options passed by
    // reference.
    float a = o.amplitude;
    return MakeClip(o, 2.0f, true, [a](float t, Pose& p) {
        float s = std::sin(kTau * t);
        p.Rotate(Slot(B::Spine), Lean(2.0f * a * s));
        // The head leans against the spine that carries it, 1.5 degrees to its 2, so it stays
        // nearly level.
        p.Rotate(Slot(B::Head), Lean(-1.5f * a * s));
        // The second argument of Raise is true for left arms and false for right ones, here and in
        // the other clips.
        p.Rotate(Slot(B::LeftUpperArm), Raise(5.0f * a, true) * Swing(3.0f * a * s));
        p.Rotate(Slot(B::RightUpperArm), Raise(5.0f * a, false) * Swing(3.0f * a * s));
        p.Rotate(Slot(B::LeftForearm), Swing(8.0f * a));
        p.Rotate(Slot(B::RightForearm), Swing(8.0f * a));
        p.Translate(Slot(B::Pelvis), {0.0f, 0.006f * a * PelvisHeight(p) * s, 0.0f});
    });
}

AnimationClipPtr HumanoidPoses::Walk(const HumanoidClipOptions& o)
{
    float a = o.amplitude;
    return MakeClip(o, 0.8f, true, [a](float t, Pose& p) {
        float phase = kTau * t;
        // Gait leaves the spine and pelvis alone, so they are posed here.
        Gait(p, phase, 25.0f * a, 35.0f * a, 20.0f * a, 15.0f * a);
        p.Rotate(Slot(B::Spine), Twist(5.0f * a * std::sin(phase)));
        // Lowest when the legs are furthest apart, twice per cycle.
        p.Translate(Slot(B::Pelvis), {0.0f, -0.02f * a * PelvisHeight(p) * std::abs(std::sin(phase)), 0.0f});
    });
}

AnimationClipPtr HumanoidPoses::Run(const HumanoidClipOptions& o)
{
    float a = o.amplitude;
    return MakeClip(o, 0.5f, true, [a](float t, Pose& p) {
        float phase = kTau * t;
        Gait(p, phase, 45.0f * a, 70.0f * a, 45.0f * a, 70.0f * a);
        p.Rotate(Slot(B::Spine), Lean(12.0f * a) * Twist(8.0f * a * std::sin(phase)));
        // Rises above the rest height where Walk sinks below it: highest as the legs pass each
        // other, back at rest height when they are furthest apart.
        p.Translate(Slot(B::Pelvis), {0.0f, 0.04f * a * PelvisHeight(p) * std::abs(std::cos(phase)), 0.0f});
    });
}

AnimationClipPtr HumanoidPoses::Attack(const HumanoidClipOptions& o)
{
    float a = o.amplitude;
    return MakeClip(o, 0.7f, false, [a](float t, Pose& p) {
        // Wind up overhead, strike down fast, recover.
        float arms = a * Keys(t, {{0.0f, 0.0f}, {0.45f, 165.0f}, {0.6f, 25.0f}, {1.0f, 0.0f}});
        // The tracks share their key times so that arms, elbows, spine and step meet in the blow.
        // At the default 0.7 s the strike runs from 0.315 s to 0.42 s.
        float elbows = a * Keys(t, {{0.0f, 10.0f}, {0.45f, 50.0f}, {0.6f, 5.0f}, {1.0f, 10.0f}});
        float spine = a * Keys(t, {{0.0f, 0.0f}, {0.45f, -12.0f}, {0.6f, 22.0f}, {1.0f, 0.0f}});
        p.Rotate(Slot(B::Spine), Lean(spine));
        p.Rotate(Slot(B::LeftUpperArm), Raise(8.0f * a, true) * Swing(arms));
        p.Rotate(Slot(B::RightUpperArm), Raise(8.0f * a, false) * Swing(arms));
        p.Rotate(Slot(B::LeftForearm), Swing(elbows));
        p.Rotate(Slot(B::RightForearm), Swing(elbows));
        // A step into the blow.
        float step = a * Keys(t, {{0.0f, 0.0f}, {0.45f, 0.0f}, {0.6f, 20.0f}, {1.0f, 0.0f}});
        p.Rotate(Slot(B::LeftThigh), Swing(step));
        // Half the front leg's angle, backwards: at the blow the left thigh is 20 degrees forward,
        // the right 10 back with its knee bent by 20.
        p.Rotate(Slot(B::RightThigh), Swing(-0.5f * step));
        p.Rotate(Slot(B::RightCalf), Swing(-step));
    });
}

AnimationClipPtr HumanoidPoses::Die(const HumanoidClipOptions& o, bool backward)
{
    float a = o.amplitude;
    // Flips the fall, the arm swing and the head lean together; a positive lean goes forward.
    float side = backward ? -1.0f : 1.0f;
    return MakeClip(o, 1.2f, false, [a, side](float t, Pose& p) {
        // The root sits at the feet, so tipping it lays the body on the ground; a small rebound at
        // the end reads as weight.
        float fall = Keys(t, {{0.0f, 0.0f}, {0.15f, 8.0f}, {0.55f, 90.0f}, {0.65f, 84.0f}, {0.75f, 90.0f}});
        // The amplitude is left out here, so the body reaches the full 90 degrees even when the
        // limb motion is scaled down.
        p.Rotate(Slot(B::Root), Lean(side * fall));
        float limp = Keys(t, {{0.0f, 0.0f}, {0.4f, 1.0f}, {1.0f, 1.0f}});
        // The limbs reach their final pose at t = 0.4, before the body lands at 0.55. Left and
        // right use different angles, and only the left leg bends, so the body doesn't lie in a
        // symmetrical pose.
        p.Rotate(Slot(B::LeftUpperArm), Raise(70.0f * a * limp, true) * Swing(-side * 30.0f * a * limp));
        p.Rotate(Slot(B::RightUpperArm), Raise(60.0f * a * limp, false) * Swing(-side * 20.0f * a * limp));
        p.Rotate(Slot(B::LeftForearm), Swing(30.0f * a * limp));
        p.Rotate(Slot(B::RightForearm), Swing(45.0f * a * limp));
        p.Rotate(Slot(B::LeftThigh), Swing(25.0f * a * limp));
        p.Rotate(Slot(B::LeftCalf), Swing(-40.0f * a * limp));
        p.Rotate(Slot(B::Head), Lean(side * 15.0f * a * limp));
    });
}

AnimationClipPtr HumanoidPoses::Dance(const HumanoidClipOptions& o)
{
    float a = o.amplitude;
    return MakeClip(o, 1.0f, true, [a](float t, Pose& p) {
        float s = std::sin(kTau * t), c = std::cos(kTau * t);
        p.Translate(Slot(B::Pelvis), {0.05f * a * PelvisHeight(p) * s, 0.0f, 0.0f});
        p.Rotate(Slot(B::Pelvis), Roll(6.0f * a * s));
        // The spine rolls against the pelvis: at s = 1 the hips tilt by 6 and the chest ends at 6
        // - 9 = -3 degrees. The head's own 5 then brings it to 2.
        p.Rotate(Slot(B::Spine), Roll(-9.0f * a * s) * Twist(10.0f * a * c));
        // The arms pump in turn: at s = 1 the left swings to 50 degrees and the right to 10, and
        // half a cycle later they trade places.
        p.Rotate(Slot(B::LeftUpperArm), Raise(45.0f * a, true) * Swing((30.0f + 20.0f * s) * a));
        p.Rotate(Slot(B::RightUpperArm), Raise(45.0f * a, false) * Swing((30.0f - 20.0f * s) * a));
        p.Rotate(Slot(B::LeftForearm), Swing(60.0f * a));
        p.Rotate(Slot(B::RightForearm), Swing(60.0f * a));
        // One knee bends per half cycle, on the side the hips have moved away from.
        p.Rotate(Slot(B::LeftCalf), Swing(-20.0f * a * std::max(0.0f, s)));
        p.Rotate(Slot(B::RightCalf), Swing(-20.0f * a * std::max(0.0f, -s)));
        p.Rotate(Slot(B::Head), Roll(5.0f * a * s));
    });
}

AnimationClipPtr HumanoidPoses::Victory(const HumanoidClipOptions& o)
{
    float a = o.amplitude;
    return MakeClip(o, 1.0f, true, [a](float t, Pose& p) {
        float hop = std::abs(std::sin(kTau * t)); // two hops per cycle
        p.Translate(Slot(B::Pelvis), {0.0f, 0.08f * a * PelvisHeight(p) * hop, 0.0f});
        // Runs at twice the base frequency, one full wave per hop. The arms take it with opposite
        // signs, so at its peak they stand at 170 and 150 degrees.
        float wave = 10.0f * a * std::sin(2.0f * kTau * t);
        p.Rotate(Slot(B::LeftUpperArm), Raise(20.0f * a, true) * Swing(160.0f * a + wave));
        p.Rotate(Slot(B::RightUpperArm), Raise(20.0f * a, false) * Swing(160.0f * a - wave));
        p.Rotate(Slot(B::LeftForearm), Swing(15.0f * a));
        p.Rotate(Slot(B::RightForearm), Swing(15.0f * a));
        // Knees are bent most on the ground (hop = 0) and straight at the top of the hop.
        float knees = 30.0f * a * (1.0f - hop);
        // Half the knee angle forward at the thigh leaves the shin tilted equally far back, 15 and
        // 15 - 30 = -15 degrees, which keeps the feet roughly under the hips.
        p.Rotate(Slot(B::LeftThigh), Swing(0.5f * knees));
        p.Rotate(Slot(B::RightThigh), Swing(0.5f * knees));
        p.Rotate(Slot(B::LeftCalf), Swing(-knees));
        p.Rotate(Slot(B::RightCalf), Swing(-knees));
        p.Rotate(Slot(B::Head), Lean(-10.0f * a));
    });
}

AnimationClipPtr HumanoidPoses::Fall(const HumanoidClipOptions& o)
{
    float a = o.amplitude;
    return MakeClip(o, 0.6f, true, [a](float t, Pose& p) {
        // One value drives arms and legs, with opposite signs left and right. At t = 0.25 and
        // amplitude 1 the arms are raised to 135 and 85 degrees and the thighs swing to 42.5 and
        // -2.5.
        float flap = 25.0f * a * std::sin(kTau * t);
        p.Rotate(Slot(B::LeftUpperArm), Raise(110.0f * a + flap, true));
        p.Rotate(Slot(B::RightUpperArm), Raise(110.0f * a - flap, false));
        p.Rotate(Slot(B::LeftForearm), Swing(30.0f * a));
        p.Rotate(Slot(B::RightForearm), Swing(30.0f * a));
        p.Rotate(Slot(B::LeftThigh), Swing(30.0f * a + 0.5f * flap));
        p.Rotate(Slot(B::RightThigh), Swing(10.0f * a - 0.5f * flap));
        p.Rotate(Slot(B::LeftCalf), Swing(-50.0f * a));
        p.Rotate(Slot(B::RightCalf), Swing(-30.0f * a));
        p.Rotate(Slot(B::Spine), Lean(-15.0f * a));
    });
}

} // namespace engine
