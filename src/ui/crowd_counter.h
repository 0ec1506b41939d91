#pragma once
// The crowd's size on a pill that hovers above the front of the crowd during play, so a player can
// judge gates and losses by the number. Interface canvases are screen space: every frame, after the
// camera has moved, the pill is placed where a point above the crowd's front lands on the screen.
// When the number changes the pill gives a short pop.
//
// Sits on a point-sized widget of the play screen; `pill` is a child of it (this object stays active
// so it keeps following while the pill is hidden).
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <glm/glm.hpp>

namespace engine {
class Camera;
class GameObject;
class Text;
class Transform;
} // namespace engine

class CrowdCounter : public engine::ComponentOf<CrowdCounter>
{
public:
    engine::Ref<engine::GameObject> pill; // shown and hidden; a child of this object
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Camera> camera; // empty: the main camera
    float lift = 1.5f;                  // world units above the front soldier's centre
    static constexpr float kPopScale = 1.3f;
    static constexpr float kPopSeconds = 0.25f;

    void LateUpdate() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    // The number shown and where, in window pixels (origin bottom left, depth along the view in z);
    // false when there is no crowd to show it over.
    bool Anchor(int& count, glm::vec3& pixel);

private:
    void SetShown(bool shown);

    engine::Ref<engine::Transform> soldiersParent_;
    int shown_ = -1; // the number on the pill
};
