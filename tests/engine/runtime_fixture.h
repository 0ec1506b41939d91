#pragma once
// The game's runtime for one test: the scene with every engine system in the program's own frame
// order, headless. A fixture passes its settings (input back end, scene builder) to the constructor,
// prepares what the scene needs (services, preferences), then calls Start.
#include "engine/core/time.h"
#include "engine/runtime/runtime.h"

#include <gtest/gtest.h>

#include <utility>

namespace enginetest {

struct RuntimeFixture
{
    engine::Runtime runtime;
    engine::Scene& scene;

    explicit RuntimeFixture(engine::RuntimeSettings settings = {})
        : runtime(std::move(settings)), scene(runtime.scene())
    {}
    // Adds the systems and loads the scene when there is a builder.
    void Start() { EXPECT_EQ(runtime.Start(), ""); }
    void Frames(int n, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < n; ++i) runtime.Frame(dt);
    }
};

} // namespace enginetest
