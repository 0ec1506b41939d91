/*
 * Turns world poses into parent-local ones and back, keeping the matrix of the last parent seen so
 * that siblings handled in a row share it. Read and Write both fetch it through Use, and the
 * inverse waits for the first write under that parent. A transform without a parent bypasses the
 * cache.
 */
#include "engine/physics/internal/pose_cache.h"

namespace engine {

Pose PoseCache::Read(const Transform& t)
{
    const Transform* parent = t.parent();
    if (!parent) return {t.localPosition(), t.localRotation()};
    Use(parent);
    // The same expression Transform::position() evaluates.
    return {glm::vec3(matrix_ * glm::vec4(t.localPosition(), 1.0f)), t.rotation()};
}

void PoseCache::Write(Transform& t, const Pose& pose, bool rotation)
{
    const Transform* parent = t.parent();
    if (!parent) {
        t.SetLocalPosition(pose.position);
        if (rotation) t.SetLocalRotation(pose.rotation);
    } else {
        Use(parent);
        if (!hasInverse_) {
            inverse_ = glm::inverse(matrix_);
            inverseRotation_ = glm::inverse(parent->rotation());
            hasInverse_ = true;
        }
        t.SetLocalPosition(glm::vec3(inverse_ * glm::vec4(pose.position, 1.0f)));
        if (rotation) t.SetLocalRotation(inverseRotation_ * glm::normalize(pose.rotation));
    }
    // Moving a transform moves whatever hangs below it.
    if (parent_ && (parent_ == &t || parent_->IsChildOf(t))) parent_ = nullptr;
}

void PoseCache::Use(const Transform* parent)
{
    // The match is by pointer alone: after a parent is moved by other code, Forget() must come
    // first.
    if (parent == parent_) return;
    parent_ = parent;
    matrix_ = parent->localToWorldMatrix();
    hasInverse_ = false;
}

} // namespace engine
