// CPU cost of submitting one frame: gathering every renderer of the scene, culling, batching by mesh
// and material, sorting the transparent ones and counting. Measured with the null backend, so the
// figure is the engine's side only (the GPU and driver come on top in a windowed run).
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// A crowd like the game's: each figure a parent object with a body and a head renderer below it.
void BM_RenderSubmit(benchmark::State& state)
{
    Log::SetQuiet(true);
    Time::Reset();
    Scene scene;
    Scene::SetCurrent(&scene);
    GameObject& cam = scene.CreateGameObject("Main Camera");
    cam.transform().SetPosition({0, 20, -12});
    cam.transform().LookAt({0, 0, 10});
    cam.AddComponent<Camera>();
    scene.CreateGameObject("Sun").AddComponent<Light>();
    MeshPtr body = Primitives::Capsule(0.25f, 0.9f, 8, 2), head = Primitives::Sphere(0.18f, 8, 5);
    auto material = std::make_shared<Material>();
    GameObject& crowd = scene.CreateGameObject("Soldiers Parent");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject& soldier = scene.CreateGameObject("Soldier", &crowd.transform());
        soldier.transform().SetPosition(
            {-4.0f + 0.2f * static_cast<float>(i % 40), 0.0f, 0.2f * static_cast<float>(i / 40)});
        for (auto [mesh, y] : {std::pair{body, 0.45f}, std::pair{head, 1.0f}}) {
            GameObject& part = scene.CreateGameObject("Part", &soldier.transform());
            part.transform().SetLocalPosition({0, y, 0});
            part.AddComponent<MeshFilter>().mesh = mesh;
            auto& r = part.AddComponent<MeshRenderer>();
            r.material = material;
            r.castShadow = mesh == body;
        }
    }
    Renderer renderer(std::make_unique<NullRenderBackend>());
    for (auto _ : state) {
        renderer.RenderFrame(scene);
        benchmark::DoNotOptimize(renderer.stats().instances);
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["instances"] = renderer.stats().instances;
    state.SetItemsProcessed(state.iterations() * n);
    scene.Clear();
    Scene::SetCurrent(nullptr);
}

} // namespace

BENCHMARK(BM_RenderSubmit)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond);
