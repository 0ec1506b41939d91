#pragma once
// A live scene made current for one test, with clean time.
#include "engine/core/scene.h"
#include "engine/core/time.h"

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

} // namespace enginetest
