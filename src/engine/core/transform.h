#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the parent/child tree.
// Angles in degrees, Euler order as the authoring tools use it: Z, then X, then Y.
#include "engine/core/object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class Space
{
    Self,
    World
};

// Changes of a transform that a scene system can ask to hear about (Transform::Watch).
enum TransformChange : uint8_t
{
    kParentOrScaleChanged = 1, // a new parent, or a new local scale: lossy scale and ancestry below
    kLocalPoseChanged = 2,     // local position, rotation or scale
    kLayerChanged = 4,         // the layer of the transform's object
};

class alignas(64) Transform : public Object
{
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}

    GameObject& gameObject() const { return *gameObject_; }

    // --- hierarchy
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a path of child names ("Bip001/Bip001 Pelvis"); null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();

    // --- local pose
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p)
    {
        localPosition_ = p;
        MarkWorldChanged();
        Changed(kLocalPoseChanged);
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q)
    {
        localRotation_ = glm::normalize(q);
        MarkWorldChanged();
        Changed(kLocalPoseChanged);
    }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s)
    {
        localScale_ = s;
        MarkWorldChanged();
        Changed(kParentOrScaleChanged | kLocalPoseChanged);
    }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    // --- world pose
    glm::vec3 position() const;
    void SetPosition(glm::vec3 p);
    glm::quat rotation() const;
    void SetRotation(glm::quat q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(glm::vec3 p, glm::quat q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localMatrix() const;
    // The world matrix is kept and recomputed only after this transform or one of its ancestors
    // moved, parent first; a frame that reads it many times (renderer, physics, game code) pays once.
    glm::mat4 worldMatrix() const
    {
        if (worldDirty_) UpdateWorldMatrix();
        return glm::mat4(world_);
    }
    glm::mat4 localToWorldMatrix() const { return worldMatrix(); }
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(glm::vec3 p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1)); }
    glm::vec3 InverseTransformPoint(glm::vec3 p) const
    {
        return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1));
    }
    glm::vec3 TransformDirection(glm::vec3 d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(glm::vec3 d) const { return glm::inverse(rotation()) * d; }

    void Translate(glm::vec3 delta, Space space = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = glm::vec3(0, 1, 0));

    // A system that keeps something derived from this transform (the physics world: scale, ancestry,
    // pose relative to a body, layer) asks to hear of these TransformChange bits. The next such change
    // goes to OnTransformChanged of the scene's systems and ends the request for the bits it names;
    // the system asks again once it has looked, if it still cares. Transforms nobody watches report
    // nothing, so moving them costs one test of a byte.
    void Watch(unsigned changes) { watched_ = static_cast<uint8_t>(watched_ | changes); }
    unsigned watched() const { return watched_; }

private:
    friend class Scene;
    friend class GameObject;
    void Changed(unsigned changes)
    {
        if (watched_ & changes) Report(changes);
    }
    void Report(unsigned changes);
    void RemoveChild(Transform* child);
    // Marks this world matrix and its whole subtree stale. A stale transform's descendants are
    // always stale too (a matrix is only brought up to date after its parent's), so marking stops
    // at the first one already stale, and at this one's children when they are known to be stale:
    // a unit moved every step whose pieces nobody looked at since need not visit each piece.
    void MarkWorldChanged()
    {
        if (worldDirty_) return;
        worldDirty_ = true;
        if (childrenStale_) return;
        for (Transform* child : children_) child->MarkWorldChanged();
        childrenStale_ = true;
    }
    void AddChild(Transform* child)
    {
        children_.push_back(child);
        childrenStale_ = false;
    }
    void UpdateWorldMatrix() const;

    // Laid out by cache line, because a crowd's frame touches thousands of transforms, one or two
    // lines each: placing one (animated bones, bodies after a step) writes the first line only, and
    // bringing its world matrix up to date reads the first two.
    mutable bool worldDirty_ = true;
    uint8_t watched_ = 0; // TransformChange bits a system asked for
    // Every child's matrix is stale; cleared when one of them is brought up to date or added.
    mutable bool childrenStale_ = false;
    Transform* parent_ = nullptr;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    // Affine, so its last row (0, 0, 0, 1) is not kept: 48 bytes a transform instead of 64.
    alignas(64) mutable glm::mat4x3 world_{1.0f};
    glm::vec3 localScale_{1.0f};

    GameObject* gameObject_;
    std::vector<Transform*> children_;
};

// Euler angles in degrees (Z, then X, then Y) to a rotation and back; angles come back in [0, 360).
glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(glm::quat q);

} // namespace engine
