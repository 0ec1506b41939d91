#pragma once
// The biped skeleton every character model is built on, named the way character tools name it:
//
//   Bip001                                   at the feet
//     Bip001 Pelvis                          hips
//       Bip001 Spine                         lower torso (the bone the clips bend)
//         Bip001 Spine1
//           Bip001 Spine2                    chest
//             Bip001 Neck > Bip001 Head
//             Bip001 L Clavicle > Bip001 L UpperArm > Bip001 L Forearm > [Bip001 L Hand, shield]
//             Bip001 R Clavicle > Bip001 R UpperArm > Bip001 R Forearm > [Bip001 R Hand, weapon]
//       Bip001 L Thigh > Bip001 L Calf
//       Bip001 R Thigh > Bip001 R Calf
//
// The names the engine's humanoid clips look for ("Bip001 Spine", "Bip001 R UpperArm" …) are all
// there, so those clips play on it; the extra links (Spine1, Spine2, the clavicles) are where the
// power-up finds the weapon: child 1 of the right forearm.
//
// Rest frames: x to the character's right, y up, z forward (the character faces +Z); limbs hang down
// (-y) from their joints. Sizes are in model units: a figure stands kHeight tall at scale 1.
#include "engine/core/scene.h"
#include "engine/core/transform.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>

class CharacterRig
{
public:
    enum Bone
    {
        kRoot,
        kPelvis,
        kSpine,
        kSpine1,
        kSpine2,
        kNeck,
        kHead,
        kLeftClavicle,
        kLeftUpperArm,
        kLeftForearm,
        kLeftHand,
        kRightClavicle,
        kRightUpperArm,
        kRightForearm,
        kRightHand,
        kLeftThigh,
        kLeftCalf,
        kRightThigh,
        kRightCalf,
        kBoneCount
    };

    // Height of the top of a bare head above the feet, model units.
    static constexpr float kHeight = 0.34f;
    // The forearm that holds the weapon, from the model root, and the weapon's place among its children.
    static constexpr const char* kWeaponForearmPath =
        "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 R Clavicle/Bip001 R UpperArm/"
        "Bip001 R Forearm";
    static constexpr int kWeaponChildIndex = 1;
    // The left forearm's second child holds a shield, when the character carries one.
    static constexpr int kShieldChildIndex = 1;

    static std::string Name(Bone bone);
    static Bone Parent(Bone bone);
    // Rest position relative to the parent bone, model units, for a figure of normal build; `bulk`
    // widens shoulders and hips.
    static glm::vec3 RestPosition(Bone bone, float bulk = 1.0f);
    // Lengths of the limb segments (joint to joint), model units.
    static float UpperArmLength();
    static float ForearmLength();
    static float ThighLength();
    static float CalfLength();
    // Design units to model units: the models are drawn at a nominal 2.0 units to the head's top.
    static constexpr float kUnit = kHeight / 2.0f;

    // Creates the bones under `parent` (its last children, in the order of the tree above) and fills
    // `bones` with them; returns the root.
    static engine::Transform& Create(engine::Scene& scene, engine::Transform& parent,
                                     engine::Transform* (&bones)[kBoneCount], float bulk = 1.0f);
};
