#pragma once
// The gate building at the end of the course. When the level's enemies are all gone its door sinks,
// a dust cloud puffs from it and its event tells the layout (door sound, tower and the like).
#include "enemies/game_event.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/events/event.h"

#include <glm/glm.hpp>

class Castle : public engine::ComponentOf<Castle>
{
public:
    static constexpr float kDoorOpenLocalY = -1.3f; // world units, the door's local y when open
    static constexpr float kDoorSeconds = 1.0f;
    static constexpr float kCloudSeconds = 1.2f; // the cloud's lifetime
    static constexpr glm::vec3 kCloudLocalPosition{0.0f, 0.15f, -0.2f};

    engine::Ref<engine::Transform> door;
    GameEventPtr TowerEvent;

    void Open();

    void Awake() override;
    void VisitRefs(engine::RefVisitor& v) override { v(door); }

private:
    engine::Subscription levelComplete_;
};
