#pragma once
// Exact ray and sphere tests against collider shapes, in plain vector maths. The physics world uses
// them for scene queries so that rays and overlaps do not depend on the contact solver's margins.
#include "engine/physics/collider.h"
#include "engine/physics/pose.h"

#include <glm/glm.hpp>

namespace engine {

class TriangleGrid;

// A collider's shape with the transform's scale applied, placed by a Pose (the collider's frame:
// its transform's pose moved to the collider's centre).
struct QueryShape
{
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    glm::vec3 halfExtents{0.5f};        // box
    float radius = 0.5f;                // sphere, capsule
    float halfSegment = 0.5f;           // capsule: half the distance between the two cap centres
    int axis = 1;                       // capsule
    const TriangleGrid* grid = nullptr; // mesh, in the collider's frame
};

// Scaled geometry of a collider shape; `scale` is the transform's world scale.
QueryShape MakeQueryShape(const ColliderShape& shape, glm::vec3 scale, const TriangleGrid* grid);

// Ray from `origin` along unit `dir`, up to `maxDistance`. A shape the ray starts inside is not hit.
bool RayShape(const QueryShape& shape, const Pose& frame, glm::vec3 origin, glm::vec3 dir, float maxDistance,
              float& distance, glm::vec3& normal, int& triangle);
bool SphereTouchesShape(const QueryShape& shape, const Pose& frame, glm::vec3 centre, float radius);
void ShapeBounds(const QueryShape& shape, const Pose& frame, glm::vec3& min, glm::vec3& max);

// Double-sided ray/triangle crossing at distance d >= 0 along unit dir.
bool RayTriangle(glm::vec3 origin, glm::vec3 dir, glm::vec3 a, glm::vec3 b, glm::vec3 c, float& d);
glm::vec3 ClosestPointOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c);
glm::vec3 ClosestPointOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b);
// Parameter in [0, 1] of the point of segment a + d * t closest to the box [-h, h] (in box space);
// when the segment enters the box, the point that lies deepest inside it.
float SegmentBoxClosest(glm::vec3 a, glm::vec3 d, glm::vec3 h);

} // namespace engine
