#pragma once
// The drag hint again during play: when the player has not dug for a few seconds and the crowd has
// stood still that long, a hand tracing a stroke shows over the sand just ahead of the crowd, the
// way the menu first showed it. The next dig hides it.
//
// Sits on a point-sized widget of the play screen, placed by projection every frame; `hand` (the
// animated hand) is a child of it.
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <glm/glm.hpp>
#include <optional>

namespace engine {
class Camera;
class GameObject;
class Transform;
} // namespace engine

class DigHint : public engine::ComponentOf<DigHint>
{
public:
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::Camera> camera; // empty: the main camera
    float idleSeconds = 3.0f;           // without digging and with the crowd still, before it shows
    float stillSpeed = 0.4f; // world units per second the crowd's middle may drift and count as still
    glm::vec3 ahead{0.0f, 0.0f, 5.0f}; // from the front soldier to the point the hand traces over

    void LateUpdate() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    bool shown() const;
    float idle() const { return idle_; }

private:
    void SetShown(bool shown);

    engine::Ref<engine::Transform> soldiersParent_;
    std::optional<glm::vec3> lastMiddle_;
    float idle_ = 0.0f; // seconds without a dig with the crowd still
};
