#include "tools/prefs_soak_scene.h"

#include "engine/prefs/prefs.h"

#include <limits>

void PrefsSoak::Start() { count = engine::Prefs::GetInt(kCountKey, 0); }

void PrefsSoak::Update()
{
    // Wraps before COINS would overflow; a soak never gets near it, but the pair stays consistent.
    count = count >= std::numeric_limits<int>::max() / kCoinsPerCount ? 1 : count + 1;
    engine::Prefs::SetInt(kCountKey, count);
    engine::Prefs::SetInt(kCoinsKey, count * kCoinsPerCount);
}

void PrefsSoakScene::Build(engine::Scene& scene)
{
    scene.CreateGameObject("Prefs Soak").AddComponent<PrefsSoak>();
}
