#pragma once
// A live scene made current for one test, with clean time, and the test doubles the fixtures share.
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

#include <functional>
#include <vector>

namespace enginetest {

struct SceneFixture
{
    engine::Scene scene;
    SceneFixture()
    {
        engine::Time::Reset();
        engine::Scene::SetCurrent(&scene);
    }
    ~SceneFixture() { engine::Scene::SetCurrent(nullptr); }
    void Frames(int n, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < n; ++i) scene.Frame(dt);
    }
};

// An input backend that applies what the test queued for the next frame, as a device would.
struct QueuedInput : engine::InputBackend
{
    std::vector<std::function<void()>> next;
    void Poll() override
    {
        auto due = std::move(next);
        next.clear();
        for (auto& f : due) f();
    }
};

// Runs queued calls inside the next frame's Update, the way button clicks arrive, so objects
// destroyed by them stay around until the end of that frame, as in play.
struct Driver : engine::ComponentOf<Driver>
{
    std::vector<std::function<void()>> pending;
    void Update() override
    {
        auto calls = std::move(pending);
        pending.clear();
        for (auto& call : calls) call();
    }
};

} // namespace enginetest
