/*
 * Keeps a tree of poses in which the local position, rotation and scale are the stored truth and
 * world values are derived from them. Pose setters write the local fields, mark the world matrices
 * below as stale and then report, in that order, so a system that hears of the change already
 * reads the new pose. World matrices are rebuilt on demand, parents first, while world rotation
 * and scale are multiplied up the parent chain on each call. World setters convert their value
 * into the parent's space and store it as a local one.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// The rightmost factor acts on a vector first, which gives the Z, X, Y order. QuatToEuler picks
// its matrix terms for this same product, so the two must change together.
glm::quat EulerToQuat(glm::vec3 degrees)
{
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// asin keeps x within 90 degrees of level, so the angles may differ from those put in while the
// rotation is the same: (100, 0, 0) comes back as about (80, 180, 180).
glm::vec3 QuatToEuler(glm::quat q)
{
    // m = Ry * Rx * Rz; glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can leave the sine slightly beyond 1, where asin would return NaN.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of straight up or down, Y and Z turn about nearly the same axis
        // and the terms used above shrink towards zero. The whole turn goes to y, and z is set to
        // 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float radians) {
        float d = glm::degrees(radians);
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which lies outside the promised
        // range.
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == parent_) return;
    // A transform cannot become a child of itself or of one of its descendants.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;
    // Read before the parent changes, since all three are computed through parent_.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->AddChild(this);
    MarkWorldChanged();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent scale of 4 gives local scale 0.5; an axis the parent scales
        // to zero takes the world value undivided.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                       div(worldScale.z, parentScale.z)});
    }
    gameObject_->OnParentChanged();
    Changed(kParentOrScaleChanged | kLocalPoseChanged);
}

void Transform::Report(unsigned changes)
{
    // With 3 watched and a change of 2, bit 2 is reported and bit 1 stays. The bits are cleared
    // before the scene is called, so a system that calls Watch again from its handler keeps its
    // new request.
    unsigned reported = watched_ & changes;
    watched_ = static_cast<uint8_t>(watched_ & ~reported);
    if (Scene* scene = gameObject_->scene()) scene->ReportTransformChange(*this, reported);
}

void Transform::RemoveChild(Transform* child)
{
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const
{
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts positions after this transform has been taken out: among three siblings the
// last place is 2, and larger values clamp to it. SetAsLastSibling relies on that clamp. The erase
// needs this transform to be in its parent's list, which SetParent maintains.
void Transform::SetSiblingIndex(int index)
{
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling()
{
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// An empty path returns this transform. Each step takes the first child of that name and does not
// go back: if two children are called "A" and just the second has a "B", "A/B" gives null.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->gameObject_->name == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root()
{
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees)
{
    localRotation_ = EulerToQuat(degrees);
    MarkWorldChanged();
    Changed(kLocalPoseChanged);
}

glm::mat4 Transform::localMatrix() const
{
    // Translation × rotation × scale, written out.
    glm::mat3 r = glm::mat3_cast(localRotation_);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(r[0] * localScale_.x, 0.0f);
    m[1] = glm::vec4(r[1] * localScale_.y, 0.0f);
    m[2] = glm::vec4(r[2] * localScale_.z, 0.0f);
    m[3] = glm::vec4(localPosition_, 1.0f);
    return m;
}

void Transform::UpdateWorldMatrix() const
{
    world_ = glm::mat4x3(parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix());
    worldDirty_ = false;
    // This child is now fresh, so the parent's next MarkWorldChanged must visit its children
    // again; with the flag left set it would stop early and this matrix would stay outdated.
    if (parent_) parent_->childrenStale_ = false;
}

glm::vec3 Transform::position() const
{
    if (!parent_) return localPosition_;
    if (worldDirty_) UpdateWorldMatrix();
    return world_[3];
}

void Transform::SetPosition(glm::vec3 p)
{
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}

glm::quat Transform::rotation() const
{
    glm::quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(glm::quat q)
{
    q = glm::normalize(q);
    // Removes the parent's world rotation: under a parent turned 90 degrees about Y, a world turn
    // of 120 degrees is stored as 30. Normalizing stops rounding from building up.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
    MarkWorldChanged();
    Changed(kLocalPoseChanged);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

// Multiplies scales axis by axis and ignores rotations between levels, so it can differ from the
// stretch in worldMatrix when a rotated child sits under a non-uniform scale.
glm::vec3 Transform::lossyScale() const
{
    glm::vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat q)
{
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(glm::vec3 delta, Space space)
{
    // The offset is rotated but not scaled, so its length is in world units.
    if (space == Space::Self) delta = rotation() * delta;
    SetPosition(position() + delta);
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space)
{
    glm::quat r = EulerToQuat(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp)
{
    glm::vec3 dir = worldPoint - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // With up almost parallel to the view direction no sideways axis can be derived; looking
    // straight up with the default up uses +Z instead.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH looks down +Z, the forward axis of this world.
    SetRotation(glm::quatLookAtLH(dir, up));
}

} // namespace engine
