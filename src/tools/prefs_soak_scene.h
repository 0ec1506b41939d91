#pragma once
// A scene that does nothing but change saved preferences every frame, for checking that a game killed
// at any moment leaves a preference file the next run can open (sandmarch --headless --scene
// prefs-soak). Frame n sets SOAKCOUNT to n and COINS to 3n, so any file read back must hold a pair
// from one frame, never a mix of two.
#include "engine/core/component.h"
#include "engine/core/scene.h"

class PrefsSoak : public engine::ComponentOf<PrefsSoak>
{
public:
    static constexpr const char* kCountKey = "SOAKCOUNT";
    static constexpr const char* kCoinsKey = "COINS";
    static constexpr int kCoinsPerCount = 3;

    // Continues from the saved count, so a run after a kill goes on where the file left off.
    void Start() override;
    void Update() override;

private:
    int count = 0;
};

class PrefsSoakScene
{
public:
    static void Build(engine::Scene& scene);
};
