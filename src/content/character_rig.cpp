/*
 * Builds the biped skeleton as a tree of game objects from three lookups keyed by the same
 * enumeration: a bone's name, its parent and its rest offset. Create walks the enumeration once
 * and asks each lookup in turn, so a new bone needs an entry in all three. Offsets are written in
 * design units and leave here scaled to model units; nothing is kept between calls.
 */
#include "content/character_rig.h"

#include "engine/core/game_object.h"

#include <algorithm>

namespace {

using B = CharacterRig::Bone;

// Design units: the bare head's top at 2.0, the feet at 0.
constexpr float kHipHeight = 0.86f;
// The segment lengths serve both as rest offsets of the next joint and as the public lengths, so
// the two cannot drift apart.
constexpr float kUpperArm = 0.28f;
constexpr float kForearm = 0.26f;
constexpr float kThigh = 0.38f;
// No bone sits at the end of the calf, so this is not a rest offset. The leg ends at 0.86 - 0.06 -
// 0.38 - 0.34 = 0.08 above the root.
constexpr float kCalf = 0.34f;

} // namespace

std::string CharacterRig::Name(Bone bone)
{
    static constexpr const char* kNames[] = {
        "Bip001",         "Bip001 Pelvis",     "Bip001 Spine",      "Bip001 Spine1",     "Bip001 Spine2",
        "Bip001 Neck",    "Bip001 Head",       "Bip001 L Clavicle", "Bip001 L UpperArm", "Bip001 L Forearm",
        "Bip001 L Hand",  "Bip001 R Clavicle", "Bip001 R UpperArm", "Bip001 R Forearm",  "Bip001 R Hand",
        "Bip001 L Thigh", "Bip001 L Calf",     "Bip001 R Thigh",    "Bip001 R Calf"};
    // Catches a missing or extra name but not two swapped ones: the order has to follow Bone by
    // hand.
    static_assert(std::size(kNames) == kBoneCount);
    return kNames[std::clamp(static_cast<int>(bone), 0, kBoneCount - 1)];
}

CharacterRig::Bone CharacterRig::Parent(Bone bone)
{
    switch (bone) {
    case kPelvis:
        return kRoot;
    case kSpine:
    case kLeftThigh:
    case kRightThigh:
        return kPelvis;
    case kSpine1:
        return kSpine;
    case kSpine2:
        return kSpine1;
    case kNeck:
    case kLeftClavicle:
    case kRightClavicle:
        return kSpine2;
    case kHead:
        return kNeck;
    case kLeftUpperArm:
        return kLeftClavicle;
    case kLeftForearm:
        return kLeftUpperArm;
    case kLeftHand:
        return kLeftForearm;
    case kRightUpperArm:
        return kRightClavicle;
    case kRightForearm:
        return kRightUpperArm;
    case kRightHand:
        return kRightForearm;
    case kLeftCalf:
        return kLeftThigh;
    case kRightCalf:
        return kRightThigh;
    default:
        // The root is its own parent here, so a walk up the tree must stop at kRoot.
        return kRoot;
    }
}

glm::vec3 CharacterRig::RestPosition(Bone bone, float bulk)
{
    glm::vec3 p(0.0f);
    switch (bone) {
    case kPelvis:
        p = {0.0f, kHipHeight, 0.0f};
        break;
    case kSpine:
        p = {0.0f, 0.08f, 0.0f};
        break;
    case kSpine1:
    case kSpine2:
        p = {0.0f, 0.14f, 0.0f};
        break;
    case kNeck:
        p = {0.0f, 0.18f, 0.0f};
        break;
    case kHead:
        p = {0.0f, 0.06f, 0.0f};
        break;
    case kLeftClavicle:
        // Bulk stretches x alone, so heights stay put. A shoulder joint lies 0.05 + 0.17 = 0.22
        // from the midline at bulk 1 and 0.264 at bulk 1.2.
        p = {-0.05f * bulk, 0.12f, 0.0f};
        break;
    case kRightClavicle:
        p = {0.05f * bulk, 0.12f, 0.0f};
        break;
    case kLeftUpperArm:
        p = {-0.17f * bulk, -0.02f, 0.0f};
        break;
    case kRightUpperArm:
        p = {0.17f * bulk, -0.02f, 0.0f};
        break;
    case kLeftForearm:
    case kRightForearm:
        p = {0.0f, -kUpperArm, 0.0f};
        break;
    case kLeftHand:
    case kRightHand:
        p = {0.0f, -kForearm, 0.0f};
        break;
    case kLeftThigh:
        p = {-0.12f * bulk, -0.06f, 0.0f};
        break;
    case kRightThigh:
        p = {0.12f * bulk, -0.06f, 0.0f};
        break;
    case kLeftCalf:
    case kRightCalf:
        p = {0.0f, -kThigh, 0.0f};
        break;
    default:
        break;
    }
    // One unit is 0.34 / 2 = 0.17, so the pelvis ends up at 0.86 * 0.17 = 0.1462.
    return p * kUnit;
}

float CharacterRig::UpperArmLength() { return kUpperArm * kUnit; }
float CharacterRig::ForearmLength() { return kForearm * kUnit; }
float CharacterRig::ThighLength() { return kThigh * kUnit; }
float CharacterRig::CalfLength() { return kCalf * kUnit; }

engine::Transform& CharacterRig::Create(engine::Scene& scene, engine::Transform& parent,
                                        engine::Transform* (&bones)[kBoneCount], float bulk)
{
    // Parents come before their children in the enumeration, and siblings in the order the tree
    // lists them, so the hand is always its forearm's first child.
    for (int i = 0; i < kBoneCount; ++i) {
        auto bone = static_cast<Bone>(i);
        // Parent gives a lower-numbered bone for each bone but the root, so this slot is already
        // filled. A bone enumerated ahead of its parent would read an unset pointer.
        engine::Transform& p = bone == kRoot ? parent : *bones[Parent(bone)];
        engine::GameObject& go = scene.CreateGameObject(Name(bone), &p);
        go.transform().SetLocalPosition(RestPosition(bone, bulk));
        bones[i] = &go.transform();
    }
    return *bones[kRoot];
}
