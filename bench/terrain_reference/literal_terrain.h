/*
 * Keeps a field of square tile grids, digs circular strokes into them and rebuilds the meshes of
 * each edited grid. LiteralTerrain places the grids and passes a stroke to those near it;
 * LiteralMeshGrid stamps the stroke into its tile arrays, then hands them to its
 * LiteralMeshGenerator. The generator runs marching squares over the tiles for the flat top, then
 * traces the top's open edges to raise the walls. Tile arrays carry over from edit to edit, while
 * nodes, vertex indices and lookups are valid for one build. A grid's size, scale and position
 * must be set before it is generated or edited.
 */
#pragma once
// The sand terrain written the plain way, step by step as its behaviour is described: three powf per
// tile for every stamp, square arrays of arrays, nodes allocated one by one on every build, a hash map
// of triangle lists and a hash set of checked vertices. It is the yardstick for the game's optimised
// MeshGrid and MeshGenerator: the tests compare their results with it and the benchmark their speed.
// Header-only so the tests and the benchmark both compile it; it holds no scene objects, so every mesh
// grid is given its world position.
#include "engine/render/mesh.h"
#include "terrain/mesh_grid_data.h"
#include "terrain/terrain_generator_data.h"
#include "terrain/terrain_settings.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <math.h>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace terrain_reference {

// The plain way includes the plain way of passing things: by value, as first written.
// NOLINTBEGIN(performance-unnecessary-value-param)

template <class T> using Grid = std::vector<std::vector<T>>;

struct LiteralCoord
{
    int tileX = 0;
    int tileY = 0;
};

class LiteralMeshGenerator
{
public:
    struct Node
    {
        glm::vec3 position{0.0f};
        // -1 means not yet in the vertex list. AssignVertices fills it once, so squares that share
        // a node also share its vertex.
        int vertexIndex = -1;
        explicit Node(glm::vec3 p) : position(p) {}
        virtual ~Node() = default;
    };
    // A tile corner that also owns the two edge points leading to its next neighbours, above along
    // +z and right along +x. The percents say how far along the edge each point lies: 0 is on this
    // node, 1 on the neighbour.
    struct ControlNode : Node
    {
        bool active;
        std::shared_ptr<Node> above, right;
        ControlNode(glm::vec3 pos, bool isActive, float squareSize, float xPercent, float yPercent)
            : Node(pos), active(isActive),
              above(std::make_shared<Node>(pos + glm::vec3(0, 0, squareSize * yPercent))),
              right(std::make_shared<Node>(pos + glm::vec3(squareSize * xPercent, 0, 0)))
        {}
    };
    // One marching-squares cell. It borrows its edge points from the corners that own them: the
    // right edge of one cell and the left edge of the next are the same Node, which keeps the mesh
    // joined there.
    struct Square
    {
        std::shared_ptr<ControlNode> topLeft, topRight, bottomRight, bottomLeft;
        std::shared_ptr<Node> centreTop, centreRight, centreBottom, centreLeft;
        int configuration = 0;
        Square(std::shared_ptr<ControlNode> tl, std::shared_ptr<ControlNode> tr,
               std::shared_ptr<ControlNode> br, std::shared_ptr<ControlNode> bl)
            : topLeft(tl), topRight(tr), bottomRight(br), bottomLeft(bl), centreTop(tl->right),
              centreRight(br->above), centreBottom(bl->right), centreLeft(bl->above)
        {
            // Each corner has its own bit, so the sum names one of 16 cases: with only topRight
            // and bottomLeft active it is 4 + 1 = 5.
            if (topLeft->active) configuration += 8;
            if (topRight->active) configuration += 4;
            if (bottomRight->active) configuration += 2;
            if (bottomLeft->active) configuration += 1;
        }
    };
    struct SquareGrid
    {
        Grid<std::shared_ptr<Square>> squares;
        SquareGrid(const Grid<int>& map, const Grid<float>& xPercents, const Grid<float>& yPercents,
                   float squareSize)
        {
            int nodeCountX = static_cast<int>(map.size());
            int nodeCountY = nodeCountX > 0 ? static_cast<int>(map[0].size()) : 0;
            float mapWidth = static_cast<float>(nodeCountX) * squareSize;
            float mapHeight = static_cast<float>(nodeCountY) * squareSize;
            Grid<std::shared_ptr<ControlNode>> controlNodes(static_cast<size_t>(nodeCountX));
            for (int x = 0; x < nodeCountX; ++x) {
                controlNodes[x].resize(static_cast<size_t>(nodeCountY));
                for (int y = 0; y < nodeCountY; ++y) {
                    // Nodes are centred on the local origin at height 0. With 4 nodes of size 1, x
                    // runs -2 + 0.5 = -1.5, then -0.5, 0.5 and 1.5.
                    glm::vec3 pos(-mapWidth / 2 + static_cast<float>(x) * squareSize + squareSize / 2, 0,
                                  -mapHeight / 2 + static_cast<float>(y) * squareSize + squareSize / 2);
                    controlNodes[x][y] = std::make_shared<ControlNode>(pos, map[x][y] == 1, squareSize,
                                                                       xPercents[x][y], yPercents[x][y]);
                }
            }
            // Squares lie between nodes, so n nodes give n - 1 squares. An empty map must leave
            // here, or the resize below would turn -1 into a huge size.
            if (nodeCountX < 1 || nodeCountY < 1) return;
            squares.resize(static_cast<size_t>(nodeCountX - 1));
            for (int x = 0; x < nodeCountX - 1; ++x)
                for (int y = 0; y < nodeCountY - 1; ++y)
                    squares[x].push_back(
                        std::make_shared<Square>(controlNodes[x][y + 1], controlNodes[x + 1][y + 1],
                                                 controlNodes[x + 1][y], controlNodes[x][y]));
        }
    };
    struct Triangle
    {
        int vertexIndexA, vertexIndexB, vertexIndexC;
        std::vector<int> vertices;
        Triangle(int a, int b, int c) : vertexIndexA(a), vertexIndexB(b), vertexIndexC(c), vertices{a, b, c}
        {}
        bool Contains(int v) const { return v == vertexIndexA || v == vertexIndexB || v == vertexIndexC; }
    };

    std::shared_ptr<SquareGrid> squareGrid;
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    // Maps a vertex index to the triangles that use it, so an edge can be tested by searching the
    // list of one endpoint.
    std::unordered_map<int, std::vector<Triangle>> triangleDictionary;
    std::vector<std::vector<int>> outlines;
    std::unordered_set<int> checkedVertices;
    std::vector<glm::vec3> wallVertices;
    std::vector<int> wallTriangles;
    // Starts above the threshold so that the first build sets the collider. The counter then goes
    // to 0 and on to 1, the second build raises it to 2, and the third refreshes again: every
    // second build does.
    int meshColliderUpdateCounter = 5;

    // What the build handed out.
    engine::MeshPtr cave;
    engine::MeshPtr walls;
    engine::MeshPtr colliderMesh;
    int colliderRefreshes = 0;

    void GenerateMesh(const Grid<int>& map, const Grid<float>& xPercents, const Grid<float>& yPercents,
                      float squareSize)
    {
        // Vertex indices restart at 0 in each build, so lookups kept from the last one would point
        // at the wrong vertices.
        triangleDictionary.clear();
        outlines.clear();
        checkedVertices.clear();
        squareGrid = std::make_shared<SquareGrid>(map, xPercents, yPercents, squareSize);
        vertices.clear();
        triangles.clear();
        for (auto& column : squareGrid->squares)
            for (auto& square : column) TriangulateSquare(*square);

        auto mesh = std::make_shared<engine::Mesh>();
        cave = mesh;
        mesh->vertices = vertices;
        mesh->triangles.assign(triangles.begin(), triangles.end());
        mesh->RecalculateNormals();

        int n = static_cast<int>(map.size());
        // The integer n / 2 sets the half width mapped to 0..1. With n = 5 and size 1 it is 2,
        // matching nodes from -2 to 2. With n = 4 it is also 2, so the first node at -1.5 gets u =
        // 0.125.
        float l = static_cast<float>(n / 2) * squareSize;
        std::vector<glm::vec2> uvs(vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i) {
            float u = std::clamp(InverseLerp(-l, l, vertices[i].x), 0.0f, 1.0f);
            float v = std::clamp(InverseLerp(-l, l, vertices[i].z), 0.0f, 1.0f);
            uvs[i] = glm::vec2(u, v);
        }
        mesh->uvs = uvs;
        // Comes last because the walls are traced from the vertices and triangle lists filled
        // above.
        CreateWallMesh();
    }

private:
    // Gives 0 for an empty range instead of dividing by zero, as happens when a map has fewer than
    // two columns.
    static float InverseLerp(float a, float b, float t) { return a != b ? (t - a) / (b - a) : 0.0f; }

    // Lists the polygon that covers the active corners of each case. Points run clockwise seen
    // with x to the right and z up, and a new order must keep that or its triangles would face the
    // other way.
    void TriangulateSquare(Square& s)
    {
        switch (s.configuration) {
        case 0:
            break;
        case 1:
            MeshFromPoints({s.centreLeft.get(), s.centreBottom.get(), s.bottomLeft.get()});
            break;
        case 2:
            MeshFromPoints({s.bottomRight.get(), s.centreBottom.get(), s.centreRight.get()});
            break;
        case 4:
            MeshFromPoints({s.topRight.get(), s.centreRight.get(), s.centreTop.get()});
            break;
        case 8:
            MeshFromPoints({s.topLeft.get(), s.centreTop.get(), s.centreLeft.get()});
            break;
        case 3:
            MeshFromPoints(
                {s.centreRight.get(), s.bottomRight.get(), s.bottomLeft.get(), s.centreLeft.get()});
            break;
        case 6:
            MeshFromPoints({s.centreTop.get(), s.topRight.get(), s.bottomRight.get(), s.centreBottom.get()});
            break;
        case 9:
            MeshFromPoints({s.topLeft.get(), s.centreTop.get(), s.centreBottom.get(), s.bottomLeft.get()});
            break;
        case 12:
            MeshFromPoints({s.topLeft.get(), s.topRight.get(), s.centreRight.get(), s.centreLeft.get()});
            break;
        // Two opposite corners are active. Here and in case 10 they are joined by one six-sided
        // band through the middle rather than cut into two separate triangles.
        case 5:
            MeshFromPoints({s.centreTop.get(), s.topRight.get(), s.centreRight.get(), s.centreBottom.get(),
                            s.bottomLeft.get(), s.centreLeft.get()});
            break;
        case 10:
            MeshFromPoints({s.topLeft.get(), s.centreTop.get(), s.centreRight.get(), s.bottomRight.get(),
                            s.centreBottom.get(), s.centreLeft.get()});
            break;
        case 7:
            MeshFromPoints({s.centreTop.get(), s.topRight.get(), s.bottomRight.get(), s.bottomLeft.get(),
                            s.centreLeft.get()});
            break;
        case 11:
            MeshFromPoints({s.topLeft.get(), s.centreTop.get(), s.centreRight.get(), s.bottomRight.get(),
                            s.bottomLeft.get()});
            break;
        case 13:
            MeshFromPoints({s.topLeft.get(), s.topRight.get(), s.centreRight.get(), s.centreBottom.get(),
                            s.bottomLeft.get()});
            break;
        case 14:
            MeshFromPoints({s.topLeft.get(), s.topRight.get(), s.bottomRight.get(), s.centreBottom.get(),
                            s.centreLeft.get()});
            break;
        case 15:
            MeshFromPoints({s.topLeft.get(), s.topRight.get(), s.bottomRight.get(), s.bottomLeft.get()});
            break;
        }
    }

    // Splits the polygon into a fan around its first point, which works because the polygons are
    // convex. Six points give four triangles: 0-1-2, 0-2-3, 0-3-4 and 0-4-5. Indices are assigned
    // first because CreateTriangle reads them.
    void MeshFromPoints(std::vector<Node*> points)
    {
        AssignVertices(points);
        if (points.size() >= 3) CreateTriangle(points[0], points[1], points[2]);
        if (points.size() >= 4) CreateTriangle(points[0], points[2], points[3]);
        if (points.size() >= 5) CreateTriangle(points[0], points[3], points[4]);
        if (points.size() >= 6) CreateTriangle(points[0], points[4], points[5]);
    }

    void AssignVertices(const std::vector<Node*>& points)
    {
        for (Node* p : points) {
            if (p->vertexIndex == -1) {
                p->vertexIndex = static_cast<int>(vertices.size());
                vertices.push_back(p->position);
            }
        }
    }

    void CreateTriangle(Node* a, Node* b, Node* c)
    {
        triangles.push_back(a->vertexIndex);
        triangles.push_back(b->vertexIndex);
        triangles.push_back(c->vertexIndex);
        Triangle t(a->vertexIndex, b->vertexIndex, c->vertexIndex);
        // Filed under all three corners, since IsOutlineEdge searches the list of whichever
        // endpoint it is given.
        AddTriangleToDictionary(t.vertexIndexA, t);
        AddTriangleToDictionary(t.vertexIndexB, t);
        AddTriangleToDictionary(t.vertexIndexC, t);
    }

    void AddTriangleToDictionary(int key, const Triangle& t)
    {
        auto it = triangleDictionary.find(key);
        if (it != triangleDictionary.end())
            it->second.push_back(t);
        else
            triangleDictionary.emplace(key, std::vector<Triangle>{t});
    }

    // Turns each outline segment into a vertical quad, one unit deep whatever the grid scale. An
    // outline of k entries gives k - 1 quads, the last of them closing the loop because the start
    // vertex is repeated at the end.
    void CreateWallMesh()
    {
        wallVertices.clear();
        wallTriangles.clear();
        CalculateMeshOutlines();
        auto wallMesh = std::make_shared<engine::Mesh>();
        for (const auto& outline : outlines) {
            for (size_t i = 0; i + 1 < outline.size(); ++i) {
                // Four new vertices per segment: s and s + 1 are the top ends, s + 2 and s + 3 lie
                // below them. Neighbouring quads share none.
                int s = static_cast<int>(wallVertices.size());
                wallVertices.push_back(vertices[outline[i]]);
                wallVertices.push_back(vertices[outline[i + 1]]);
                wallVertices.push_back(vertices[outline[i]] + glm::vec3(0, -1, 0));
                wallVertices.push_back(vertices[outline[i + 1]] + glm::vec3(0, -1, 0));
                // The first six indices make the quad's two triangles and the last six repeat them
                // in reverse winding, so the wall has a face on both sides.
                for (int k : {s, s + 2, s + 3, s + 3, s + 1, s, s, s + 3, s + 2, s + 3, s, s + 1})
                    wallTriangles.push_back(k);
            }
        }
        wallMesh->vertices = wallVertices;
        wallMesh->triangles.assign(wallTriangles.begin(), wallTriangles.end());
        walls = wallMesh;
        // On builds that skip this, colliderMesh keeps the wall mesh of an earlier build and may
        // lag behind walls.
        if (meshColliderUpdateCounter >= 2) {
            meshColliderUpdateCounter = 0;
            colliderMesh = wallMesh;
            ++colliderRefreshes;
        }
        ++meshColliderUpdateCounter;
    }

    // Starts a loop at each unchecked vertex that has an open edge. For a single full square with
    // triangles 0-1-2 and 0-2-3, edge 0-2 is shared, so the walk gives 0, 1, 2, 3 and then 0
    // again.
    void CalculateMeshOutlines()
    {
        for (int v = 0; v < static_cast<int>(vertices.size()); ++v) {
            if (checkedVertices.count(v)) continue;
            int n = GetConnectedOutlineVertex(v);
            if (n != -1) {
                // Marked before the walk, so that the walk cannot step back onto its start; the
                // closing entry is added afterwards.
                checkedVertices.insert(v);
                outlines.push_back({v});
                FollowOutline(n, static_cast<int>(outlines.size()) - 1);
                outlines.back().push_back(v);
            }
        }
    }

    // Each call marks one vertex and moves to an unmarked one, so the walk must end. The recursion
    // goes as deep as the outline has vertices left to visit.
    void FollowOutline(int vertexIndex, int outlineIndex)
    {
        outlines[outlineIndex].push_back(vertexIndex);
        checkedVertices.insert(vertexIndex);
        int next = GetConnectedOutlineVertex(vertexIndex);
        if (next != -1) FollowOutline(next, outlineIndex);
    }

    // Returns the first unchecked neighbour across an outline edge, or -1 when there is none. The
    // lists are in creation order, so the order of triangulation decides which way an outline
    // runs.
    int GetConnectedOutlineVertex(int vertexIndex)
    {
        const std::vector<Triangle>& list = triangleDictionary[vertexIndex];
        for (const Triangle& t : list) {
            for (int j = 0; j < 3; ++j) {
                int b = t.vertices[j];
                if (b != vertexIndex && !checkedVertices.count(b) && IsOutlineEdge(vertexIndex, b)) return b;
            }
        }
        return -1;
    }

    // An edge is on the outline when exactly one triangle uses it; two triangles make it an inner
    // edge. Counting stops at the second because the answer is then settled.
    bool IsOutlineEdge(int a, int b)
    {
        const std::vector<Triangle>& list = triangleDictionary[a];
        int shared = 0;
        for (const Triangle& t : list) {
            if (t.Contains(b)) {
                ++shared;
                if (shared > 1) break;
            }
        }
        return shared == 1;
    }
};

class LiteralMeshGrid
{
public:
    int gridSize = 0;
    float gridScale = 0;
    glm::vec3 position{0.0f}; // world position of the mesh grid's centre
    // 1 is sand and 0 is dug out. Stamps only write 0, so digging is never undone by a later
    // stroke.
    Grid<int> map;
    // metaPercents is the summed field of all stamps so far; the other two hold where that field
    // crosses 1 between a tile and its next neighbour in x or y.
    Grid<float> xPercents, yPercents, metaPercents;
    float metaExponent = 4;
    float metaPercent = 0, topFraction = 0, botFraction = 0, botFractionBis = 0;
    LiteralMeshGenerator generator;

    // Loads saved tiles, or starts with solid sand and an empty field. The presence of map selects
    // the saved branch, which reads all four arrays, so they belong together. gridSize is not
    // taken from them: each must hold gridSize * gridSize entries.
    void GenerateGrid(const MeshGridData* data)
    {
        if (data && data->map) {
            map = Unflatten(*data->map);
            xPercents = Unflatten(*data->xPercents);
            yPercents = Unflatten(*data->yPercents);
            metaPercents = Unflatten(*data->metaPercents);
            return;
        }
        map.assign(static_cast<size_t>(gridSize), std::vector<int>(static_cast<size_t>(gridSize), 1));
        xPercents.assign(static_cast<size_t>(gridSize),
                         std::vector<float>(static_cast<size_t>(gridSize), 0.0f));
        yPercents = xPercents;
        metaPercents = xPercents;
    }

    void GenerateMesh() { generator.GenerateMesh(map, xPercents, yPercents, gridScale); }

    // Stamps the hit tile, then the tiles on the way from the previous position, and rebuilds once
    // at the end. The hit tile needs its own stamp because GetLine leaves out its end tile.
    void EditMesh(glm::vec3 previousPos, glm::vec3 hitPoint, int radius)
    {
        LiteralCoord c = WorldPointToTile(hitPoint);
        DrawCircle(c, radius);
        glm::vec3 d = previousPos - hitPoint;
        // A pointer that has not moved adds no line. Stamps add up, so each further one widens the
        // hole even in the same place.
        if (!(d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f)) {
            LiteralCoord from = WorldPointToTile(previousPos);
            std::vector<LiteralCoord> line = GetLine(from, c);
            for (const LiteralCoord& t : line) DrawCircle(t, radius);
        }
        GenerateMesh();
    }

    // Carries tileY in the y component. DrawCircle uses just the x and y differences between two
    // such points, so the grid's own position cancels out.
    glm::vec3 CoordToWorldPoint(LiteralCoord t) const
    {
        return {position.x + gridScale * t.tileX - 0.5f * gridScale * gridSize + 0.5f * gridScale,
                position.y + gridScale * t.tileY - 0.5f * gridScale * gridSize + 0.5f * gridScale,
                position.z};
    }

    // Inverse of the node layout, reading tileY from world z. With gridSize 5, scale 1 and the
    // grid at 0, h is 2, so x = 0.6 gives 2.6 and tile 2. The cast cuts towards zero, and the
    // result may lie outside the grid.
    LiteralCoord WorldPointToTile(glm::vec3 p) const
    {
        float h = (gridScale * gridSize - gridScale) * 0.5f;
        return {static_cast<int>((p.x - position.x + h) / gridScale),
                static_cast<int>((p.z - position.z + h) / gridScale)};
    }

    // Steps one tile at a time along the longer axis and moves the other axis when the accumulated
    // remainder is full. From (0,0) to (4,2) it yields (0,0), (1,1), (2,1), (3,2). The end tile is
    // left out, and equal ends give an empty line.
    static std::vector<LiteralCoord> GetLine(LiteralCoord from, LiteralCoord to)
    {
        std::vector<LiteralCoord> line;
        int x = from.tileX, y = from.tileY;
        int dx = to.tileX - from.tileX, dy = to.tileY - from.tileY;
        bool inverted = false;
        int step = (dx > 0) - (dx < 0);
        int gradientStep = (dy > 0) - (dy < 0);
        int longest = std::abs(dx), shortest = std::abs(dy);
        if (longest < shortest) {
            inverted = true;
            longest = std::abs(dy);
            shortest = std::abs(dx);
            step = (dy > 0) - (dy < 0);
            gradientStep = (dx > 0) - (dx < 0);
        }
        // Starting at half the length puts the sideways steps near the middle of each run instead
        // of at its end.
        int accumulation = longest / 2;
        for (int i = 0; i < longest; ++i) {
            line.push_back({x, y});
            if (inverted)
                y += step;
            else
                x += step;
            accumulation += shortest;
            if (accumulation >= longest) {
                if (inverted)
                    x += gradientStep;
                else
                    y += gradientStep;
                accumulation -= longest;
            }
        }
        return line;
    }

private:
    // Reads the flat array as rows of n, where n is the square root of its size rounded down. With
    // 9 entries n is 3, and result[1][2] is flat[5].
    template <class T> static Grid<T> Unflatten(const std::vector<T>& flat)
    {
        int n = static_cast<int>(std::sqrt(static_cast<double>(flat.size())));
        Grid<T> result(static_cast<size_t>(n), std::vector<T>(static_cast<size_t>(n)));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) result[i][j] = flat[static_cast<size_t>(i * n + j)];
        return result;
    }

    // Applies one stamp in three passes: clear the disc, add the stamp's field to the whole grid,
    // then recompute the edge points. The last pass needs the finished field, as it compares
    // neighbouring tiles.
    void DrawCircle(LiteralCoord c, int radius)
    {
        for (int dx = -radius; dx <= radius; ++dx) {
            for (int dy = -radius; dy <= radius; ++dy) {
                if (dx * dx + dy * dy <= radius * radius) {
                    int x = c.tileX + dx, y = c.tileY + dy;
                    // The centre may lie outside this grid when a stroke crosses a border, so each
                    // tile is checked before it is written.
                    if (x >= 0 && x < gridSize && y >= 0 && y < gridSize) map[x][y] = 0;
                }
            }
        }
        float r = gridScale * radius;
        for (int x = 0; x < gridSize; ++x) {
            for (int y = 0; y < gridSize; ++y) {
                glm::vec3 centre = CoordToWorldPoint(c);
                glm::vec3 tile = CoordToWorldPoint({x, y});
                metaPercents[x][y] +=
                    GetMetaPercent(glm::vec2(centre.x, centre.y), glm::vec2(tile.x, tile.y), r);
                // Several weak stamps can together open a tile that lies outside every disc: two
                // contributions of 0.5 reach 1.
                if (metaPercents[x][y] >= 1) map[x][y] = 0;
            }
        }
        // Stops one short because the next tile in each direction is read.
        for (int x = 0; x < gridSize - 1; ++x) {
            for (int y = 0; y < gridSize - 1; ++y) {
                float m = metaPercents[x][y];
                float mUp = metaPercents[x][y + 1];
                float dY = m - mUp;
                // Linear interpolation to the point where the field is 1. With m = 0.2 and mUp =
                // 1.2, dY is -1 and the result is 1 - 0.2 = 0.8. Equal neighbours have no crossing
                // and keep the old value; a crossing beyond the edge is clamped to its end.
                if (dY != 0) yPercents[x][y] = std::clamp(1 - (1 - mUp) / dY, 0.0f, 1.0f);
                float mRight = metaPercents[x + 1][y];
                float dX = mRight - m;
                if (dX != 0) xPercents[x][y] = std::clamp((1 - m) / dX, 0.0f, 1.0f);
            }
        }
    }

    // The strength of a stamp at a tile is r^4 / (dx^4 + dy^4) with the default exponent. For r =
    // 2 it is 16 / 16 = 1 at (2,0) and 16 / 32 = 0.5 at (2,2). An even exponent keeps negative
    // offsets positive.
    float GetMetaPercent(glm::vec2 newMetaCirclePos, glm::vec2 tilePos, float r)
    {
        metaPercent = 0;
        topFraction = powf(r, metaExponent);
        botFraction = powf(tilePos.x - newMetaCirclePos.x, metaExponent);
        botFractionBis = powf(tilePos.y - newMetaCirclePos.y, metaExponent);
        // The stamp's own centre would divide by zero, so it gets 1, just enough to open the tile.
        if (botFraction == 0 && botFractionBis == 0)
            metaPercent += 1;
        else
            metaPercent += topFraction / (botFractionBis + botFraction);
        return metaPercent;
    }
};

// The whole field of mesh grids, laid out and edited as the terrain generator does.
class LiteralTerrain
{
public:
    TerrainSettings settings;
    std::vector<LiteralMeshGrid> meshGrids;

    void GenerateTerrain(const TerrainGeneratorData& data)
    {
        settings = data.terrainSettings;
        // One tile less than the full width, so neighbouring grids share their border nodes. With
        // size 5 and scale 1 the centres are 4 apart, and one grid ends at 2 where the next
        // begins.
        float w = settings.gridScale * settings.gridSize - settings.gridScale;
        // Replaces every grid, so earlier edits and the collider counters are dropped.
        meshGrids.assign(static_cast<size_t>(settings.xSubdivisions * settings.ySubdivisions), {});
        for (int i = 0; i < settings.xSubdivisions; ++i) {
            for (int j = 0; j < settings.ySubdivisions; ++j) {
                LiteralMeshGrid& grid = meshGrids[static_cast<size_t>(i * settings.ySubdivisions + j)];
                // Columns are centred around x = 0, three of them with w = 4 sitting at -4, 0 and
                // 4, while rows start at z = 0 and run forward.
                grid.position = glm::vec3(w * (i - 0.5f * (settings.xSubdivisions - 1)), 0, w * j);
                grid.gridSize = settings.gridSize;
                grid.gridScale = settings.gridScale;
                size_t k = static_cast<size_t>(i * settings.ySubdivisions + j);
                // A grid without a saved entry gets a null pointer and starts as solid sand.
                grid.GenerateGrid(k < data.meshGridsDatas.size() ? &data.meshGridsDatas[k] : nullptr);
                grid.GenerateMesh();
            }
        }
    }

    void EditMeshGrids(glm::vec3 previousPos, glm::vec3 hitPoint, int radius)
    {
        for (size_t k = 0; k < meshGrids.size(); ++k)
            if (IsCandidate(k, hitPoint, radius)) meshGrids[k].EditMesh(previousPos, hitPoint, radius);
    }

    // Moves the hit point towards the grid's centre by the brush radius, then tests it against a
    // square three grid widths across. Neighbours of the grid that was hit pass too, which their
    // shared borders need to receive the same stamps. With size 5 and scale 1, h is 7.5, so a
    // radius 2 brush still counts at 9.5 along x.
    bool IsCandidate(size_t k, glm::vec3 hitPoint, int radius) const
    {
        glm::vec3 p = meshGrids[k].position;
        glm::vec3 to(p.x - hitPoint.x, 0, p.z - hitPoint.z);
        float length = std::sqrt(to.x * to.x + to.z * to.z);
        // A hit almost on the centre has no usable direction, so the point stays where it is and
        // no division by zero occurs.
        glm::vec3 d = length > 1e-5f ? glm::vec3(to.x / length, 0, to.z / length) : glm::vec3(0.0f);
        glm::vec3 q = hitPoint + d * static_cast<float>(radius) * settings.gridScale;
        float h = settings.gridScale * settings.gridSize * 1.5f;
        return p.x - h <= q.x && q.x <= p.x + h && p.z - h <= q.z && q.z <= p.z + h;
    }
};

// NOLINTEND(performance-unnecessary-value-param)

} // namespace terrain_reference
