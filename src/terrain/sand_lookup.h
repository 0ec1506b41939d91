#pragma once
// Where the uncarved sand is, for many questions in a row: the terrain's mesh grids as they stand
// now, looked up once. It holds plain pointers into the scene, so make one per batch of questions
// (TerrainGenerator::Sand) and drop it before the frame moves on.
#include <glm/glm.hpp>

#include <vector>

class MeshGenerator;

class SandLookup
{
public:
    struct Grid
    {
        glm::vec3 origin{0.0f};                 // world position of the mesh grid's centre
        const MeshGenerator* builder = nullptr; // null where a mesh grid is gone
    };

    SandLookup() = default;
    // Mesh grids `spacing` apart along X and Z, column i and row j at i * rows + j.
    SandLookup(std::vector<Grid> grids, int columns, int rows, float spacing);

    // Whether a world point lies inside uncarved sand: under the sand surface as last built and within
    // the depth of its walls. `reach` (world units) stretches the point into a vertical segment that
    // counts once any part of it is at the sand's height. Outside the mesh grids there is no sand.
    bool IsSand(glm::vec3 worldPoint, float reach = 0.0f) const;

private:
    std::vector<Grid> grids_;
    int columns_ = 0;
    int rows_ = 0;
    float spacing_ = 0.0f;
};
