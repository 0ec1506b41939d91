// FindObjectsOfType / FindObjectOfType keep per-type lists of components up to date as the scene
// changes. Every case here compares them with a plain walk over all objects of the scene, after each
// step and in the middle of the frame, so a list that misses an add, keeps a removed component or
// loses creation order shows up as a difference.
#include "engine/core/scene.h"
#include "engine/test_support.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

uint64_t gNextSeq = 0;

// Every test component remembers when it was made (a clone is made when it is copied), so the walk
// can sort the scene's components into creation order without asking the scene.
struct Probe : Component
{
    Probe() : seq(++gNextSeq) {}
    Probe(const Probe& other) : Component(other), seq(++gNextSeq) {}
    uint64_t seq;
};
struct Shape : Probe
{};
struct Circle : ComponentOf<Circle, Shape>
{};
struct Square : ComponentOf<Square, Shape>
{};
// Not a component: reached from a component only by a cross cast, at another address.
struct Marker
{
    virtual ~Marker() = default;
    int mark = 7;
};
struct Beacon : ComponentOf<Beacon, Probe>, Marker
{};
// Runs a test step from inside Update, where destruction and scene loads are still pending.
struct Actor : ComponentOf<Actor, Probe>
{
    std::function<void()> action;
    void Update() override
    {
        if (action) std::exchange(action, nullptr)();
    }
};

// Leaves a component behind on its object as it goes.
struct Spawner : ComponentOf<Spawner, Probe>
{
    void OnDestroy() override { gameObject().AddComponent<Circle>(); }
};

template <class T> std::vector<T*> Walk(const Scene& scene)
{
    std::vector<std::pair<uint64_t, T*>> found;
    for (const auto& go : scene.objects())
        for (const auto& c : go->components())
            if (!c->destroyPending() && go->activeInHierarchy())
                if (T* t = dynamic_cast<T*>(c.get())) found.emplace_back(dynamic_cast<Probe&>(*c).seq, t);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T*> result;
    for (auto& entry : found) result.push_back(entry.second);
    return result;
}

template <class T> void ExpectSameAsWalk(const Scene& scene, const std::string& where)
{
    std::vector<T*> walk = Walk<T>(scene);
    EXPECT_EQ(scene.FindObjectsOfType<T>(), walk) << where << ", query for " << typeid(T).name();
    EXPECT_EQ(scene.FindObjectOfType<T>(), walk.empty() ? nullptr : walk.front())
        << where << ", first of " << typeid(T).name();
}

void ExpectAllSameAsWalk(const Scene& scene, const std::string& where)
{
    ExpectSameAsWalk<Component>(scene, where);
    ExpectSameAsWalk<Probe>(scene, where);
    ExpectSameAsWalk<Shape>(scene, where);
    ExpectSameAsWalk<Circle>(scene, where);
    ExpectSameAsWalk<Square>(scene, where);
    ExpectSameAsWalk<Beacon>(scene, where);
    ExpectSameAsWalk<Marker>(scene, where);
    ExpectSameAsWalk<Actor>(scene, where);
}

// Checks the queries after the frame's updates and tweens, before its destruction pass.
struct MidFrameCheck : SceneSystem
{
    std::string where;
    void OnRender(Scene& scene) override { ExpectAllSameAsWalk(scene, where + " (in the frame)"); }
};

// A small scene, rebuilt on every load:
//   a: Circle, Square        b: Square, Actor        hidden (inactive): Circle        c: Circle
//     a1: Beacon, Circle                               h1: Beacon
//       a11: Square
// and a prefab P: Circle / P1: Beacon, Square / P2 (inactive): Circle.
struct World : enginetest::SceneFixture
{
    Scene templates{Scene::Kind::Templates};
    GameObject* prefab = nullptr;
    MidFrameCheck midFrame;

    World()
    {
        prefab = &templates.CreateGameObject("P");
        prefab->AddComponent<Circle>();
        GameObject& p1 = templates.CreateGameObject("P1", &prefab->transform());
        p1.AddComponent<Beacon>();
        p1.AddComponent<Square>();
        GameObject& p2 = templates.CreateGameObject("P2", &prefab->transform());
        p2.SetActive(false);
        p2.AddComponent<Circle>();

        scene.SetBuilder([](Scene& s, int) {
            GameObject& a = s.CreateGameObject("a");
            a.AddComponent<Circle>();
            a.AddComponent<Square>();
            GameObject& a1 = s.CreateGameObject("a1", &a.transform());
            a1.AddComponent<Beacon>();
            a1.AddComponent<Circle>();
            s.CreateGameObject("a11", &a1.transform()).AddComponent<Square>();
            GameObject& b = s.CreateGameObject("b");
            b.AddComponent<Square>();
            b.AddComponent<Actor>();
            GameObject& hidden = s.CreateGameObject("hidden");
            hidden.SetActive(false);
            hidden.AddComponent<Circle>();
            s.CreateGameObject("h1", &hidden.transform()).AddComponent<Beacon>();
            s.CreateGameObject("c").AddComponent<Circle>();
            // Objects made by a build are found before their Awake runs.
            ExpectAllSameAsWalk(s, "during the build");
        });
        scene.LoadSceneNow(0);
        scene.AddSystem(&midFrame);
    }
    ~World() { scene.RemoveSystem(&midFrame); }

    // The first object of this name, active or not, not being destroyed.
    GameObject& Obj(const std::string& name)
    {
        for (const auto& go : scene.objects())
            if (go->name == name && !go->destroyPending()) return *go;
        ADD_FAILURE() << "no object " << name;
        return *scene.objects().front();
    }
    template <class T> T& Get(const std::string& name) { return *Obj(name).GetComponent<T>(); }

    // Runs the action inside the next frame's Update.
    void InFrame(std::function<void()> action)
    {
        Get<Actor>("b").action = std::move(action);
        scene.Frame(1.0f / 60.0f);
    }
};

enum class When
{
    Outside, // between frames: destruction is immediate
    InFrame  // from an Update: destruction waits for the end of the frame
};

struct Step
{
    When when;
    std::function<void(World&)> act;
};

struct QueryCase
{
    const char* name;
    std::vector<Step> steps;
    size_t shapesAfter; // FindObjectsOfType<Shape> after the last step, so a case cannot pass empty
};

} // namespace

TEST(SceneQuery, FollowsEveryChangeOfTheScene)
{
    const std::vector<QueryCase> cases = {
        {"add at run time",
         {{When::Outside, [](World& w) { w.Obj("a").AddComponent<Circle>(); }},
          {When::InFrame, [](World& w) { w.Obj("a1").AddComponent<Square>(); }}},
         8},
        {"disabled components are still found",
         {{When::Outside, [](World& w) { w.Get<Circle>("a").SetEnabled(false); }}},
         6},
        {"deactivate and reactivate",
         {{When::Outside, [](World& w) { w.Obj("a").SetActive(false); }},
          {When::InFrame, [](World& w) { w.Obj("a1").SetActive(false); }},
          {When::Outside, [](World& w) { w.Obj("a").SetActive(true); }},
          {When::InFrame, [](World& w) { w.Obj("a1").SetActive(true); }},
          {When::Outside, [](World& w) { w.Obj("hidden").SetActive(true); }}},
         7},
        {"reparent under an inactive parent and back",
         {{When::Outside, [](World& w) { w.Obj("c").transform().SetParent(&w.Obj("hidden").transform()); }},
          {When::InFrame, [](World& w) { w.Obj("c").transform().SetParent(nullptr); }}},
         6},
        {"destroy a component, pending in the frame, then done",
         {{When::InFrame, [](World& w) { Destroy(&w.Get<Square>("a")); }}},
         5},
        {"destroy a tree, pending in the frame, then done",
         {{When::InFrame, [](World& w) { Destroy(&w.Obj("a")); }}},
         2},
        {"destroy between frames",
         {{When::Outside, [](World& w) { Destroy(&w.Obj("c")); }},
          {When::Outside, [](World& w) { Destroy(&w.Get<Beacon>("a1")); }}},
         5},
        {"destroy after a delay",
         {{When::InFrame, [](World& w) { Destroy(&w.Obj("c"), 0.05f); }},
          {When::Outside, [](World& w) { w.Frames(6); }}},
         5},
        {"clone a live tree, active and inactive",
         {{When::Outside, [](World& w) { w.scene.Instantiate(w.Obj("a")); }},
          {When::InFrame, [](World& w) { w.scene.Instantiate(w.Obj("hidden")); }},
          {When::Outside, [](World& w) { w.Obj("hidden(Clone)").SetActive(true); }}},
         11},
        {"clone a prefab, into the scene and under an inactive parent",
         {{When::Outside, [](World& w) { w.scene.Instantiate(*w.prefab); }},
          {When::Outside, [](World& w) { w.scene.Instantiate(*w.prefab, &w.Obj("hidden").transform()); }},
          {When::InFrame,
           [](World& w) { w.scene.Instantiate(*w.prefab, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0)); }}},
         10},
        {"interleaved adds and removals in one frame",
         {{When::InFrame,
           [](World& w) {
               w.Obj("c").AddComponent<Circle>();
               Destroy(&w.Obj("a1"));
               w.scene.Instantiate(w.Obj("b"));
               w.Obj("a").AddComponent<Square>();
               Destroy(w.Obj("c").GetComponent<Circle>());
               w.scene.Instantiate(*w.prefab);
           }},
          {When::Outside, [](World& w) { w.Obj("a").AddComponent<Circle>(); }}},
         9},
        {"clear, then build again by hand",
         {{When::Outside, [](World& w) { w.scene.Clear(); }},
          {When::Outside, [](World& w) { w.scene.CreateGameObject("new").AddComponent<Square>(); }}},
         1},
        {"reload at the end of a frame, then at once",
         {{When::InFrame, [](World& w) { w.scene.LoadScene(0); }},
          {When::Outside, [](World& w) { w.scene.LoadSceneNow(0); }}},
         6},
    };
    for (const QueryCase& c : cases) {
        World w;
        ExpectAllSameAsWalk(w.scene, std::string(c.name) + ", before");
        for (size_t i = 0; i < c.steps.size(); ++i) {
            std::string where = std::string(c.name) + ", step " + std::to_string(i + 1);
            w.midFrame.where = where;
            World* world = &w;
            const Step& step = c.steps[i];
            if (step.when == When::InFrame)
                w.InFrame([world, &step] { step.act(*world); });
            else
                step.act(w);
            ExpectAllSameAsWalk(w.scene, where);
        }
        EXPECT_EQ(w.scene.FindObjectsOfType<Shape>().size(), c.shapesAfter) << c.name;
    }
}

// The lists of types queried for the first time late, or between two adds of the same component type,
// must still hold every match made before and after.
TEST(SceneQuery, TypesFirstQueriedLateSeeEverything)
{
    World w;
    w.Obj("a").AddComponent<Square>();
    ExpectSameAsWalk<Circle>(w.scene, "only circles queried");
    w.Obj("b").AddComponent<Square>();
    Destroy(&w.Obj("a1"));
    ExpectSameAsWalk<Shape>(w.scene, "shapes queried after squares were registered");
    w.Obj("c").AddComponent<Square>();
    w.Obj("c").AddComponent<Beacon>();
    ExpectAllSameAsWalk(w.scene, "every type");
    EXPECT_EQ(w.scene.FindObjectsOfType<Square>().size(), 5u);
}

TEST(SceneQuery, ComponentAddedWhileItsObjectIsDestroyedGoesWithIt)
{
    World w;
    GameObject& dying = w.scene.CreateGameObject("dying");
    dying.AddComponent<Spawner>();
    ExpectAllSameAsWalk(w.scene, "before");
    w.InFrame([&] { Destroy(&dying); });
    ExpectAllSameAsWalk(w.scene, "after the destruction pass");
    EXPECT_EQ(w.scene.FindObjectsOfType<Circle>().size(), 3u);
    w.Frames(2); // the frame's own walks must not reach the deleted component either
    ExpectAllSameAsWalk(w.scene, "two frames later");
}

TEST(SceneQuery, CrossCastsAndPrefabs)
{
    World w;
    // A query for a non-component base gives the address of that base, not of the component.
    std::vector<Marker*> markers = w.scene.FindObjectsOfType<Marker>();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0], static_cast<Marker*>(&w.Get<Beacon>("a1")));
    EXPECT_EQ(markers[0]->mark, 7);
    // Prefabs never run: nothing in the templates scene is found, there or in the live scene.
    EXPECT_TRUE(w.templates.FindObjectsOfType<Probe>().empty());
    EXPECT_EQ(w.templates.FindObjectOfType<Circle>(), nullptr);
    for (Probe* p : w.scene.FindObjectsOfType<Probe>()) EXPECT_EQ(p->gameObject().scene(), &w.scene);
}

namespace {

// Root canvases as a walk over every object gives them: objects in creation order, then by sortOrder.
std::vector<Canvas*> RootCanvasWalk(const Scene& scene)
{
    std::vector<Canvas*> canvases;
    for (const auto& go : scene.objects()) {
        if (go->transform().parent() || !go->activeInHierarchy() || go->destroyPending()) continue;
        for (Canvas* c : go->GetComponents<Canvas>())
            if (c->enabled() && !c->destroyPending()) canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

} // namespace

TEST(SceneQuery, RootCanvasesInDrawOrder)
{
    enginetest::SceneFixture f;
    Scene& s = f.scene;
    GameObject& early = s.CreateGameObject("early");
    GameObject& late = s.CreateGameObject("late");
    late.AddComponent<Canvas>();
    // Added after the later object's canvas, yet drawn before it on a tie: object order counts.
    early.AddComponent<Canvas>();
    GameObject& front = s.CreateGameObject("front");
    front.AddComponent<Canvas>().sortOrder = 5;
    GameObject& back = s.CreateGameObject("back");
    back.AddComponent<Canvas>().sortOrder = -1;
    GameObject& nested = s.CreateGameObject("nested", &front.transform());
    nested.AddComponent<Canvas>();
    GameObject& hidden = s.CreateGameObject("hidden");
    hidden.AddComponent<Canvas>();
    hidden.SetActive(false);
    GameObject& twice = s.CreateGameObject("twice");
    twice.AddComponent<Canvas>().sortOrder = 5;
    twice.AddComponent<Canvas>();

    auto expectWalk = [&](const std::string& where) {
        EXPECT_EQ(UiLayout::RootCanvases(s), RootCanvasWalk(s)) << where;
    };
    expectWalk("as built");
    EXPECT_EQ(UiLayout::RootCanvases(s).size(), 6u);
    EXPECT_EQ(UiLayout::RootCanvases(s)[1], early.GetComponent<Canvas>());

    nested.transform().SetParent(nullptr);
    expectWalk("a nested canvas made a root");
    late.GetComponent<Canvas>()->SetEnabled(false);
    hidden.SetActive(true);
    expectWalk("one disabled, one shown");
    Destroy(&early);
    Destroy(twice.GetComponents<Canvas>().front());
    expectWalk("destroyed");
    EXPECT_EQ(UiLayout::RootCanvases(s).size(), 5u);
}
