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

} // namespace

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

// Cloning a 30-node prefab (a soldier-sized rig with a few components and internal references).
static void BM_InstantiatePrefab(benchmark::State& state)
{
    Log::SetQuiet(true);
    Time::Reset();
    Scene scene;
    Scene::SetCurrent(&scene);
    Scene templates(Scene::Kind::Templates);
    GameObject& root = templates.CreateGameObject("Soldier");
    std::vector<Transform*> nodes{&root.transform()};
    for (int i = 1; i < 30; ++i) {
        GameObject& node = templates.CreateGameObject("Bone" + std::to_string(i), nodes[(i - 1) / 2]);
        nodes.push_back(&node.transform());
        if (i % 5 == 0) node.AddComponent<Mover>();
    }
    auto& link = root.AddComponent<Linked>();
    link.bone = Ref<Transform>(nodes[17]);
    link.weapon = Ref<GameObject>(nodes[29]->gameObject());

    for (auto _ : state) {
        GameObject& copy = scene.Instantiate(root);
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        scene.Destroy(&copy);
        state.ResumeTiming();
    }
    Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_InstantiatePrefab)->Unit(benchmark::kMicrosecond);
