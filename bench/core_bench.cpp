#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

struct Mover : ComponentOf<Mover>
{
    float speed = 1.0f;
    void Update() override
    {
        glm::vec3 p = transform().localPosition();
        p.z += speed * Time::deltaTime();
        transform().SetLocalPosition(p);
    }
};

struct Linked : ComponentOf<Linked>
{
    Ref<Transform> bone;
    Ref<GameObject> weapon;
    void VisitRefs(RefVisitor& v) override
    {
        v(bone);
        v(weapon);
    }
};

// Stand-ins for the component types of a crowd level: many that nobody queries, some that a
// per-frame query wants (renderers), a few that are rare (the camera, the light).
struct Filler : ComponentOf<Filler>
{};
struct Figure : ComponentOf<Figure>
{};
template <int N> struct Queried : ComponentOf<Queried<N>>
{};

// 2000 objects of 20 components each; `figures` of them, spread evenly, are Figures.
void FillCrowdScene(Scene& scene, int figures)
{
    constexpr int kObjects = 2000, kPerObject = 20, kTotal = kObjects * kPerObject;
    int every = figures > 0 ? kTotal / figures : kTotal + 1;
    for (int i = 0, n = 0; i < kObjects; ++i) {
        GameObject& go = scene.CreateGameObject("unit");
        for (int k = 0; k < kPerObject; ++k, ++n) {
            if (n % every == every - 1)
                go.AddComponent<Figure>();
            else
                go.AddComponent<Filler>();
        }
    }
}

} // namespace

// One query for a component type over a scene of 40 000 components (a 2000-soldier level's size),
// range(0) of which match: 2000 like the renderers, 1 like the camera.
static void BM_FindObjectsOfType(benchmark::State& state)
{
    Log::SetQuiet(true);
    Time::Reset();
    Scene scene;
    Scene::SetCurrent(&scene);
    FillCrowdScene(scene, static_cast<int>(state.range(0)));
    size_t found = scene.FindObjectsOfType<Figure>().size();
    for (auto _ : state) benchmark::DoNotOptimize(scene.FindObjectsOfType<Figure>());
    state.counters["found"] = static_cast<double>(found);
    state.counters["components"] = static_cast<double>(scene.componentCount());
    Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_FindObjectsOfType)->Arg(2000)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame of 10 000 components, each with a small Update.
static void BM_FrameDispatch(benchmark::State& state)
{
    Log::SetQuiet(true);
    Time::Reset();
    Scene scene;
    Scene::SetCurrent(&scene);
    for (int i = 0; i < 10000; ++i) scene.CreateGameObject("unit").AddComponent<Mover>();
    scene.Frame(1.0f / 60.0f);
    for (auto _ : state) scene.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 10000);
    Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);

// A soldier-sized rig of 30 nodes in `templates`: a few components and, when `linked`, internal
// references for the clone to remap; `figureEvery` > 0 adds a Figure on every such node.
static GameObject& BuildRig(Scene& templates, bool linked, int figureEvery)
{
    GameObject& root = templates.CreateGameObject("Soldier");
    std::vector<Transform*> nodes{&root.transform()};
    for (int i = 1; i < 30; ++i) {
        GameObject& node = templates.CreateGameObject("Bone" + std::to_string(i), nodes[(i - 1) / 2]);
        nodes.push_back(&node.transform());
        if (i % 5 == 0) node.AddComponent<Mover>();
        if (figureEvery > 0 && i % figureEvery == 0) node.AddComponent<Figure>();
    }
    auto& link = root.AddComponent<Linked>();
    if (linked) {
        link.bone = Ref<Transform>(nodes[17]);
        link.weapon = Ref<GameObject>(nodes[29]->gameObject());
    }
    return root;
}

// Times cloning `root` into `scene`; the copy's destruction is left out.
static void CloneLoop(benchmark::State& state, Scene& scene, const GameObject& root)
{
    for (auto _ : state) {
        GameObject& copy = scene.Instantiate(root);
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        scene.Destroy(&copy);
        state.ResumeTiming();
    }
}

// Cloning a 30-node prefab (a soldier-sized rig with a few components and internal references).
static void BM_InstantiatePrefab(benchmark::State& state)
{
    Log::SetQuiet(true);
    Time::Reset();
    Scene scene;
    Scene::SetCurrent(&scene);
    Scene templates(Scene::Kind::Templates);
    GameObject& root = BuildRig(templates, true, 0);
    CloneLoop(state, scene, root);
    Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_InstantiatePrefab)->Unit(benchmark::kMicrosecond);

// The same clone into a scene where eight component types have been queried, as the renderer,
// camera, light and 2D physics do every frame: what keeping their lists up to date adds.
static void BM_InstantiateQueried(benchmark::State& state)
{
    Log::SetQuiet(true);
    Time::Reset();
    Scene scene;
    Scene::SetCurrent(&scene);
    Scene templates(Scene::Kind::Templates);
    GameObject& root = BuildRig(templates, false, 7);
    scene.CreateGameObject("seen").AddComponent<Figure>();
    benchmark::DoNotOptimize(scene.FindObjectsOfType<Figure>());
    benchmark::DoNotOptimize(scene.FindObjectsOfType<Queried<1>>());
    benchmark::DoNotOptimize(scene.FindObjectsOfType<Queried<2>>());
    benchmark::DoNotOptimize(scene.FindObjectsOfType<Queried<3>>());
    benchmark::DoNotOptimize(scene.FindObjectsOfType<Queried<4>>());
    benchmark::DoNotOptimize(scene.FindObjectsOfType<Queried<5>>());
    benchmark::DoNotOptimize(scene.FindObjectsOfType<Queried<6>>());
    benchmark::DoNotOptimize(scene.FindObjectOfType<Component>());
    CloneLoop(state, scene, root);
    Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_InstantiateQueried)->Unit(benchmark::kMicrosecond);
