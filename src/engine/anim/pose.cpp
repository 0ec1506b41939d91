/*
 * Lets a clip pose bones by slot number, with slots_ turning each slot into a bone index. Every
 * write goes through Bone, which marks the channel in written_ before it hands out the pose to
 * change. A slot without a bone reads as identity and drops what is written to it.
 */
#include "engine/anim/pose.h"

#include "engine/core/transform.h"

namespace engine {
namespace {
const BonePose kIdentity{};
}

const BonePose& Pose::rest(int slot) const
{
    if (slot < 0 || slot >= slotCount()) return kIdentity;
    // Only negative entries are tested, so the rest must be valid indices into bones_, rest_ and
    // written_ alike.
    int bone = slots_[static_cast<size_t>(slot)];
    return bone >= 0 ? rest_[static_cast<size_t>(bone)] : kIdentity;
}

const BonePose& Pose::current(int slot) const
{
    if (slot < 0 || slot >= slotCount()) return kIdentity;
    int bone = slots_[static_cast<size_t>(slot)];
    return bone >= 0 ? bones_[static_cast<size_t>(bone)] : kIdentity;
}

BonePose* Pose::Bone(int slot, uint8_t channel)
{
    if (slot < 0 || slot >= slotCount()) return nullptr;
    int bone = slots_[static_cast<size_t>(slot)];
    if (bone < 0) return nullptr;
    // Flags add up: a bone moved (1) and then turned (2) holds 3.
    written_[static_cast<size_t>(bone)] |= channel;
    return &bones_[static_cast<size_t>(bone)];
}

void Pose::SetLocalPosition(int slot, glm::vec3 position)
{
    if (BonePose* b = Bone(slot, kChannelPosition)) b->position = position;
}

void Pose::SetLocalRotation(int slot, glm::quat rotation)
{
    if (BonePose* b = Bone(slot, kChannelRotation)) b->rotation = rotation;
}

void Pose::SetLocalScale(int slot, glm::vec3 scale)
{
    if (BonePose* b = Bone(slot, kChannelScale)) b->scale = scale;
}

void Pose::Translate(int slot, glm::vec3 offset)
{
    if (BonePose* b = Bone(slot, kChannelPosition)) b->position += offset;
}

void Pose::Rotate(int slot, glm::quat delta)
{
    // Quaternion products depend on order; delta * rotation would turn about the parent's axes
    // instead.
    if (BonePose* b = Bone(slot, kChannelRotation)) b->rotation = b->rotation * delta;
}

void Pose::RotateEuler(int slot, glm::vec3 degrees) { Rotate(slot, EulerToQuat(degrees)); }

void Pose::Scale(int slot, glm::vec3 factor)
{
    if (BonePose* b = Bone(slot, kChannelScale)) b->scale *= factor;
}

} // namespace engine
