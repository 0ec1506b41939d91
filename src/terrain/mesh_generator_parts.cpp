// The building blocks of a marching-squares build: nodes, squares, the square grid and the
// vertex-to-triangle lists.
#include "terrain/mesh_generator.h"

MeshGenerator::ControlNode::ControlNode(glm::vec3 at, bool isActive, float squareSize, float xPercent,
                                        float yPercent)
    : Node(at), active(isActive), above(at + glm::vec3(0.0f, 0.0f, squareSize * yPercent)),
      right(at + glm::vec3(squareSize * xPercent, 0.0f, 0.0f))
{}

// Keeps only addresses, so all four corners must be non-null and must stay where they are for as
// long as the square is used.
MeshGenerator::Square::Square(ControlNode* tl, ControlNode* tr, ControlNode* br, ControlNode* bl)
    : topLeft(tl), topRight(tr), bottomRight(br), bottomLeft(bl), centreTop(&tl->right),
      centreRight(&br->above), centreBottom(&bl->right), centreLeft(&bl->above)
{
    // Each corner adds its own bit, so the sum names one of 16 cases: sand at top left and bottom
    // right gives 8 + 2 = 10, no sand 0, all sand 15.
    if (topLeft->active) configuration += 8;
    if (topRight->active) configuration += 4;
    if (bottomRight->active) configuration += 2;
    if (bottomLeft->active) configuration += 1;
}

MeshGenerator::SquareGrid::SquareGrid(const Array2D<int32_t>& map, const Array2D<float>& xPercents,
                                      const Array2D<float>& yPercents, float squareSize)
{
    Build(map, xPercents, yPercents, squareSize);
}

// Squares point into the grid's own control nodes, so a copy must point into the copy's nodes.
MeshGenerator::SquareGrid::SquareGrid(const SquareGrid& other) : controlNodes_(other.controlNodes_)
{
    // The initialiser list leaves squares empty; Link sizes and fills it from the copied nodes.
    Link();
}

MeshGenerator::SquareGrid& MeshGenerator::SquareGrid::operator=(const SquareGrid& other)
{
    if (this != &other) {
        controlNodes_ = other.controlNodes_;
        Link();
    }
    return *this;
}

void MeshGenerator::SquareGrid::Build(const Array2D<int32_t>& map, const Array2D<float>& xPercents,
                                      const Array2D<float>& yPercents, float squareSize)
{
    int nodeCountX = map.GetLength0();
    int nodeCountY = map.GetLength1();
    // The grid is centred on the local origin: 4 tiles of size 1 give a width of 4 and centres at
    // -1.5, -0.5, 0.5 and 1.5.
    float mapWidth = static_cast<float>(nodeCountX) * squareSize;
    float mapHeight = static_cast<float>(nodeCountY) * squareSize;
    // Taken before Assign changes the lengths, because it later decides whether the squares must
    // be linked again.
    bool resized = controlNodes_.GetLength0() != nodeCountX || controlNodes_.GetLength1() != nodeCountY;
    if (resized) controlNodes_.Assign(nodeCountX, nodeCountY);
    for (int x = 0; x < nodeCountX; ++x) {
        for (int y = 0; y < nodeCountY; ++y) {
            glm::vec3 position(-mapWidth / 2 + static_cast<float>(x) * squareSize + squareSize / 2, 0.0f,
                               -mapHeight / 2 + static_cast<float>(y) * squareSize + squareSize / 2);
            // A tile outside the percent arrays falls back to 0 instead of reading past their end.
            float xPercent = xPercents.Contains(x, y) ? xPercents(x, y) : 0.0f;
            float yPercent = yPercents.Contains(x, y) ? yPercents(x, y) : 0.0f;
            // Overwrites the node in place, so pointers held by the squares stay valid. The fresh
            // node also resets vertexIndex to -1 for itself and both edge nodes; otherwise indices
            // of the previous build would carry over. Only the map value 1 counts as sand.
            controlNodes_(x, y) = ControlNode(position, map(x, y) == 1, squareSize, xPercent, yPercent);
        }
    }
    if (resized || squares.empty()) {
        Link();
        return;
    }
    // Same size: the squares still point at the right nodes; only their configurations change.
    for (int x = 0; x < squares.GetLength0(); ++x) {
        for (int y = 0; y < squares.GetLength1(); ++y) {
            Square& s = squares(x, y);
            s.configuration = (s.topLeft->active ? 8 : 0) + (s.topRight->active ? 4 : 0) +
                              (s.bottomRight->active ? 2 : 0) + (s.bottomLeft->active ? 1 : 0);
        }
    }
}

void MeshGenerator::SquareGrid::Link()
{
    int nodeCountX = controlNodes_.GetLength0();
    int nodeCountY = controlNodes_.GetLength1();
    // A square needs two tiles along both axes.
    if (nodeCountX < 2 || nodeCountY < 2) {
        squares.Assign(0, 0);
        return;
    }
    if (squares.GetLength0() != nodeCountX - 1 || squares.GetLength1() != nodeCountY - 1)
        squares.Assign(nodeCountX - 1, nodeCountY - 1);
    // Square (x, y) has tile (x, y) as its bottom left corner, so n tiles on an axis give n - 1
    // squares.
    for (int x = 0; x < nodeCountX - 1; ++x)
        for (int y = 0; y < nodeCountY - 1; ++y)
            squares(x, y) = Square(&controlNodes_(x, y + 1), &controlNodes_(x + 1, y + 1),
                                   &controlNodes_(x + 1, y), &controlNodes_(x, y));
}

void MeshGenerator::TriangleDictionary::Clear()
{
    // With no offsets left, a lookup of any index returns an empty span.
    start_.clear();
    items_.clear();
}

void MeshGenerator::TriangleDictionary::Build(const std::vector<Triangle>& triangles, int vertexCount,
                                              const std::vector<uint8_t>& skip)
{
    // Counting pass, then a filling pass in creation order: each vertex's run lists its triangles in
    // the order they were made, as appending them one by one would.
    auto listed = [&](int32_t v) {
        // Vertices beyond the end of skip count as not skipped. Both passes must use this same
        // test, or the runs would not match their counted sizes.
        return v >= 0 && v < vertexCount &&
               (static_cast<size_t>(v) >= skip.size() || !skip[static_cast<size_t>(v)]);
    };
    // Counts go one slot up so that the running sum turns them into run starts: counts 2, 0, 1 are
    // stored as 0, 2, 0, 1 and become 0, 2, 2, 3. vertexCount must not be negative; 0 leaves a
    // single offset.
    start_.assign(static_cast<size_t>(vertexCount) + 1, 0u);
    for (const Triangle& t : triangles)
        for (int32_t v : t.vertices)
            if (listed(v)) ++start_[static_cast<size_t>(v) + 1];
    for (size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
    items_.resize(start_.back());
    // A write cursor per vertex, advanced while filling, so start_ keeps the run starts that
    // lookups need.
    fill_.assign(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < triangles.size(); ++i)
        for (int32_t v : triangles[i].vertices)
            if (listed(v)) items_[fill_[static_cast<size_t>(v)]++] = static_cast<uint32_t>(i);
}
