#pragma once
// The scenes the program can start with --scene.
#include "engine/core/scene.h"

#include <functional>
#include <string>

namespace sandmarch {

struct SceneEntry
{
    std::string name;
    int index;
    std::function<void(engine::Scene&, int index)> build;
    // Starts on worker threads the parts of the build that need no scene nor window (may be empty).
    std::function<void()> prepare;
};

const SceneEntry* FindScene(const std::string& name);
std::string SceneNames();

} // namespace sandmarch
