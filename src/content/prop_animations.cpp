/*
 * Builds the animator controllers that move interface props by code: each clip is a length, a loop
 * flag, a list of bone names and a function that writes a pose for a given time. That time is a
 * fraction of the clip from 0 to 1, not seconds, so changing a length rescales the whole motion.
 * The file-local builders assemble states and transitions, and the public getters run each builder
 * once and then hand the same controller to every caller.
 */
#include "content/prop_animations.h"

#include "engine/anim/pose_math.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

using engine::AnimationClipPtr;
using engine::AnimatorController;
using engine::AnimatorTransition;
using engine::Pose;
using engine::posemath::Keys;

namespace {

constexpr float kTau = glm::two_pi<float>();

glm::quat Turn(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// The pose function addresses bones by their index in this list, so the order of the names and the
// indices used in the lambda must change together.
AnimationClipPtr Clip(std::string name, float length, bool loop, std::vector<std::string> bones,
                      engine::PoseFunction pose)
{
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    clip->bones = std::move(bones);
    clip->pose = std::move(pose);
    return clip;
}

// No transition joins the two states, so the opening has to be started by state name.
std::shared_ptr<AnimatorController> MakeChest()
{
    auto c = std::make_shared<AnimatorController>("Chest");
    const std::vector<std::string> bones = {"", PropAnimations::kChestLid};
    c->AddState("Idle", Clip("Chest Idle", 2.4f, true, bones, [](float t, Pose& p) {
                    // A whole number of sine cycles makes the last frame meet the first, so the
                    // loop has no jump.
                    float s = std::sin(kTau * t);
                    p.Scale(0, {1.0f + 0.02f * s, 1.0f - 0.02f * s, 1.0f});
                }));
    c->AddState(
        PropAnimations::kChestOpenState, Clip("Loot Box Open", 0.9f, false, bones, [](float t, Pose& p) {
            // Rattle, burst open, settle.
            float shake = t < 0.3f ? std::sin(t * 90.0f) * (1.0f - t / 0.3f) * 7.0f : 0.0f;
            // The swing starts at up to 7 degrees and fades to zero exactly at 0.3, so the angle
            // does not snap when the shake ends.
            p.Rotate(0, Turn(shake));
            float squash = Keys(
                t,
                {{0.0f, 0.0f}, {0.3f, 0.0f}, {0.38f, -0.14f}, {0.52f, 0.1f}, {0.7f, -0.03f}, {0.85f, 0.0f}});
            // Width moves against height: at 0.38 squash is -0.14, giving 1.084 wide and 0.86
            // high.
            p.Scale(0, {1.0f - 0.6f * squash, 1.0f + squash, 1.0f});
            float lift = Keys(t, {{0.0f, 0.0f}, {0.32f, 0.0f}, {0.5f, 70.0f}, {0.75f, 46.0f}, {1.0f, 50.0f}});
            float tip = Keys(t, {{0.0f, 0.0f}, {0.32f, 0.0f}, {0.5f, 28.0f}, {0.75f, 18.0f}, {1.0f, 20.0f}});
            // The lid drifts sideways as it rises, ending at (-15, 50) for a lift of 50. The last
            // keys are not zero, which leaves the lid open.
            p.Translate(1, {-0.3f * lift, lift, 0.0f});
            p.Rotate(1, Turn(tip));
        }));
    c->SetDefaultState("Idle");
    return c;
}

std::shared_ptr<AnimatorController> MakeKey()
{
    auto c = std::make_shared<AnimatorController>("Key");
    const std::vector<std::string> bones = {""};
    c->AddState("Idle", Clip("Key Idle", 2.0f, true, bones,
                             [](float t, Pose& p) { p.Rotate(0, Turn(6.0f * std::sin(kTau * t))); }));
    c->AddState("Used", Clip("Key Used", 0.6f, false, bones, [](float t, Pose& p) {
                    float turn = Keys(t, {{0.0f, 0.0f}, {0.35f, -90.0f}, {1.0f, -100.0f}});
                    // Size ends at zero, so the key stays invisible in this state until the bool
                    // is cleared.
                    float size = Keys(t, {{0.0f, 1.0f}, {0.2f, 1.2f}, {0.45f, 1.05f}, {1.0f, 0.0f}});
                    p.Rotate(0, Turn(turn));
                    p.Scale(0, glm::vec3(size, size, 1.0f));
                }));
    c->AddBool(PropAnimations::kKeyUsedParameter, false);
    c->SetDefaultState("Idle");
    c->AddTransition("Idle", AnimatorTransition::To("Used").If(PropAnimations::kKeyUsedParameter));
    c->AddTransition("Used", AnimatorTransition::To("Idle").IfNot(PropAnimations::kKeyUsedParameter));
    return c;
}

std::shared_ptr<AnimatorController> MakeSpin()
{
    auto c = std::make_shared<AnimatorController>("Spin");
    c->AddState("Spin", Clip("Spin", 12.0f, true, {""}, [](float t, Pose& p) {
                    p.Rotate(0, Turn(-360.0f * t));
                    // Two pulses per turn, one every 6 seconds.
                    float breathe = 1.0f + 0.05f * std::sin(2.0f * kTau * t);
                    p.Scale(0, glm::vec3(breathe, breathe, 1.0f));
                }));
    return c;
}

std::shared_ptr<AnimatorController> MakeDragHint()
{
    auto c = std::make_shared<AnimatorController>("DragHint");
    c->AddState(
        "Drag", Clip("Drag", 1.8f, true, {""}, [](float t, Pose& p) {
            // Press (shrink a little), sweep right and back as a finger carving a channel.
            float press = Keys(t, {{0.0f, 1.0f}, {0.1f, 0.88f}, {0.85f, 0.88f}, {1.0f, 1.0f}});
            // Both offsets wait until 0.12, just after the press is complete at 0.1, and return to
            // zero at 1.0 so the loop closes.
            float x = Keys(t, {{0.0f, 0.0f}, {0.12f, 0.0f}, {0.45f, 220.0f}, {0.8f, -60.0f}, {1.0f, 0.0f}});
            float y = Keys(t, {{0.0f, 0.0f}, {0.12f, 0.0f}, {0.45f, 90.0f}, {0.8f, 160.0f}, {1.0f, 0.0f}});
            p.Translate(0, {x, y, 0.0f});
            p.Scale(0, glm::vec3(press, press, 1.0f));
        }));
    return c;
}

} // namespace

std::shared_ptr<AnimatorController> PropAnimations::ChestController()
{
    // Built on the first call and shared afterwards, so a change made through the returned pointer
    // reaches every chest.
    static const auto controller = MakeChest();
    return controller;
}

std::shared_ptr<AnimatorController> PropAnimations::KeyController()
{
    static const auto controller = MakeKey();
    return controller;
}

std::shared_ptr<AnimatorController> PropAnimations::SpinController()
{
    static const auto controller = MakeSpin();
    return controller;
}

std::shared_ptr<AnimatorController> PropAnimations::DragHintController()
{
    static const auto controller = MakeDragHint();
    return controller;
}
