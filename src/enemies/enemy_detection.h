#pragma once
// The enemy's search for the nearest soldier, and its trap contacts: every entry into water, a trap
// or an arrow costs it one health (it does not die at once as a soldier does).
#include "crowd/crowd_layers.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/layer_mask.h"

namespace engine {
class Collider;
class Transform;
} // namespace engine

class Enemy;

class EnemyDetection : public engine::ComponentOf<EnemyDetection>
{
public:
    engine::LayerMask soldiersMask{CrowdLayers::kSoldierMask};
    float detectionRadius = 10.0f;
    engine::Ref<Enemy> enemy; // on the same object, looked up when the component is created

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void VisitRefs(engine::RefVisitor& visitor) override { visitor(enemy); }

    // The nearest soldier collider's transform within detectionRadius, or null; valid for this frame.
    engine::Transform* GetTarget();
    int lastCandidateCount() const { return lastCandidates_; }

private:
    int lastCandidates_ = 0;
};
