#pragma once
// One square piece of the sand terrain: gridSize x gridSize tiles, each sand (1) or dug (0), plus a
// smooth field that every dig adds to. A dig stamps a disc at the new finger point and along the tile
// line from the previous one; the field of all stamps decides where the sand's boundary crosses each
// tile edge, and the MeshGenerator on the same object turns map and crossings into meshes.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "terrain/array_2d.h"
#include "terrain/coord.h"
#include "terrain/mesh_grid_data.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

class MeshGenerator;

class MeshGrid : public engine::ComponentOf<MeshGrid>
{
public:
    // A stroke longer than this many tiles in one dig step cannot come from a finger on the playfield;
    // only its end point is stamped then.
    static constexpr int32_t kMaxStrokeTiles = 1 << 14;

    int32_t gridSize = 0;        // tiles per side, set by the terrain generator
    float gridScale = 0.0f;      // distance between neighbouring tile centres, world units
    Array2D<int32_t> map;        // 1 sand, 0 dug
    Array2D<float> xPercents;    // [x, y]: where the boundary crosses towards (x + 1, y), 0..1 from (x, y)
    Array2D<float> yPercents;    // [x, y]: the same towards (x, y + 1)
    Array2D<float> metaPercents; // accumulated dig field; a tile whose field reaches 1 is dug
    float metaExponent = 4.0f;
    // Values of the last field evaluation.
    float metaPercent = 0.0f;
    float topFraction = 0.0f;
    float botFraction = 0.0f;
    float botFractionBis = 0.0f;

    // Fills map and arrays from the record, or all sand when its map is missing. A record whose arrays
    // do not hold gridSize * gridSize values is refused (logged) and the mesh grid is built all sand.
    void GenerateGrid(const MeshGridData& data);
    void GenerateGrid();
    void GenerateMesh();
    // Carves the stroke from previousPos to hitPoint (world points) with discs of `radius` tiles and
    // rebuilds the meshes once.
    void EditMesh(glm::vec3 previousPos, glm::vec3 hitPoint, int32_t radius);
    MeshGridData GetData() const;
    // The tile's centre laid out in the mesh grid's X/Y plane (the second tile index goes into Y).
    glm::vec3 CoordToWorldPoint(Coord tile) const;

    void Generate();
    void Generate(const MeshGridData& data);
    void Configure(int32_t _gridSize, float _gridScale);
    void Configure(int32_t _gridSize, float _gridScale, const MeshGridData& data);

    // The marching-squares builder on this object, once the first GenerateMesh has found it.
    const MeshGenerator* generator() const;

    void VisitRefs(engine::RefVisitor& v) override { v(generator_); }

private:
    friend struct MeshGridProbe; // tests reach the tile line and tile conversion

    // One stamp: the hard disc and the field; the crossings follow once the stroke's stamps are done.
    void DrawCircle(Coord c, int32_t radius);
    float GetMetaPercent(glm::vec2 newMetaCirclePos, glm::vec2 tilePos, float r);
    const std::vector<Coord>& GetLine(Coord from, Coord to);
    Coord WorldPointToTile(glm::vec3 worldPoint) const;

    // Prepares the per-stroke tables of tile centres for the mesh grid's current position.
    void PrepareStroke(int32_t radius);
    glm::vec2 StampCentre(Coord c) const;
    // The field one stamp of this stroke adds to tile (x, y).
    float StampValue(glm::vec2 centre, int x, int y) const;
    // The crossings as the stroke's stamps leave them (each stamp would recompute them).
    void UpdateCrossings();
    void ReplayCrossing(int x, int y, int nextX, int nextY, float& crossing) const;
    bool SizeIsUsable() const;

    engine::Ref<MeshGenerator> generator_;
    glm::vec3 origin_{0.0f};         // world position during a stroke
    std::vector<float> tileCentreX_; // CoordToWorldPoint(tile).x of every tile column
    std::vector<float> tileCentreY_; // CoordToWorldPoint(tile).y of every tile row
    std::vector<float> columnPowers_;
    std::vector<float> rowPowers_;
    std::vector<Coord> line_;
    std::vector<glm::vec2> stamps_; // centres of this stroke's stamps, in order
    Array2D<float> fieldBeforeStroke_;
    float strokeTop_ = 0.0f; // radius^metaExponent of this stroke
    bool reportedLongStroke_ = false;
    bool reportedMissingGenerator_ = false;
};
