#include "enemies/game_event.h"

#include "enemies/game_event_listener.h"
#include "engine/automation/trace.h"

#include <algorithm>

void GameEvent::Register(GameEventListener& listener) { listeners.emplace_back(listener); }

void GameEvent::Unregister(GameEventListener& listener)
{
    engine::Ref<GameEventListener> ref(listener);
    auto it = std::find(listeners.begin(), listeners.end(), ref);
    if (it != listeners.end()) listeners.erase(it);
}

void GameEvent::RaiseEvent(const GameEventArgs* args)
{
    // Striking soldiers raise events every frame: build the trace fields only when a trace is open.
    if (engine::Trace::enabled()) engine::Trace::Emit("game_event", {{"name", name}});
    for (size_t i = listeners.size(); i-- > 0;) {
        // A response may have removed more than its own listener: carry on from what is left.
        if (i >= listeners.size()) {
            if (listeners.empty()) break;
            i = listeners.size();
            continue;
        }
        engine::Ref<GameEventListener> listener = listeners[i];
        if (GameEventListener* l = listener.get()) l->OnEventRaised(args);
    }
}
