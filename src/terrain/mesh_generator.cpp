/*
 * Builds the sand surface and its side walls from a tile map, where 1 is sand, by marching
 * squares. GenerateMesh either copies the last meshes or rebuilds: squares become polygons,
 * polygons become triangles over shared vertices, and edges owned by a single triangle are chained
 * into outlines from which the walls hang. The steps share member arrays and must keep their
 * order, since the outline search needs the dictionary, which needs the inner-vertex marks and the
 * full triangle list. IsSandAt answers point queries from the same squares.
 */
#include "terrain/mesh_generator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "progress/player_prefs_manager.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

constexpr engine::LogChannel kLog = engine::LogChannel::Terrain;

// The order matters in three places: the mask table subtracts kCentreTop to get a bit number, and
// the node arrays in TriangulateSquare and IsSandAt are indexed by these values.
enum SquarePoint : uint8_t
{
    kTopLeft,
    kTopRight,
    kBottomRight,
    kBottomLeft,
    kCentreTop,
    kCentreRight,
    kCentreBottom,
    kCentreLeft,
};

struct SquarePoints
{
    uint8_t count;
    SquarePoint points[6];
};

// The polygon of each square configuration, clockwise seen from above. The two diagonal cases (5, 10)
// join their sand corners through the square.
constexpr SquarePoints kSquarePoints[16] = {
    {0, {}},
    {3, {kCentreLeft, kCentreBottom, kBottomLeft}},
    {3, {kBottomRight, kCentreBottom, kCentreRight}},
    {4, {kCentreRight, kBottomRight, kBottomLeft, kCentreLeft}},
    {3, {kTopRight, kCentreRight, kCentreTop}},
    {6, {kCentreTop, kTopRight, kCentreRight, kCentreBottom, kBottomLeft, kCentreLeft}},
    {4, {kCentreTop, kTopRight, kBottomRight, kCentreBottom}},
    {5, {kCentreTop, kTopRight, kBottomRight, kBottomLeft, kCentreLeft}},
    {3, {kTopLeft, kCentreTop, kCentreLeft}},
    {4, {kTopLeft, kCentreTop, kCentreBottom, kBottomLeft}},
    {6, {kTopLeft, kCentreTop, kCentreRight, kBottomRight, kCentreBottom, kCentreLeft}},
    {5, {kTopLeft, kCentreTop, kCentreRight, kBottomRight, kBottomLeft}},
    {4, {kTopLeft, kTopRight, kCentreRight, kCentreLeft}},
    {5, {kTopLeft, kTopRight, kCentreRight, kCentreBottom, kBottomLeft}},
    {5, {kTopLeft, kTopRight, kBottomRight, kCentreBottom, kCentreLeft}},
    {4, {kTopLeft, kTopRight, kBottomRight, kBottomLeft}},
};

// Which edge points a configuration uses (bit 0 centreTop, 1 centreRight, 2 centreBottom, 3 centreLeft):
// only those depend on the crossing fractions.
constexpr std::array<uint8_t, 16> kEdgePointMasks = [] {
    // Configuration 1 uses centreBottom and centreLeft, bits 2 and 3, so its mask is 12.
    // Configurations 0 and 15 use no edge point and keep 0.
    std::array<uint8_t, 16> masks{};
    for (int c = 0; c < 16; ++c)
        for (int i = 0; i < kSquarePoints[c].count; ++i)
            if (kSquarePoints[c].points[i] >= kCentreTop)
                masks[static_cast<size_t>(c)] |=
                    static_cast<uint8_t>(1u << (kSquarePoints[c].points[i] - kCentreTop));
    return masks;
}();

// Compares bit patterns, so a NaN matches an identical NaN, while 0.0 and -0.0 count as different.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

float InverseLerp(float a, float b, float t) { return a != b ? (t - a) / (b - a) : 0.0f; }

} // namespace

void MeshGenerator::GenerateMesh(const Array2D<int32_t>& map, const Array2D<float>& xPercents,
                                 const Array2D<float>& yPercents, float squareSize)
{
    ++buildCount_;
    // Runs before the reuse check, so a new level changes the material even when the geometry
    // stays the same.
    ApplyLevelMaterial();

    // Carving elsewhere often leaves this mesh grid's map and the crossings its squares use as they
    // were; the build would then give exactly the last geometry, so hand out copies of that instead.
    if (SameGeometryAsLastBuild(map, xPercents, yPercents, squareSize)) {
        auto surface = std::make_shared<engine::Mesh>(*lastSurface_);
        auto wallMesh = std::make_shared<engine::Mesh>(*lastWalls_);
        if (cave) cave->mesh = surface;
        if (walls) walls->mesh = wallMesh;
        // The remembered inputs need no update here: a crossing that differs from them is one this
        // map does not use, and a changed map forces a rebuild.
        lastSurface_ = surface;
        lastWalls_ = wallMesh;
        // Reused builds must count too, so that a wall mesh the collider skipped still reaches it
        // on a later turn.
        RefreshWallCollider(wallMesh);
        return;
    }
    ++rebuildCount_;

    triangleDictionary.Clear();
    outlines.clear();
    checkedVertices.clear();
    squareGrid.Build(map, xPercents, yPercents, squareSize);
    // AssignVertices numbers a vertex by the current size of this list, so it must start empty.
    vertices.clear();
    triangles.clear();
    triangleRecords_.clear();

    Array2D<Square>& squares = squareGrid.squares;
    for (int x = 0; x < squares.GetLength0(); ++x)
        for (int y = 0; y < squares.GetLength1(); ++y) TriangulateSquare(squares(x, y));
    MarkInnerVertices();
    triangleDictionary.Build(triangleRecords_, static_cast<int>(vertices.size()), innerVertex_);

    CreateSurfaceMesh(map.GetLength0(), squareSize);
    CreateWallMesh();
    RememberBuildInputs(map, xPercents, yPercents, squareSize);
}

// Picks the sand material by level band: levels 1 to kLevelsPerMaterial use entry 0, the next band
// entry 1, and so on. A missing renderer or entry is logged once and leaves the material
// unchanged.
void MeshGenerator::ApplyLevelMaterial()
{
    // Stored level 0 is level 1 here; widening before the addition keeps the largest int from
    // overflowing.
    int64_t level = int64_t{Brackwater::PlayerPrefsManager::GetLevel()} + 1;
    if (level < 1 || level > kMaterialBandLevels) return; // later levels keep the template's material
    auto band = static_cast<size_t>((level - 1) / kLevelsPerMaterial);
    if (!renderer_) {
        renderer_ = GetComponent<engine::MeshRenderer>();
        if (!renderer_ && cave) renderer_ = cave->GetComponent<engine::MeshRenderer>();
    }
    if (!renderer_) {
        if (!reportedMissingRenderer_)
            engine::Log::Error(kLog, "mesh grid '" + name() +
                                         "' has no surface renderer; the sand keeps no material");
        reportedMissingRenderer_ = true;
        return;
    }
    if (band >= materials.size() || !materials[band]) {
        if (!reportedMissingMaterial_)
            engine::Log::Error(kLog, "mesh grid '" + name() + "' has no sand material for level " +
                                         std::to_string(level) + " (entry " + std::to_string(band) + " of " +
                                         std::to_string(materials.size()) + ")");
        reportedMissingMaterial_ = true;
        return;
    }
    renderer_->material = materials[band];
}

// Maps the table's points to this square's nodes and keeps their clockwise order, which becomes
// the winding of the triangles.
void MeshGenerator::TriangulateSquare(const Square& square)
{
    const SquarePoints& p = kSquarePoints[square.configuration & 15];
    if (p.count == 0) return;
    Node* nodes[8] = {square.topLeft,   square.topRight,    square.bottomRight,  square.bottomLeft,
                      square.centreTop, square.centreRight, square.centreBottom, square.centreLeft};
    Node* points[6];
    for (int i = 0; i < p.count; ++i) points[i] = nodes[p.points[i]];
    MeshFromPoints(std::span<Node* const>(points, p.count));
}

// Tests the point, in the mesh grid's own space and ignoring y, against the polygon of the square
// it falls in. The answer is false before the first build and outside the grid.
bool MeshGenerator::IsSandAt(glm::vec3 localPoint) const
{
    const Array2D<Square>& squares = squareGrid.squares;
    if (squares.empty() || !haveLastBuild_ || lastSquareSize_ <= 0.0f) return false;
    const glm::vec3 first = squareGrid.controlNodes()(0, 0).position;
    // Measured in squares from the first node: with a square size of 0.5, a point 1.3 past it
    // gives 2.6, which is square 2.
    float fx = (localPoint.x - first.x) / lastSquareSize_;
    float fz = (localPoint.z - first.z) / lastSquareSize_;
    // Also refuses NaN.
    if (!(fx >= 0.0f && fz >= 0.0f && fx <= static_cast<float>(squares.GetLength0()) &&
          fz <= static_cast<float>(squares.GetLength1())))
        return false;
    // A point exactly on the far border would index one past the last square, so it is put in the
    // last one.
    int x = std::min(static_cast<int>(fx), squares.GetLength0() - 1);
    int y = std::min(static_cast<int>(fz), squares.GetLength1() - 1);
    const Square& square = squares(x, y);
    if ((square.configuration & 15) == 15) return true;
    const SquarePoints& p = kSquarePoints[square.configuration & 15];
    const Node* nodes[8] = {square.topLeft,   square.topRight,    square.bottomRight,  square.bottomLeft,
                            square.centreTop, square.centreRight, square.centreBottom, square.centreLeft};
    // Every polygon is convex and runs clockwise seen from above, so its inside lies to the right of
    // each edge. Edges shrunk to a point (a crossing on a corner) say nothing; a polygon that is all
    // points covers nothing.
    bool anyEdge = false;
    for (int i = 0; i < p.count; ++i) {
        glm::vec3 a = nodes[p.points[i]]->position, b = nodes[p.points[(i + 1) % p.count]]->position;
        float ex = b.x - a.x, ez = b.z - a.z;
        if (ex * ex + ez * ez < 1e-12f) continue;
        anyEdge = true;
        // Positive means left of the edge. For an edge from (0, 0) to (0, 1) in x and z, a point
        // at x = 1 gives -1 and passes, one at x = -1 gives 1 and is outside. Zero, on the edge,
        // counts as sand.
        if (ex * (localPoint.z - a.z) - ez * (localPoint.x - a.x) > 0.0f) return false;
    }
    return anyEdge;
}

void MeshGenerator::MeshFromPoints(std::span<Node* const> points)
{
    AssignVertices(points);
    // A fan from the first point.
    for (size_t i = 2; i < points.size(); ++i) CreateTriangle(*points[0], *points[i - 1], *points[i]);
}

// Gives each point without an index the next free one. A node met before keeps its index, so
// squares meeting there share one vertex; without that, the outline search would take the edges
// between squares for borders.
void MeshGenerator::AssignVertices(std::span<Node* const> points)
{
    for (Node* point : points) {
        if (point->vertexIndex != -1) continue;
        point->vertexIndex = static_cast<int32_t>(vertices.size());
        vertices.push_back(point->position);
    }
}

void MeshGenerator::CreateTriangle(const Node& a, const Node& b, const Node& c)
{
    // Triangle k fills entries 3k to 3k + 2 here and entry k of triangleRecords_, the id the
    // dictionary hands out.
    triangles.push_back(a.vertexIndex);
    triangles.push_back(b.vertexIndex);
    triangles.push_back(c.vertexIndex);
    // Listed under its three vertices by the dictionary build, once every triangle is known.
    triangleRecords_.emplace_back(a.vertexIndex, b.vertexIndex, c.vertexIndex);
}

void MeshGenerator::CreateSurfaceMesh(int mapSize, float squareSize)
{
    auto surface = std::make_shared<engine::Mesh>();
    surface->name = "Cave";
    surface->vertices = vertices;
    surface->triangles.assign(triangles.begin(), triangles.end());
    surface->RecalculateNormals();
    // The square from -L to +L around the mesh grid's centre maps onto 0..1, so the texture repeats
    // once per mesh grid.
    float halfSize = static_cast<float>(mapSize / 2) * squareSize;
    surface->uvs.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        // With mapSize 100 and squareSize 0.5, halfSize is 25: x = -25 gives 0, x = 0 gives 0.5
        // and x = 25 gives 1.
        float u = std::clamp(InverseLerp(-halfSize, halfSize, vertices[i].x), 0.0f, 1.0f);
        float v = std::clamp(InverseLerp(-halfSize, halfSize, vertices[i].z), 0.0f, 1.0f);
        surface->uvs[i] = glm::vec2(u, v);
    }
    if (cave) {
        cave->mesh = surface;
    } else if (!reportedMissingCave_) {
        engine::Log::Error(kLog, "mesh grid '" + name() + "' has no surface mesh holder (cave)");
        reportedMissingCave_ = true;
    }
    // Kept even without a holder, because the reuse check needs it.
    lastSurface_ = surface;
}

void MeshGenerator::CreateWallMesh()
{
    wallVertices.clear();
    wallTriangles.clear();
    CalculateMeshOutlines();
    auto wallMesh = std::make_shared<engine::Mesh>();
    wallMesh->name = "Walls";

    const glm::vec3 down(0.0f, -kWallHeight, 0.0f);
    size_t quads = 0;
    // An outline repeats its start at the end, so 5 entries make 4 quads. It holds at least three
    // entries, so the subtraction cannot wrap.
    for (const std::vector<int32_t>& outline : outlines) quads += outline.size() - 1;
    wallVertices.reserve(4 * quads);
    wallTriangles.reserve(12 * quads);
    for (const std::vector<int32_t>& outline : outlines) {
        for (size_t i = 0; i + 1 < outline.size(); ++i) {
            // Within a quad, s and s + 1 are the top ends of the edge, s + 2 and s + 3 the bottom
            // ends.
            auto s = static_cast<int32_t>(wallVertices.size());
            glm::vec3 a = vertices[static_cast<size_t>(outline[i])];
            glm::vec3 b = vertices[static_cast<size_t>(outline[i + 1])];
            wallVertices.push_back(a);
            wallVertices.push_back(b);
            wallVertices.push_back(a + down);
            wallVertices.push_back(b + down);
            // The quad's two triangles in one winding and again in the other, so it faces both ways.
            for (int32_t k : {0, 2, 3, 3, 1, 0, 0, 3, 2, 3, 0, 1}) wallTriangles.push_back(s + k);
        }
    }
    wallMesh->vertices = wallVertices;
    wallMesh->triangles.assign(wallTriangles.begin(), wallTriangles.end());
    if (walls) {
        walls->mesh = wallMesh;
    } else if (!reportedMissingWalls_) {
        engine::Log::Error(kLog, "mesh grid '" + name() + "' has no wall mesh holder (walls)");
        reportedMissingWalls_ = true;
    }
    lastWalls_ = wallMesh;
    RefreshWallCollider(wallMesh);
}

// From a counter of 0, the first two calls skip, the third updates and leaves the counter at 1,
// and from then on every second call updates. In between, the collider keeps the older walls.
void MeshGenerator::RefreshWallCollider(const engine::MeshPtr& wallMesh)
{
    // Handing a new mesh to the physics collider is the costly step: only every second build does it.
    if (meshColliderUpdateCounter >= 2) {
        meshColliderUpdateCounter = 0;
        if (!wallCollider && walls) wallCollider = walls->GetComponent<engine::MeshCollider>();
        if (wallCollider) {
            wallCollider->SetMesh(wallMesh);
        } else if (!reportedMissingCollider_) {
            engine::Log::Warning(kLog,
                                 "mesh grid '" + name() + "' has no wall collider; soldiers pass its walls");
            reportedMissingCollider_ = true;
        }
    }
    ++meshColliderUpdateCounter;
}

void MeshGenerator::MarkInnerVertices()
{
    // A tile centre inside four full squares can never be on an outline: the two triangles of each of
    // the four quads close a fan around it in which every edge is shared by two triangles, so no edge
    // of it is a boundary edge. The outline search skips those vertices, and nothing asks for their
    // triangle lists.
    innerVertex_.assign(vertices.size(), 0);
    const Array2D<ControlNode>& nodes = squareGrid.controlNodes();
    const Array2D<Square>& squares = squareGrid.squares;
    // Node (x, y) touches squares x - 1 and x by y - 1 and y; border nodes lack some of these, so
    // the loops stay one node inside.
    for (int x = 1; x + 1 < nodes.GetLength0(); ++x) {
        for (int y = 1; y + 1 < nodes.GetLength1(); ++y) {
            int32_t v = nodes(x, y).vertexIndex;
            if (v >= 0 && squares(x - 1, y - 1).configuration == 15 &&
                squares(x - 1, y).configuration == 15 && squares(x, y - 1).configuration == 15 &&
                squares(x, y).configuration == 15)
                innerVertex_[static_cast<size_t>(v)] = 1;
        }
    }
}

void MeshGenerator::CalculateMeshOutlines()
{
    int vertexCount = static_cast<int>(vertices.size());
    checkedVertices.assign(static_cast<size_t>(vertexCount), 0);

    for (int32_t v = 0; v < vertexCount; ++v) {
        if (checkedVertices[static_cast<size_t>(v)] || innerVertex_[static_cast<size_t>(v)]) continue;
        int32_t next = GetConnectedOutlineVertex(v);
        if (next == -1) continue;
        // Marked before the walk; otherwise the walk would step back onto v and list it once more
        // before the closing entry.
        checkedVertices[static_cast<size_t>(v)] = 1;
        outlines.push_back({v});
        FollowOutline(next, static_cast<int>(outlines.size()) - 1);
        outlines.back().push_back(v); // every outline starts and ends with the same vertex
    }
}

// Returns the first unvisited vertex joined to this one by a border edge, or -1. Triangle order
// decides which comes first and so the outline's direction, which does not matter to two-sided
// walls.
int32_t MeshGenerator::GetConnectedOutlineVertex(int32_t vertexIndex) const
{
    for (uint32_t id : triangleDictionary[vertexIndex]) {
        for (int32_t b : triangleRecords_[id].vertices) {
            if (b == vertexIndex || checkedVertices[static_cast<size_t>(b)]) continue;
            if (IsOutlineEdge(vertexIndex, b)) return b;
        }
    }
    return -1;
}

void MeshGenerator::FollowOutline(int32_t vertexIndex, int outlineIndex)
{
    std::vector<int32_t>& outline = outlines[static_cast<size_t>(outlineIndex)];
    while (vertexIndex != -1) {
        outline.push_back(vertexIndex);
        // Marking at each step ends the walk: the search returns unvisited vertices only, so the
        // loop runs at most once per vertex.
        checkedVertices[static_cast<size_t>(vertexIndex)] = 1;
        vertexIndex = GetConnectedOutlineVertex(vertexIndex);
    }
}

// An edge inside the sand belongs to two triangles, a border edge to exactly one, so counting can
// stop at two. Only vertexA's list is read, so vertexB may be an inner vertex.
bool MeshGenerator::IsOutlineEdge(int32_t vertexA, int32_t vertexB) const
{
    int shared = 0;
    for (uint32_t id : triangleDictionary[vertexA]) {
        if (!triangleRecords_[id].Contains(vertexB)) continue;
        if (++shared > 1) break;
    }
    return shared == 1;
}

bool MeshGenerator::SameGeometryAsLastBuild(const Array2D<int32_t>& map, const Array2D<float>& xPercents,
                                            const Array2D<float>& yPercents, float squareSize) const
{
    if (!haveLastBuild_ || !lastSurface_ || !lastWalls_ || !SameBits(squareSize, lastSquareSize_))
        return false;
    int nx = map.GetLength0(), ny = map.GetLength1();
    auto sameShape = [&](const Array2D<float>& a) { return a.GetLength0() == nx && a.GetLength1() == ny; };
    // Must come before the loops, which index all the crossing arrays with the map's dimensions.
    if (!sameShape(xPercents) || !sameShape(yPercents) || !sameShape(lastXPercents_) ||
        !sameShape(lastYPercents_) || !(map == lastMap_))
        return false;
    // Same map, so the same squares and vertex order; the edge points in use must sit where they sat.
    for (int x = 0; x + 1 < nx; ++x) {
        for (int y = 0; y + 1 < ny; ++y) {
            // The weights must match the rows of kSquarePoints. Sand only at (x, y) gives 1, whose
            // mask 12 compares just the bottom and left crossings.
            int configuration = (map(x, y + 1) == 1 ? 8 : 0) + (map(x + 1, y + 1) == 1 ? 4 : 0) +
                                (map(x + 1, y) == 1 ? 2 : 0) + (map(x, y) == 1 ? 1 : 0);
            uint8_t used = kEdgePointMasks[static_cast<size_t>(configuration)];
            if (used == 0) continue;
            // Horizontal edges take their crossing from xPercents at their left node, vertical
            // ones from yPercents at their lower node.
            if ((used & 1) && !SameBits(xPercents(x, y + 1), lastXPercents_(x, y + 1))) return false;
            if ((used & 2) && !SameBits(yPercents(x + 1, y), lastYPercents_(x + 1, y))) return false;
            if ((used & 4) && !SameBits(xPercents(x, y), lastXPercents_(x, y))) return false;
            if ((used & 8) && !SameBits(yPercents(x, y), lastYPercents_(x, y))) return false;
        }
    }
    return true;
}

void MeshGenerator::RememberBuildInputs(const Array2D<int32_t>& map, const Array2D<float>& xPercents,
                                        const Array2D<float>& yPercents, float squareSize)
{
    lastMap_ = map;
    lastXPercents_ = xPercents;
    lastYPercents_ = yPercents;
    lastSquareSize_ = squareSize;
    // From here on IsSandAt can answer and the next build can reuse this one.
    haveLastBuild_ = true;
}
