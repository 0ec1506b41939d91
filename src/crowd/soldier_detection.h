#pragma once
// Everything a soldier meets on the course reaches it as a trigger contact: gates, traps and water,
// standing recruits, the stair triggers. This component, next to Soldier, dispatches the contacts by
// the other collider's components and tag, and runs the soldier's searches for enemies.
#include "crowd/crowd_layers.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/layer_mask.h"

#include <vector>

namespace engine {
class Collider;
class Transform;
} // namespace engine

class AmountEffector;
class Soldier;

class SoldierDetection : public engine::ComponentOf<SoldierDetection>
{
public:
    static constexpr float kAttackRadius = 1.0f;
    // A touched gate's mover slows to this speed.
    static constexpr float kTouchedMoverSpeed = 0.04f;

    engine::Ref<Soldier> soldier;
    engine::LayerMask enemiesMask{CrowdLayers::kEnemyMask};
    // Gates this soldier has been counted at (a set: each at most once).
    std::vector<engine::Ref<AmountEffector>> touchedAmountEffectors;
    float detectionRadius = 50.0f;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    void AddEffectorToTouchedEffectors(AmountEffector& effector);
    bool HasTouched(const AmountEffector& effector) const;

    // The nearest enemy collider's transform within detectionRadius (or 1 unit), or null. Valid for
    // this frame; a tie keeps the collider the search reports first.
    engine::Transform* GetTarget();
    engine::Transform* GetAttackTarget();
    // How many enemy colliders the last search touched.
    int lastCandidateCount() const { return lastCandidates_; }

private:
    engine::Transform* Nearest(float radius);
    void TouchGate(AmountEffector& effector);

    int lastCandidates_ = 0;
};
