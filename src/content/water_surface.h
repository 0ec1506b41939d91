#pragma once
// The rippling top of a water volume: on its first frame it replaces the flat surface of its mesh
// holder by a grid of the same size, then every frame moves the grid in two crossing swells and
// lightens the crests, so the pool reads as water at a glance. Drawing only: the water's trigger is
// its own and never moves.
#include "engine/core/component.h"
#include "engine/render/mesh.h"

class WaterSurface : public engine::ComponentOf<WaterSurface>
{
public:
    float cell = 0.5f;       // world units between grid points
    float amplitude = 0.06f; // height of a swell, world units
    glm::vec4 deep{0.10f, 0.38f, 0.82f, 0.85f};
    glm::vec4 crest{0.62f, 0.86f, 1.0f, 0.9f};

    void Start() override;
    void Update() override;

private:
    // Height of the surface above its rest plane at (x, z) and time t, world units.
    float Swell(float x, float z, float t) const;

    engine::MeshPtr mesh_;
    float restY_ = 0.0f;
    int columns_ = 0, rows_ = 0;
};
