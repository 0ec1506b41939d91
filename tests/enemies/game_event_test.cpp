/*
 * Checks how a GameEvent calls its listeners: in what order, and what happens when a response
 * switches listeners off during the raise. Each test builds listeners through the fixture, raises
 * the event and compares the names gathered in `heard` with the expected order. Enabling a
 * listener registers it and disabling or destroying it unregisters it, so the tests steer the list
 * through those calls alone.
 */
#include "enemies/game_event.h"
#include "enemies/game_event_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds one event shared by the listeners it makes; `heard` keeps names in call order, so a test
// that raises twice clears it in between.
struct EventFixture : enginetest::SceneFixture
{
    std::shared_ptr<GameEvent> event = std::make_shared<GameEvent>("soldiedDiedEvent");
    std::vector<std::string> heard;

    // A listener whose response notes its name, then runs `also`.
    GameEventListener& Listener(const std::string& name,
                                const std::function<void(GameEventListener&)>& also = {})
    {
        engine::GameObject& go = scene.CreateGameObject(name);
        // Switched off first so that the component is not enabled before its event and response
        // are set; registration then happens with both in place.
        go.SetActive(false);
        GameEventListener& l = go.AddComponent<GameEventListener>();
        l.gameEvent = event;
        l.response.AddListener<GameEventListener>(
            l, [this, name, also](GameEventListener& self, const GameEventArgs*) {
                heard.push_back(name);
                if (also) also(self);
            });
        go.SetActive(true); // registers on enable
        return l;
    }
};

} // namespace

TEST(GameEvent, RaisingWithNoListenersDoesNothing)
{
    EventFixture f;
    f.event->RaiseEvent();
    EXPECT_TRUE(f.heard.empty());
}

TEST(GameEvent, TheLastRegisteredHearsFirst)
{
    EventFixture f;
    f.Listener("A");
    f.Listener("B");
    f.Listener("C");
    f.event->RaiseEvent();
    EXPECT_EQ(f.heard, (std::vector<std::string>{"C", "B", "A"}));
}

TEST(GameEvent, AResponseThatDisablesItsOwnListenerSkipsNoOther)
{
    for (bool byObject : {false, true}) {
        SCOPED_TRACE(byObject ? "object deactivated" : "component disabled");
        EventFixture f;
        f.Listener("A");
        // B is the middle of three, so one listener is still due when it drops out. A must still
        // be heard in the same raise.
        f.Listener("B", [byObject](GameEventListener& self) {
            if (byObject)
                self.gameObject().SetActive(false);
            else
                self.SetEnabled(false);
        });
        f.Listener("C");
        f.event->RaiseEvent();
        EXPECT_EQ(f.heard, (std::vector<std::string>{"C", "B", "A"}));
        f.heard.clear();
        f.event->RaiseEvent();
        EXPECT_EQ(f.heard, (std::vector<std::string>{"C", "A"})) << "a disabled listener hears nothing";
    }
}

TEST(GameEvent, AResponseThatRemovesSeveralListenersEndsCleanly)
{
    EventFixture f;
    GameEventListener& a = f.Listener("A");
    GameEventListener& b = f.Listener("B");
    // C registered last and so hears first, which means B and A are still waiting when it removes
    // them. Neither may be called, and the raise has to cope with a list that has become empty
    // under it.
    f.Listener("C", [&](GameEventListener& self) {
        self.SetEnabled(false);
        b.SetEnabled(false);
        a.SetEnabled(false);
    });
    f.event->RaiseEvent();
    EXPECT_EQ(f.heard, std::vector<std::string>{"C"});
    EXPECT_TRUE(f.event->listeners.empty());
}

TEST(GameEvent, ListenersRegisterWhileEnabledOnly)
{
    EventFixture f;
    GameEventListener& a = f.Listener("A");
    f.Listener("B");
    a.SetEnabled(false);
    EXPECT_EQ(f.event->listeners.size(), 1u);
    a.SetEnabled(true); // registers again, now after B
    f.event->RaiseEvent();
    EXPECT_EQ(f.heard, (std::vector<std::string>{"A", "B"}));
    f.scene.Destroy(&a.gameObject());
    EXPECT_EQ(f.event->listeners.size(), 1u) << "a destroyed listener unregisters";
}
