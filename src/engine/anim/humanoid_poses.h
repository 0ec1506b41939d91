#pragma once
// Procedural clips for a biped rig named the way character tools name it ("Bip001" by default):
//
//   Bip001                      at the feet, on the ground
//     Bip001 Pelvis
//       Bip001 Spine
//         Bip001 Head
//         Bip001 L UpperArm > Bip001 L Forearm
//         Bip001 R UpperArm > Bip001 R Forearm
//       Bip001 L Thigh > Bip001 L Calf
//       Bip001 R Thigh > Bip001 R Calf
//
// Rest frames follow the model: x to the character's right, y up, z forward; legs and arms hang
// down (-y) from their joints. Clips turn bones relative to their rest pose and scale offsets by the
// pelvis height, so any model size works. Clip names are the caller's (controllers name them).
#include "engine/anim/animation_clip.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace engine {

class Scene;
class Transform;

enum class HumanoidBone
{
    Root,
    Pelvis,
    Spine,
    Head,
    LeftThigh,
    LeftCalf,
    RightThigh,
    RightCalf,
    LeftUpperArm,
    LeftForearm,
    RightUpperArm,
    RightForearm,
    Count
};

struct HumanoidClipOptions
{
    std::string name;
    float length = 0.0f;    // seconds; 0 keeps the clip's own default
    float amplitude = 1.0f; // scales every swing and offset
    std::string rigPrefix = "Bip001";
};

class HumanoidPoses
{
public:
    static constexpr int kBoneCount = static_cast<int>(HumanoidBone::Count);

    static std::string BoneName(HumanoidBone bone, std::string_view prefix = "Bip001");
    // The root is its own parent.
    static HumanoidBone Parent(HumanoidBone bone);
    // Rest position relative to the parent for a figure about 1.8 units tall.
    static glm::vec3 RestPosition(HumanoidBone bone);
    // Creates the rig's bone objects (names, hierarchy, rest positions) under `parent`; returns the root.
    static Transform& CreateRig(Scene& scene, Transform& parent, std::string_view prefix = "Bip001");

    static AnimationClipPtr Idle(const HumanoidClipOptions& options); // loops, 2 s: breathing, arms at rest
    static AnimationClipPtr Walk(const HumanoidClipOptions& options); // loops, 0.8 s per stride pair
    static AnimationClipPtr Run(const HumanoidClipOptions& options);  // loops, 0.5 s, leaning forward
    // once, 0.7 s: two-handed overhead strike.
    static AnimationClipPtr Attack(const HumanoidClipOptions& options);
    // once, 1.2 s: falls flat on the back (or face down) and stays there.
    static AnimationClipPtr Die(const HumanoidClipOptions& options, bool backward = true);
    static AnimationClipPtr Dance(const HumanoidClipOptions& options);   // loops, 1 s: hip sway, arms out
    static AnimationClipPtr Victory(const HumanoidClipOptions& options); // loops, 1 s: arms up, two hops
    static AnimationClipPtr Fall(const HumanoidClipOptions& options); // loops, 0.6 s: arms flailing mid-air
};

} // namespace engine
