#pragma once
// A trap that shoots an arrow every `interval` seconds of game time from its muzzle along the
// muzzle's forward axis. The arrow template needs a trigger collider; its clones are tagged "Arrow"
// whatever the template says, since that tag is what makes them deadly.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class ArrowShooter : public engine::ComponentOf<ArrowShooter>
{
public:
    engine::Ref<engine::GameObject> arrowTemplate;
    engine::Ref<engine::Transform> muzzle; // where arrows leave; the shooter itself when unset
    float interval = 1.5f;                 // seconds between two arrows
    float firstDelay = 0.5f;               // seconds before the first
    float arrowSpeed = 12.0f;              // world units per second
    float range = 12.0f;                   // world units an arrow flies
    int shots = 0;                         // arrows shot so far

    void Start() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    // Shoots one arrow now; null when there is no template.
    engine::GameObject* Shoot();

private:
    engine::Routine ShootForever();
};
