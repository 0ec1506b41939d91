#pragma once
// A finish piece made of stacked sections that appear one by one, each time the layout's event
// response calls IncreaseTower during play. The tower completes the level when its last section
// shows, or two seconds after the latest growth.
#include "enemies/game_event.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <glm/glm.hpp>

namespace engine {
class ParticleSystem;
class Transform;
} // namespace engine

class Tower : public engine::ComponentOf<Tower>
{
public:
    static constexpr float kCompleteAfter = 2.0f; // seconds without growth
    static constexpr float kSaturation = 0.9f;
    static constexpr float kValue = 0.9f;

    engine::Ref<engine::Transform> cylindersParent; // its children, in order, are the sections
    int currentCylinderIndex = 0;                   // next section to show
    int bonusSoldierCnt = 0;                        // kept for the layout; nothing reads it
    bool timerEnabled = false;
    float timer = 0.0f; // seconds since the latest growth
    engine::Ref<engine::ParticleSystem> confettiParticles;
    GameEventPtr towerBonusEvent;

    void Start() override;
    void Update() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    void IncreaseTower();
    int sectionCount() const;

    // Hue, saturation and value in 0..1 to an opaque colour.
    static glm::vec4 HsvToRgb(float hue, float saturation, float value);

private:
    void CompleteLevel();
};
