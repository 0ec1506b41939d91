/*
 * Ties registration with an event asset to the enabled state and passes raised events on to
 * response.
 */
#include "enemies/game_event_listener.h"

void GameEventListener::OnEnable()
{
    if (!gameEvent) return;
    gameEvent->Register(*this);
    registeredWith_ = gameEvent;
}

void GameEventListener::OnDisable()
{
    if (!registeredWith_) return;
    registeredWith_->Unregister(*this);
    registeredWith_.reset();
}

// After a disable, registeredWith_ is already empty and this does nothing.
void GameEventListener::OnDestroy() { OnDisable(); }

void GameEventListener::OnEventRaised(const GameEventArgs* args) { response.Invoke(args); }
