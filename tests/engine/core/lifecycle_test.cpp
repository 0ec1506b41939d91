/*
 * Records each lifecycle call in one shared list and compares the order with the expected one, for
 * scene builds, frames, activation and destruction. Tests set up objects, clear the list, make one
 * change or run one frame, and then read what was added. Later tests look at results instead:
 * which components remain on which objects after destruction by several routes, and whether each
 * component's active state matches its own flag and its object's place in the hierarchy.
 */
#include "engine/core/scene.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by all recorders so that calls of different objects fall into one order. It outlives a
// test, so a test clears it before the part it measures.
std::vector<std::string> gCalls;

// Writes "id.Hook" for every lifecycle hook; the id tells apart several recorders on one object.
struct Recorder : ComponentOf<Recorder>
{
    explicit Recorder(std::string name = {}) : id(std::move(name)) {}
    std::string id;
    void Awake() override { gCalls.push_back(id + ".Awake"); }
    void OnEnable() override { gCalls.push_back(id + ".OnEnable"); }
    void Start() override { gCalls.push_back(id + ".Start"); }
    void Update() override { gCalls.push_back(id + ".Update"); }
    void FixedUpdate() override { gCalls.push_back(id + ".FixedUpdate"); }
    void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(id + ".OnDestroy"); }
};

Recorder& Add(GameObject& go, std::string id) { return go.AddComponent<Recorder>(std::move(id)); }

} // namespace

TEST(Lifecycle, SceneBuildRunsAwakeAndOnEnableOfAllBeforeAnyStart)
{
    enginetest::SceneFixture f;
    gCalls.clear();
    f.scene.SetBuilder([](Scene& s, int) {
        Add(s.CreateGameObject("a"), "a");
        auto& hidden = s.CreateGameObject("hidden");
        // Deactivated before its component is added, so that component never gets to wake during
        // the build.
        hidden.SetActive(false);
        Add(hidden, "h");
        Add(s.CreateGameObject("b"), "b");
    });
    f.scene.LoadSceneNow(0);
    // Loading runs Awake and OnEnable object by object and no Start; nothing is logged for "h".
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    gCalls.clear();
    f.scene.Frame(0.02f); // exactly one fixed step, but nothing has started yet
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                "b.LateUpdate"}));
    gCalls.clear();
    // The components have started by now, so the fixed step runs, and it comes ahead of Update.
    f.scene.Frame(0.02f);
    EXPECT_EQ(gCalls.front(), "a.FixedUpdate");

    // An inactive object's component wakes when it is first activated.
    gCalls.clear();
    f.scene.Find("a"); // still found
    EXPECT_EQ(f.scene.Find("hidden"), nullptr);
    // Find skips inactive objects, so the hidden one has to be picked from the full list.
    for (auto& go : f.scene.objects())
        if (go->name == "hidden") go->SetActive(true);
    // Activation wakes the component at once, outside any frame; Start is left for the next one.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
}

TEST(Lifecycle, FixedStepsFollowAccumulatedGameTime)
{
    enginetest::SceneFixture f;
    gCalls.clear();
    Add(f.scene.CreateGameObject("a"), "a");
    int fixed = 0;
    // Lets the component start, since fixed steps pass over components that have not.
    f.Frames(1);
    for (int i = 0; i < 60; ++i) {
        gCalls.clear();
        f.scene.Frame(1.0f / 60.0f);
        fixed += static_cast<int>(std::count(gCalls.begin(), gCalls.end(), "a.FixedUpdate"));
    }
    // 60 frames are one second, and 1 / 0.02 = 50. The steps do not line up with the frames, so
    // the total is summed over all of them.
    EXPECT_EQ(fixed, 50); // one second of 0.02 s steps

    // With game time stopped no fixed step comes due, while Update still runs once per frame.
    Time::SetTimeScale(0.0f);
    gCalls.clear();
    f.Frames(10);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.FixedUpdate"), 0);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.Update"), 10);
}

// A slow frame runs no more fixed steps than its cap allows and advances game time by the cap only:
// the game slows down rather than spending the next frame catching up.
TEST(Lifecycle, SlowFramesAreCappedInStepsAndGameTime)
{
    struct Case
    {
        float maximum; // 0: the default
        float frame;
        int steps;
        double gameTime;
    };
    // 0.06 / 0.02 is 3 steps however long the frame was. 0.05 s is under the cap and gives 2 steps
    // with 0.01 s left over. The default cap of a third of a second gives 16 steps, or 0.32 s.
    for (auto [maximum, frame, steps, gameTime] :
         {Case{0.06f, 0.5f, 3, 0.06}, Case{0.06f, 0.05f, 2, 0.05}, Case{0.0f, 0.5f, 16, 1.0 / 3.0}}) {
        enginetest::SceneFixture f;
        Add(f.scene.CreateGameObject("a"), "a");
        // A frame of zero length starts the component without adding any game time to the sums
        // below.
        f.Frames(1, 0.0f);
        if (maximum > 0.0f) Time::SetMaximumDeltaTime(maximum);
        gCalls.clear();
        f.scene.Frame(frame);
        EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.FixedUpdate"), steps) << frame << " s frame";
        EXPECT_NEAR(Time::timeAsDouble(), gameTime, 1e-6) << frame << " s frame";
        // The unscaled time is not capped and reports the real length of the frame.
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), frame);
    }
    // Time is global, so the maximum set by a case must not reach other tests.
    Time::Reset();
}

TEST(Lifecycle, DisableAndDestroyOrder)
{
    enginetest::SceneFixture f;
    gCalls.clear();
    auto& parent = f.scene.CreateGameObject("p");
    auto& child = f.scene.CreateGameObject("c", &parent.transform());
    Add(parent, "p");
    Add(child, "c");
    f.Frames(1);

    gCalls.clear();
    parent.SetActive(false);
    // Disabling goes from the parent down, the opposite of the destroy order further below.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    // The child keeps its own flag, which is why it comes back by itself when the parent does.
    EXPECT_TRUE(child.activeSelf());

    gCalls.clear();
    parent.SetActive(true);
    f.scene.Frame(0.01f);
    // Re-enabled components do not start again.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "p.Start"), 0);

    gCalls.clear();
    auto& comp = *child.GetComponent<Recorder>();
    comp.SetEnabled(false);
    EXPECT_EQ(gCalls, std::vector<std::string>{"c.OnDisable"});
    gCalls.clear();
    f.scene.Frame(0.01f);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "c.Update"), 0);

    gCalls.clear();
    // Called between frames, so it takes effect at once: the object list is empty without another
    // frame.
    f.scene.Destroy(&parent);
    // The child's component is disabled already; children go before their parent.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
    EXPECT_TRUE(f.scene.objects().empty());
}

TEST(Lifecycle, ComponentAddedDuringPlayWakesAtOnceAndStartsNextFrame)
{
    enginetest::SceneFixture f;
    auto& go = f.scene.CreateGameObject("a");
    f.Frames(1);
    gCalls.clear();
    Add(go, "late");
    // The object is already active, so both hooks run inside AddComponent.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    gCalls.clear();
    f.scene.Frame(0.01f);
    // Start and the first Update fall into the same frame.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, FindSeesActiveObjectsAndPaths)
{
    enginetest::SceneFixture f;
    auto& root = f.scene.CreateGameObject("Level");
    auto& crowd = f.scene.CreateGameObject("Soldiers Parent", &root.transform());
    auto& off = f.scene.CreateGameObject("Off", &root.transform());
    off.SetActive(false);
    // A bare name is found at any depth, and a path is followed from parent to child.
    EXPECT_EQ(f.scene.Find("Soldiers Parent"), &crowd);
    EXPECT_EQ(f.scene.Find("Level/Soldiers Parent"), &crowd);
    EXPECT_EQ(f.scene.Find("Off"), nullptr);
    // Spelling out the path does not make an inactive object visible.
    EXPECT_EQ(f.scene.Find("Level/Off"), nullptr);
    EXPECT_EQ(f.scene.Find("Nope"), nullptr);
}

TEST(Lifecycle, DestroyFromAwakeDuringTheSceneBuildWaitsForThePassToEnd)
{
    // A second manager of a kind removes itself while the scene is being built.
    struct SelfRemover : ComponentOf<SelfRemover>
    {
        // Removing the object right here would change the object list while the build is still
        // walking it.
        void Awake() override { Scene::Current()->Destroy(&gameObject()); }
    };
    enginetest::SceneFixture f;
    gCalls.clear();
    f.scene.SetBuilder([](Scene& s, int) {
        Add(s.CreateGameObject("a"), "a");
        s.CreateGameObject("duplicate").AddComponent<SelfRemover>();
        Add(s.CreateGameObject("b"), "b");
    });
    f.scene.LoadSceneNow(0);
    // "b" comes after the removed object and still wakes, so nothing was skipped.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    EXPECT_EQ(f.scene.Find("duplicate"), nullptr);
    // The removal is done by the time the load returns, with no frame in between.
    EXPECT_EQ(f.scene.objects().size(), 2u);
}

TEST(Lifecycle, ComponentsDestroyedOnTheirOwnLeaveTheirObjectsAndOnlyThem)
{
    // Destroyed now, from inside a frame, after a delay and from another component's OnDestroy,
    // among many objects that lose nothing: each list loses exactly the destroyed components, in
    // order, and every other object keeps all of its own.
    struct Chain : ComponentOf<Chain>
    {
        Component* next = nullptr;
        // Starts another destruction from inside one, on a component of a different object.
        void OnDestroy() override
        {
            if (next) Scene::Current()->Destroy(next);
        }
    };
    struct InFrame : ComponentOf<InFrame>
    {
        Component* victim = nullptr;
        // Asks for the destruction while the frame is walking the components. The pointer is
        // cleared afterwards because its target is gone by the next frame.
        void Update() override
        {
            if (victim) Scene::Current()->Destroy(victim);
            victim = nullptr;
        }
    };
    enginetest::SceneFixture f;
    std::vector<GameObject*> bystanders;
    // Two components each, so both a lost one and a changed order would be noticed at the end.
    for (int i = 0; i < 50; ++i) {
        auto& go = f.scene.CreateGameObject("b" + std::to_string(i));
        Add(go, "b" + std::to_string(i) + ".1");
        Add(go, "b" + std::to_string(i) + ".2");
        bystanders.push_back(&go);
    }
    auto& now = f.scene.CreateGameObject("now");
    Add(now, "now.keep1");
    Recorder& nowGone = Add(now, "now.gone");
    Add(now, "now.keep2");
    auto& later = f.scene.CreateGameObject("later");
    Recorder& laterGone = Add(later, "later.gone");
    Add(later, "later.keep");
    auto& chained = f.scene.CreateGameObject("chained");
    Chain& first = chained.AddComponent<Chain>();
    Add(chained, "chained.keep");
    auto& other = f.scene.CreateGameObject("other");
    Recorder& chainedGone = Add(other, "other.gone");
    Add(other, "other.keep");
    first.next = &chainedGone;
    auto& framed = f.scene.CreateGameObject("framed");
    Add(framed, "framed.keep");
    Recorder& framedGone = Add(framed, "framed.gone");
    framed.AddComponent<InFrame>().victim = &framedGone;
    // An object destroyed together with one of its own components.
    auto& doomed = f.scene.CreateGameObject("doomed");
    Recorder& doomedPart = Add(doomed, "doomed.part");
    // Starts everything and runs InFrame's Update, which takes `framedGone` with it.
    f.Frames(1);

    f.scene.Destroy(&nowGone);
    // 0.2 s is 12 frames: still pending after the 6 below, over after the 10 that follow.
    f.scene.Destroy(&laterGone, 0.2f);
    f.scene.Destroy(&first);
    // Then its object as well, so the same component is reached twice, once directly and once
    // through its owner.
    f.scene.Destroy(&doomedPart);
    f.scene.Destroy(&doomed);
    f.Frames(6);

    // Lists the recorders of an object in component order; Chain and InFrame components are left
    // out.
    auto ids = [](const GameObject& go) {
        std::vector<std::string> out;
        for (auto& c : go.components())
            if (auto* r = dynamic_cast<Recorder*>(c.get())) out.push_back(r->id);
        return out;
    };
    EXPECT_EQ(ids(now), (std::vector<std::string>{"now.keep1", "now.keep2"}));
    EXPECT_EQ(ids(later), (std::vector<std::string>{"later.gone", "later.keep"}))
        << "not yet: the delay has not passed";
    EXPECT_EQ(ids(chained), std::vector<std::string>{"chained.keep"});
    EXPECT_EQ(chained.GetComponent<Chain>(), nullptr);
    EXPECT_EQ(ids(other), std::vector<std::string>{"other.keep"});
    EXPECT_EQ(ids(framed), std::vector<std::string>{"framed.keep"});
    EXPECT_EQ(f.scene.Find("doomed"), nullptr);
    f.Frames(10);
    EXPECT_EQ(ids(later), std::vector<std::string>{"later.keep"});
    for (size_t i = 0; i < bystanders.size(); ++i) {
        const std::string b = "b" + std::to_string(i);
        EXPECT_EQ(ids(*bystanders[i]), (std::vector<std::string>{b + ".1", b + ".2"}));
    }
}

namespace {

// Asks its sibling, in its own OnEnable, whether that one is active and enabled yet.
struct SiblingAsker : ComponentOf<SiblingAsker>
{
    bool siblingWasOn = false;
    // Needs a Recorder on the same object, since the result of GetComponent is used without a
    // check.
    void OnEnable() override { siblingWasOn = gameObject().GetComponent<Recorder>()->isActiveAndEnabled(); }
};

} // namespace

TEST(Lifecycle, ActiveAndEnabledFollowsEveryChangeOfTheComponentAndAboveIt)
{
    enginetest::SceneFixture f;
    auto& root = f.scene.CreateGameObject("root");
    auto& mid = f.scene.CreateGameObject("mid", &root.transform());
    auto& leaf = f.scene.CreateGameObject("leaf", &mid.transform());
    auto& other = f.scene.CreateGameObject("other");
    Recorder& a = Add(mid, "a");
    Recorder& b = Add(leaf, "b");
    // Each step changes one thing; afterwards every component's kept answer must be the literal one.
    struct Step
    {
        const char* what;
        std::function<void()> change;
    };
    // Filled by the clone step and used by the one after it. The steps capture it by reference, so
    // it has to exist before them.
    GameObject* clone = nullptr;
    // The steps build on each other and must keep this order: `a` is disabled while the root is
    // off, so turning the root on must leave it off until its own step enables it.
    const std::vector<Step> steps = {
        {"disable the component", [&] { b.SetEnabled(false); }},
        {"enable it again", [&] { b.SetEnabled(true); }},
        {"deactivate the root", [&] { root.SetActive(false); }},
        {"disable a component under an inactive root", [&] { a.SetEnabled(false); }},
        {"add a component under an inactive root", [&] { Add(leaf, "late"); }},
        {"activate the root", [&] { root.SetActive(true); }},
        {"enable it under an active root", [&] { a.SetEnabled(true); }},
        {"move the leaf under an inactive parent",
         [&] {
             // Comes first, so that the move alone, not a SetActive call on the leaf, is what
             // turns `b` off.
             other.SetActive(false);
             leaf.transform().SetParent(&other.transform());
         }},
        {"and back", [&] { leaf.transform().SetParent(&mid.transform()); }},
        {"clone the middle", [&] { clone = &f.scene.Instantiate(mid); }},
        {"deactivate the clone", [&] { clone->SetActive(false); }},
        {"destroy the root in a frame",
         [&] {
             f.scene.Destroy(&root);
             f.Frames(1);
         }},
    };
    // Checks every component in the scene after each step, not just the changed one, so an answer
    // left stale elsewhere in the hierarchy is caught, with the step named in the message.
    for (const Step& step : steps) {
        step.change();
        for (auto& go : f.scene.objects())
            for (auto& c : go->components())
                EXPECT_EQ(c->isActiveAndEnabled(), c->enabled() && go->activeInHierarchy())
                    << "after '" << step.what << "': " << go->name;
    }
    // A component's OnEnable sees the ones before it on its object as on already.
    auto& late = f.scene.CreateGameObject("late");
    // Switched off before the components are added, so both wait and are enabled in one go, in the
    // order they were added.
    late.SetActive(false);
    Add(late, "r");
    auto& asker = late.AddComponent<SiblingAsker>();
    late.SetActive(true);
    EXPECT_TRUE(asker.siblingWasOn);
}
