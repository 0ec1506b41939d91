#pragma once
// Turns one mesh grid's tile map into geometry by marching squares over the tile centres: the flat sand
// surface (boundary vertices placed at the stored crossing fractions), a wall band one unit deep under
// every boundary loop with faces on both sides, and the wall mesh handed to the walls' mesh collider on
// every second build. Also picks the surface material by the player's level.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "terrain/array_2d.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {
class MeshCollider;
class MeshRenderer;
} // namespace engine

class MeshGenerator : public engine::ComponentOf<MeshGenerator>
{
public:
    // A vertex candidate: a tile centre or a point on the edge between two tiles.
    struct Node
    {
        glm::vec3 position{0.0f}; // in the mesh grid's local space
        int32_t vertexIndex = -1; // index in the surface vertex list, -1 until first used

        Node() = default;
        explicit Node(glm::vec3 p) : position(p) {}
    };

    // One per tile: the tile centre plus the two edge nodes towards its +Z and +X neighbours.
    struct ControlNode : Node
    {
        bool active = false; // the tile is sand
        Node above;          // at position + (0, 0, squareSize * yPercent)
        Node right;          // at position + (squareSize * xPercent, 0, 0)

        ControlNode() = default;
        ControlNode(glm::vec3 at, bool isActive, float squareSize, float xPercent, float yPercent);
    };

    // One per 2 x 2 block of neighbouring tiles; "top" is +Z, "right" is +X.
    struct Square
    {
        ControlNode* topLeft = nullptr;
        ControlNode* topRight = nullptr;
        ControlNode* bottomRight = nullptr;
        ControlNode* bottomLeft = nullptr;
        Node* centreTop = nullptr;    // topLeft->right
        Node* centreRight = nullptr;  // bottomRight->above
        Node* centreBottom = nullptr; // bottomLeft->right
        Node* centreLeft = nullptr;   // bottomLeft->above
        int32_t configuration = 0;    // 8 top left + 4 top right + 2 bottom right + 1 bottom left, when sand

        Square() = default;
        Square(ControlNode* tl, ControlNode* tr, ControlNode* br, ControlNode* bl);
    };

    // The control nodes of every tile and the squares between them. Neighbouring squares share node
    // objects, so every corner and edge point becomes one vertex.
    class SquareGrid
    {
    public:
        Array2D<Square> squares;

        SquareGrid() = default;
        SquareGrid(const Array2D<int32_t>& map, const Array2D<float>& xPercents,
                   const Array2D<float>& yPercents, float squareSize);
        SquareGrid(const SquareGrid& other);
        SquareGrid& operator=(const SquareGrid& other);
        SquareGrid(SquareGrid&&) noexcept = default;
        SquareGrid& operator=(SquareGrid&&) noexcept = default;

        // Refills the grid for a new map, reusing its storage when the size is unchanged.
        void Build(const Array2D<int32_t>& map, const Array2D<float>& xPercents,
                   const Array2D<float>& yPercents, float squareSize);
        const Array2D<ControlNode>& controlNodes() const { return controlNodes_; }

    private:
        void Link();
        Array2D<ControlNode> controlNodes_;
    };

    struct Triangle
    {
        int32_t vertexIndexA = 0;
        int32_t vertexIndexB = 0;
        int32_t vertexIndexC = 0;
        std::array<int32_t, 3> vertices{}; // A, B, C in that order

        Triangle() = default;
        Triangle(int32_t a, int32_t b, int32_t c)
            : vertexIndexA(a), vertexIndexB(b), vertexIndexC(c), vertices{a, b, c}
        {}
        int32_t operator[](int i) const { return vertices[static_cast<size_t>(i)]; }
        bool Contains(int32_t vertexIndex) const
        {
            return vertexIndex == vertexIndexA || vertexIndex == vertexIndexB || vertexIndex == vertexIndexC;
        }
    };

    // For every vertex index, the triangles that use it (as positions in the build's triangle list), in
    // creation order. Stored as one run per vertex, rebuilt in two passes once the triangles are known.
    class TriangleDictionary
    {
    public:
        void Clear();
        // Lists the triangles of every vertex not marked in `skip` (whose lists then read as empty).
        void Build(const std::vector<Triangle>& triangles, int vertexCount, const std::vector<uint8_t>& skip);
        std::span<const uint32_t> operator[](int32_t vertexIndex) const
        {
            if (vertexIndex < 0 || static_cast<size_t>(vertexIndex) + 1 >= start_.size()) return {};
            auto v = static_cast<size_t>(vertexIndex);
            return {items_.data() + start_[v], items_.data() + start_[v + 1]};
        }

    private:
        std::vector<uint32_t> start_; // vertexCount + 1 offsets into items_
        std::vector<uint32_t> items_;
        std::vector<uint32_t> fill_; // scratch of Build
    };

    // Surface material bands: levels 1-5 use entry 0, 6-10 entry 1, ... 46-50 entry 9.
    static constexpr int kLevelsPerMaterial = 5;
    static constexpr int kMaterialBandLevels = 50;
    static constexpr float kWallHeight = 1.0f;
    static constexpr int32_t kMeshColliderUpdateCounterStart = 5;

    SquareGrid squareGrid;
    engine::Ref<engine::MeshFilter> walls; // holder of the wall mesh; its object carries the wall collider
    engine::Ref<engine::MeshFilter> cave;  // holder of the surface mesh
    std::vector<engine::MaterialPtr> materials;
    std::vector<glm::vec3> vertices;
    std::vector<int32_t> triangles;
    TriangleDictionary triangleDictionary;
    std::vector<std::vector<int32_t>> outlines;
    std::vector<uint8_t> checkedVertices; // 1 for every vertex already placed on an outline
    engine::Ref<engine::MeshCollider> wallCollider;
    std::vector<glm::vec3> wallVertices;
    std::vector<int32_t> wallTriangles;
    int32_t meshColliderUpdateCounter = kMeshColliderUpdateCounterStart;

    void GenerateMesh(const Array2D<int32_t>& map, const Array2D<float>& xPercents,
                      const Array2D<float>& yPercents, float squareSize);

    // Whether a point of the mesh grid's local space (its X and Z; height is not looked at) lies under
    // the sand surface of the last build, boundary included: the solid sand the walls enclose.
    bool IsSandAt(glm::vec3 localPoint) const;

    // Builds since this component was made, and how many of them were full rebuilds (the others
    // reused the geometry of an identical previous build).
    int64_t buildCount() const { return buildCount_; }
    int64_t rebuildCount() const { return rebuildCount_; }

    void VisitRefs(engine::RefVisitor& v) override
    {
        v(walls);
        v(cave);
        v(wallCollider);
        v(renderer_);
    }

private:
    void ApplyLevelMaterial();
    void TriangulateSquare(const Square& square);
    void MeshFromPoints(std::span<Node* const> points);
    void AssignVertices(std::span<Node* const> points);
    void CreateTriangle(const Node& a, const Node& b, const Node& c);
    void CreateSurfaceMesh(int mapSize, float squareSize);
    void CreateWallMesh();
    void MarkInnerVertices();
    void CalculateMeshOutlines();
    int32_t GetConnectedOutlineVertex(int32_t vertexIndex) const;
    void FollowOutline(int32_t vertexIndex, int outlineIndex);
    bool IsOutlineEdge(int32_t vertexA, int32_t vertexB) const;
    void RefreshWallCollider(const engine::MeshPtr& wallMesh);
    bool SameGeometryAsLastBuild(const Array2D<int32_t>& map, const Array2D<float>& xPercents,
                                 const Array2D<float>& yPercents, float squareSize) const;
    void RememberBuildInputs(const Array2D<int32_t>& map, const Array2D<float>& xPercents,
                             const Array2D<float>& yPercents, float squareSize);

    std::vector<Triangle> triangleRecords_;      // every triangle of the build, in creation order
    std::vector<uint8_t> innerVertex_;           // 1 for vertices that cannot be on an outline
    engine::Ref<engine::MeshRenderer> renderer_; // the surface renderer, found on first use
    engine::MeshPtr lastSurface_;
    engine::MeshPtr lastWalls_;
    // Inputs of the last full rebuild, to recognise a build that would give the same geometry.
    Array2D<int32_t> lastMap_;
    Array2D<float> lastXPercents_;
    Array2D<float> lastYPercents_;
    float lastSquareSize_ = 0.0f;
    bool haveLastBuild_ = false;
    bool reportedMissingRenderer_ = false;
    bool reportedMissingMaterial_ = false;
    bool reportedMissingCave_ = false;
    bool reportedMissingWalls_ = false;
    bool reportedMissingCollider_ = false;
    int64_t buildCount_ = 0;
    int64_t rebuildCount_ = 0;
};
