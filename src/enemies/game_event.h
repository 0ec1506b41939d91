#pragma once
// A notification asset: one per kind of happening ("a soldier died", "the castle opened"), shared by
// every object that refers to it. Raisers do not know who listens; listener components wired in the
// layout turn it into sounds, haptics and the like.
#include "engine/core/ref.h"

#include <memory>
#include <string>
#include <vector>

class GameEventListener;

// What a raiser may pass along; every raiser in the game passes none (null).
class GameEventArgs
{
public:
    virtual ~GameEventArgs() = default;
};

class GameEvent
{
public:
    GameEvent() = default;
    explicit GameEvent(std::string eventName) : name(std::move(eventName)) {}
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    std::string name; // shown in the trace
    // Enabled listeners in order of registration.
    std::vector<engine::Ref<GameEventListener>> listeners;

    void Register(GameEventListener& listener);
    // Removes the first occurrence.
    void Unregister(GameEventListener& listener);
    // Notifies from the last registered listener to the first, so a response may unregister its own
    // listener without another being skipped.
    void RaiseEvent(const GameEventArgs* args = nullptr);
};

using GameEventPtr = std::shared_ptr<GameEvent>;
