#pragma once
// What a clip's pose function writes through. A pose starts as the rest pose of the animator's bones
// (their local pose when the animator first bound them); the clip overrides what it animates. Bone
// slots are indices into the clip's own bone list, so a clip never looks names up while playing.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <span>

namespace engine {

struct BonePose
{
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Which parts of a bone's pose a clip wrote (bit flags).
enum BoneChannel : uint8_t
{
    kChannelPosition = 1,
    kChannelRotation = 2,
    kChannelScale = 4
};

class Pose
{
public:
    // `slots[i]` is the animator bone written for clip slot i (negative: none).
    Pose(std::span<BonePose> bones, std::span<const BonePose> rest, std::span<uint8_t> written,
         std::span<const int> slots)
        : bones_(bones), rest_(rest), written_(written), slots_(slots)
    {}

    int slotCount() const { return static_cast<int>(slots_.size()); }
    // The bone's pose before the clip touched it; identity for a slot out of range.
    const BonePose& rest(int slot) const;
    const BonePose& current(int slot) const;

    void SetLocalPosition(int slot, glm::vec3 position);
    void SetLocalRotation(int slot, glm::quat rotation);
    void SetLocalScale(int slot, glm::vec3 scale);
    // Relative to what is there already (the rest pose, unless the clip wrote the bone before).
    void Translate(int slot, glm::vec3 offset);
    // Turns the bone about its own axes: rotation = current * delta.
    void Rotate(int slot, glm::quat delta);
    // Same, in degrees (Z, then X, then Y, as Transform uses them).
    void RotateEuler(int slot, glm::vec3 degrees);
    void Scale(int slot, glm::vec3 factor);

private:
    BonePose* Bone(int slot, uint8_t channel);

    std::span<BonePose> bones_;
    std::span<const BonePose> rest_;
    std::span<uint8_t> written_;
    std::span<const int> slots_;
};

} // namespace engine
