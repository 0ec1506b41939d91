/*
 * Raises events while their subscriber lists change, and follows subscriptions through scope ends,
 * cloning and scene reloads. A subscription is a handle that ends the connection when it is
 * destroyed, so a component holding one stops listening when it goes. Listeners of an engine event
 * name a target component instead, and that target is mapped to the clone's own component when an
 * object is copied. The reload test joins these: the static event stays while the components
 * subscribed to it are replaced.
 */
#include "engine/core/scene.h"
#include "engine/events/engine_event.h"
#include "engine/events/event.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(Event, CallsInSubscriptionOrderAndSurvivesRemovalDuringARaise)
{
    Event<int> ev;
    std::vector<std::string> calls;
    // Declared ahead of the handlers, which capture them by reference to remove each other, and
    // after the event, so they are destroyed before it.
    Subscription a, b, c, late;
    a = ev.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        b.Reset(); // removes the next handler mid-raise
        // The check keeps the second raise from subscribing again, which would replace the handler
        // while it is due to run.
        if (!late.active()) late = ev.Subscribe([&](int) { calls.push_back("late"); });
    });
    b = ev.Subscribe([&](int) { calls.push_back("b"); });
    c = ev.Subscribe([&](int) {
        calls.push_back("c");
        c.Reset(); // removes itself
    });
    ev.Invoke(1);
    // `b` is removed before its turn and is not called; `late` joined during this raise and waits
    // for the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c"}));
    calls.clear();
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "late"}));
    EXPECT_EQ(ev.count(), 2u);
}

TEST(Event, SubscriptionEndsWithItsOwnerAndCopiesDoNotSubscribe)
{
    Event<> ev;
    int calls = 0;
    {
        Subscription s = ev.Subscribe([&] { ++calls; });
        // A copy starts out unconnected; otherwise the handler would be tied to two owners.
        Subscription copy = s; // NOLINT(performance-unnecessary-copy-initialization): the copy is the point
        EXPECT_FALSE(copy.active());
        ev.Invoke();
    }
    ev.Invoke();
    // Only the raise inside the scope was heard.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ev.empty());
}

namespace {

struct Clicker : ComponentOf<Clicker>
{
    int clicks = 0;
};
struct ButtonLike : ComponentOf<ButtonLike>
{
    EngineEvent<> onClick;
    // Shows the event to the visitor so that its target can be redirected when the object is
    // cloned.
    void VisitRefs(RefVisitor& v) override { v(onClick); }
};

// Statics survive reloads; subscriptions made by components of a scene die with it.
struct Announcer
{
    static inline Event<> onLevelComplete;
    static inline int loads = 0;
};
struct Listener : ComponentOf<Listener>
{
    static inline int heard = 0;
    // Ends the subscription together with the component, with no OnDestroy needed.
    Subscription sub;
    void Awake() override
    {
        sub = Announcer::onLevelComplete.Subscribe([] { ++heard; });
    }
};

} // namespace

TEST(EngineEvent, ClonedHandlersCallTheirOwnCopyAndSkipDestroyedTargets)
{
    enginetest::SceneFixture f;
    Scene templates(Scene::Kind::Templates);
    auto& root = templates.CreateGameObject("panel");
    auto& target = root.AddComponent<Clicker>();
    auto& button = root.AddComponent<ButtonLike>();
    button.onClick.AddListener<Clicker>(target, [](Clicker& c) { ++c.clicks; });

    auto& copy = f.scene.Instantiate(root);
    copy.GetComponent<ButtonLike>()->onClick.Invoke();
    EXPECT_EQ(copy.GetComponent<Clicker>()->clicks, 1);
    // The click went to the clone's own Clicker and the template's stayed untouched.
    EXPECT_EQ(target.clicks, 0);

    f.scene.Destroy(copy.GetComponent<Clicker>());
    copy.GetComponent<ButtonLike>()->onClick.Invoke(); // target gone: nothing happens, nothing breaks
}

TEST(SceneReload, StaticsSurviveAndSubscriptionsAreReplaced)
{
    enginetest::SceneFixture f;
    // Statics keep their values between tests in one process, so the count starts from zero here.
    Listener::heard = 0;
    // The builder is kept by the scene and runs again for each load, which is what makes `loads`
    // count them.
    f.scene.SetBuilder([](Scene& s, int) {
        ++Announcer::loads;
        s.CreateGameObject("listener").AddComponent<Listener>();
    });
    Announcer::loads = 0;
    f.scene.LoadSceneNow(0);
    f.Frames(2);
    Announcer::onLevelComplete.Invoke();
    EXPECT_EQ(Listener::heard, 1);

    // A load requested during a frame happens at its end.
    struct Reloader : ComponentOf<Reloader>
    {
        void Update() override { SceneManager::LoadScene(0); }
    };
    auto& reloader = f.scene.CreateGameObject("reloader").AddComponent<Reloader>();
    // A Ref turns false once its target is destroyed, so it can be asked after the reload, when
    // the plain reference no longer may be used.
    Ref<Reloader> ref(reloader);
    f.Frames(1); // Start
    f.Frames(1); // Update requests, end of frame reloads
    EXPECT_FALSE(ref);
    EXPECT_EQ(Announcer::loads, 2);
    EXPECT_EQ(f.scene.loadCount(), 2);
    Announcer::onLevelComplete.Invoke();
    EXPECT_EQ(Listener::heard, 2); // one live listener, not two
    // The listener of the first load has let go, or the raise above would have brought `heard` to
    // 3.
    EXPECT_EQ(Announcer::onLevelComplete.count(), 1u);
}
