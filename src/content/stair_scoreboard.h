#pragma once
// Makes the finish stairs read as a score. Every tread carries a label of the coins it pays (filled in
// from the level manager's reward table once there is one); every step the crowd has entered lights
// up, and the label of the highest pops and stays larger than the others, as does the top platform's
// once a soldier has been lifted off the last step. It only reads the step counters and the score: what the
// stairs pay is decided by the soldiers on them.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"

#include <array>
#include <string>

class StairScoreboard : public engine::ComponentOf<StairScoreboard>
{
public:
    static constexpr int kTreads = 11; // steps 1 .. 10, then the top platform
    static constexpr float kPopSeconds = 0.35f;
    // White over every colour of the rainbow, on dark shadows.
    static constexpr glm::vec4 kLabelColor{1.0f, 1.0f, 1.0f, 1.0f};

    // The tread lit now: 1 .. 10 a step, 11 the top, 0 none yet.
    int reached = 0;

    void Start() override;
    void Update() override;

    // Coins paid for the crowd's best settling on tread `tread` (1 .. 11): the reward of the score
    // index that tread reports.
    static int ScoreIndexOf(int tread);
    // What a tread's label says for a reward: "+20".
    static std::string Label(int coins) { return "+" + std::to_string(coins); }
    // The lit material of a step: its own colours, brighter.
    static engine::MaterialPtr LitMaterial();

private:
    struct Tread
    {
        engine::Ref<engine::MeshRenderer> block;
        engine::Ref<engine::TextMesh> label;
    };
    int ReachedNow() const;
    bool FillLabels();

    std::array<Tread, kTreads> treads_{};
    bool labelled_ = false;
    float poppedAt_ = -1.0f; // game time the current tread lit up
};
