// A crowd of humanoid rigs, each with its own animator walking or attacking: the per-frame cost of
// animation for the crowd sizes the game reaches.
#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poses.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

std::shared_ptr<AnimatorController> SoldierLikeController()
{
    auto c = std::make_shared<AnimatorController>("Bench");
    c->AddState("Walking", HumanoidPoses::Walk({.name = "Walk"}));
    c->AddState("Attack01", HumanoidPoses::Attack({.name = "2H@Attack01"}));
    c->AddTransition("Attack01", AnimatorTransition::AtEnd("Walking"));
    return c;
}

// One frame of `range(0)` animated rigs, cloned from one template as the crowd is; every tenth
// unit fights, and every unit asks for its state each frame as game code does. range(1) is the pose
// stride (0: states only).
void BM_CrowdAnimationFrame(benchmark::State& state)
{
    Log::SetQuiet(true);
    Time::Reset();
    Scene templates(Scene::Kind::Templates);
    GameObject& prefab = templates.CreateGameObject("Soldier");
    HumanoidPoses::CreateRig(templates, prefab.transform());
    prefab.AddComponent<Animator>().controller = SoldierLikeController();

    Scene scene;
    Scene::SetCurrent(&scene);
    auto count = static_cast<int>(state.range(0));
    std::vector<Animator*> crowd;
    for (int i = 0; i < count; ++i) crowd.push_back(Instantiate(prefab).GetComponent<Animator>());
    Animator::SetPoseStride(static_cast<int>(state.range(1)));
    scene.Frame(1.0f / 60.0f);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            Animator& a = *crowd[static_cast<size_t>(i)];
            if (i % 10 == 0) {
                AnimatorClipInfoList clips = a.GetCurrentAnimatorClipInfo(0);
                if (!clips.empty() && !clips[0].clip->name.starts_with("2H@Attack")) a.Play("Attack01");
            } else {
                a.Play("Walking");
            }
        }
        scene.Frame(1.0f / 60.0f);
    }
    Animator::SetPoseStride(1);
    state.SetItemsProcessed(state.iterations() * count);
    scene.Clear();
    Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_CrowdAnimationFrame)
    ->Args({500, 1})
    ->Args({2000, 1})
    ->Args({2000, 2})
    ->Args({2000, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
