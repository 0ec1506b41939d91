#pragma once
// Forwards a GameEvent to the responses wired in the layout while it is enabled.
#include "enemies/game_event.h"
#include "engine/core/component.h"
#include "engine/events/engine_event.h"

#include <memory>

class GameEventListener : public engine::ComponentOf<GameEventListener>
{
public:
    std::shared_ptr<GameEvent> gameEvent;
    engine::EngineEvent<const GameEventArgs*> response;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnEventRaised(const GameEventArgs* args);
    void VisitRefs(engine::RefVisitor& visitor) override { visitor(response); }

private:
    // The asset this listener registered with, so a gameEvent changed while enabled still unregisters
    // from the right one.
    std::shared_ptr<GameEvent> registeredWith_;
};
