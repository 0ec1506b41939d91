/*
 * Answers ray, sphere-overlap and bounds queries for box, sphere, capsule and mesh shapes, handing
 * mesh work to a TriangleGrid. MakeQueryShape has to fold the scale into the sizes first, because
 * a Pose carries only position and rotation. RayShape and SphereTouchesShape then move the query
 * into the shape's own frame, where boxes, spheres and capsules are centred on the origin, so the
 * local helpers need no placement. The triangle and segment functions further down work on the
 * points they are given, and nothing here keeps state between calls.
 */
#include "engine/physics/shape_geometry.h"

#include "engine/physics/internal/triangle_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// An index outside 0 to 2 is clamped, so 5 gives the z axis.
glm::vec3 Axis(int axis)
{
    glm::vec3 a(0.0f);
    a[std::clamp(axis, 0, 2)] = 1.0f;
    return a;
}

// Entry distance of a ray into a sphere; false when it misses or starts inside.
bool RaySphereLocal(glm::vec3 o, glm::vec3 d, glm::vec3 c, float r, float& t)
{
    // With unit d the hit solves t² + 2bt + cc = 0. From z = -3 along +z at a unit sphere on the
    // origin, b = -3, cc = 8 and disc = 1, so t = 3 - 1 = 2.
    glm::vec3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.0f) return false; // inside or on the surface
    if (b > 0.0f) return false;   // outside and pointing away
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

// Slab test: each axis gives the interval of t in which the ray is between its two faces, and the
// ray hits while the three intervals still overlap. The normal belongs to the axis entered last.
bool RayBoxLocal(glm::vec3 o, glm::vec3 d, glm::vec3 h, float& t, glm::vec3& n)
{
    if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z) return false;
    float tmin = 0.0f, tmax = std::numeric_limits<float>::max();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it either misses outright or
        // the axis sets no limit. This also avoids dividing by zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
        // Moving towards + enters through the - face, whose normal is negative; the swap below
        // means the ray moves towards - and enters through the + face.
        float sign = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tmin) {
            tmin = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // No entry plane lies ahead when the origin is already on the surface; that counts as a miss,
    // as it does for the sphere and capsule.
    if (enterAxis < 0) return false;
    t = tmin;
    n = glm::vec3(0.0f);
    n[enterAxis] = enterSign;
    return true;
}

// Takes the nearest of up to three candidates: the cylindrical side and the two cap spheres.
bool RayCapsuleLocal(glm::vec3 o, glm::vec3 d, int axis, float halfSegment, float r, float& t, glm::vec3& n)
{
    glm::vec3 ax = Axis(axis);
    glm::vec3 a = -ax * halfSegment, b = ax * halfSegment;
    glm::vec3 q = ClosestPointOnSegment(o, a, b);
    if (glm::dot(o - q, o - q) <= r * r) return false; // starts inside
    bool found = false;
    float best = std::numeric_limits<float>::max();
    // The side: the ray against the infinite cylinder, kept where it lies between the caps.
    glm::vec3 dPerp = d - ax * glm::dot(d, ax);
    // Dropping the part along the axis turns the side into a 2D ray against a circle. A ray
    // parallel to the axis leaves qa near zero and can only enter through a cap.
    glm::vec3 oPerp = o - ax * glm::dot(o, ax);
    float qa = glm::dot(dPerp, dPerp);
    if (qa > 1e-12f) {
        float qb = glm::dot(oPerp, dPerp);
        float qc = glm::dot(oPerp, oPerp) - r * r;
        float disc = qb * qb - qa * qc;
        if (disc >= 0.0f) {
            float tc = (-qb - std::sqrt(disc)) / qa;
            float along = glm::dot(o + d * tc, ax);
            if (tc >= 0.0f && along >= -halfSegment && along <= halfSegment) {
                best = tc;
                found = true;
            }
        }
    }
    // Whole spheres can be tested although only their outer halves show: both lie inside the
    // capsule, so a hit on a hidden half is never nearer than the true entry.
    for (glm::vec3 c : {a, b}) {
        float ts;
        if (RaySphereLocal(o, d, c, r, ts) && ts < best) {
            best = ts;
            found = true;
        }
    }
    if (!found) return false;
    t = best;
    glm::vec3 p = o + d * t;
    glm::vec3 toSurface = p - ClosestPointOnSegment(p, a, b);
    float len = glm::length(toSurface);
    // A hit on the segment itself has no outward direction, so the normal faces back along the
    // ray.
    n = len > 1e-12f ? toSurface / len : -d;
    return true;
}

glm::vec3 ClosestPointOnBox(glm::vec3 p, glm::vec3 h) { return glm::clamp(p, -h, h); }

// Only the axes on which p lies beyond a face add to the sum, so any point in the box gives 0.
float SquaredDistanceOutside(glm::vec3 p, glm::vec3 h)
{
    glm::vec3 e = glm::max(glm::abs(p) - h, glm::vec3(0.0f));
    return glm::dot(e, e);
}

// How far inside the box a point lies (negative outside).
float Depth(glm::vec3 p, glm::vec3 h)
{
    glm::vec3 d = h - glm::abs(p);
    return std::min(d.x, std::min(d.y, d.z));
}

} // namespace

QueryShape MakeQueryShape(const ColliderShape& shape, glm::vec3 scale, const TriangleGrid* grid)
{
    QueryShape q;
    q.kind = shape.kind;
    // A mirrored (negative) scale gives the same sizes as a positive one. The floors of 1e-4 below
    // keep flattened shapes from reaching zero size.
    glm::vec3 s = glm::abs(scale);
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        q.halfExtents = glm::max(glm::abs(shape.size) * s * 0.5f, glm::vec3(1e-4f));
        break;
    case ColliderShape::Kind::Sphere:
        q.radius = std::max(std::abs(shape.radius) * std::max(s.x, std::max(s.y, s.z)), 1e-4f);
        break;
    // The radius follows the larger scale across the axis and the height follows the scale along
    // it. Radius 0.5 and height 2 along y at scale (1, 2, 3) give radius 1.5, scaled height 4 and
    // halfSegment 2 - 1.5 = 0.5. A height below twice the radius leaves halfSegment 0, which is a
    // sphere.
    case ColliderShape::Kind::Capsule: {
        int axis = std::clamp(shape.direction, 0, 2);
        float across = 0.0f;
        for (int i = 0; i < 3; ++i)
            if (i != axis) across = std::max(across, s[i]);
        q.axis = axis;
        q.radius = std::max(std::abs(shape.radius) * across, 1e-4f);
        float height = std::abs(shape.height) * s[axis];
        q.halfSegment = std::max(0.0f, height * 0.5f - q.radius);
        break;
    }
    case ColliderShape::Kind::Mesh:
        // The scale is not applied here, so the grid's triangles must already include it. The
        // pointer is borrowed and has to outlive the QueryShape.
        q.grid = grid;
        break;
    }
    return q;
}

bool RayShape(const QueryShape& shape, const Pose& frame, glm::vec3 origin, glm::vec3 dir, float maxDistance,
              float& distance, glm::vec3& normal, int& triangle)
{
    // The frame has no scale, so a unit direction stays unit length and the local t is also the
    // world distance.
    glm::vec3 o = frame.InverseTransformPoint(origin);
    glm::vec3 d = frame.InverseTransformDirection(dir);
    float t = 0.0f;
    glm::vec3 n(0.0f);
    bool hit = false;
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        hit = RayBoxLocal(o, d, shape.halfExtents, t, n);
        break;
    case ColliderShape::Kind::Sphere:
        hit = RaySphereLocal(o, d, glm::vec3(0.0f), shape.radius, t);
        if (hit) n = glm::normalize(o + d * t);
        break;
    case ColliderShape::Kind::Capsule:
        hit = RayCapsuleLocal(o, d, shape.axis, shape.halfSegment, shape.radius, t, n);
        break;
    case ColliderShape::Kind::Mesh:
        hit = shape.grid && shape.grid->Raycast(o, d, maxDistance, t, n, triangle);
        break;
    }
    // distance and normal are written only on a hit within range; triangle is handed to the mesh
    // test alone.
    if (!hit || t > maxDistance) return false;
    distance = t;
    normal = frame.rotation * n;
    return true;
}

// Touching counts as overlap. For spheres and capsules the two radii are added, which reduces the
// test to the distance from a point to the centre or segment. A mesh without a grid touches
// nothing.
bool SphereTouchesShape(const QueryShape& shape, const Pose& frame, glm::vec3 centre, float radius)
{
    glm::vec3 c = frame.InverseTransformPoint(centre);
    switch (shape.kind) {
    case ColliderShape::Kind::Box: {
        glm::vec3 d = ClosestPointOnBox(c, shape.halfExtents) - c;
        return glm::dot(d, d) <= radius * radius;
    }
    case ColliderShape::Kind::Sphere: {
        float r = radius + shape.radius;
        return glm::dot(c, c) <= r * r;
    }
    case ColliderShape::Kind::Capsule: {
        glm::vec3 ax = Axis(shape.axis) * shape.halfSegment;
        glm::vec3 d = ClosestPointOnSegment(c, -ax, ax) - c;
        float r = radius + shape.radius;
        return glm::dot(d, d) <= r * r;
    }
    case ColliderShape::Kind::Mesh:
        return shape.grid && shape.grid->OverlapsSphere(c, radius);
    }
    return false;
}

// World-aligned bounds. Multiplying by the absolute rotation matrix gives the reach of the turned
// box along each world axis: half extents (2, 1, 1) turned 90 degrees about z become (1, 2, 1).
void ShapeBounds(const QueryShape& shape, const Pose& frame, glm::vec3& min, glm::vec3& max)
{
    glm::mat3 r = glm::mat3_cast(frame.rotation);
    glm::mat3 absR;
    for (int i = 0; i < 3; ++i) absR[i] = glm::abs(r[i]);
    glm::vec3 centre = frame.position, extent(0.0f);
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        extent = absR * shape.halfExtents;
        break;
    case ColliderShape::Kind::Sphere:
        extent = glm::vec3(shape.radius);
        break;
    case ColliderShape::Kind::Capsule:
        // Only the segment needs turning; the radius reaches equally far in every direction.
        extent = absR * (Axis(shape.axis) * shape.halfSegment) + glm::vec3(shape.radius);
        break;
    case ColliderShape::Kind::Mesh: {
        // A missing or empty grid leaves both corners at zero, so the bounds shrink to the frame's
        // position.
        glm::vec3 lo(0.0f), hi(0.0f);
        if (shape.grid && !shape.grid->empty()) {
            lo = shape.grid->boundsMin();
            hi = shape.grid->boundsMax();
        }
        glm::vec3 localCentre = (lo + hi) * 0.5f;
        centre = frame.TransformPoint(localCentre);
        extent = absR * ((hi - lo) * 0.5f);
        break;
    }
    }
    min = centre - extent;
    max = centre + extent;
}

// Möller-Trumbore: u and v are the weights of b and c at the crossing, and each is checked as soon
// as it is known. d is written only on a hit.
bool RayTriangle(glm::vec3 origin, glm::vec3 dir, glm::vec3 a, glm::vec3 b, glm::vec3 c, float& d)
{
    glm::vec3 e1 = b - a, e2 = c - a;
    glm::vec3 p = glm::cross(dir, e2);
    float det = glm::dot(e1, p);
    // Near zero the ray is parallel to the plane or the triangle has no area. Testing the absolute
    // value accepts both facings.
    if (std::abs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    glm::vec3 s = origin - a;
    float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return false;
    glm::vec3 q = glm::cross(s, e1);
    float v = glm::dot(dir, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return false;
    float t = glm::dot(e2, q) * inv;
    if (t < 0.0f) return false;
    d = t;
    return true;
}

glm::vec3 ClosestPointOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b)
{
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Ends that coincide, as in a capsule with halfSegment 0, would divide by zero.
    if (len2 < 1e-20f) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Real-Time Collision Detection (Ericson), 5.1.5: by the Voronoi regions of the triangle.
glm::vec3 ClosestPointOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c)
{
    glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    glm::vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    glm::vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The nearest point is inside the face, and va, vb and vc weight the corners. For a = (0,0,0),
    // b = (1,0,0), c = (0,1,0) and p = (0.25,0.25,1) they are 0.5, 0.25 and 0.25, giving
    // (0.25,0.25,0).
    float denom = 1.0f / (va + vb + vc);
    float v = vb * denom, w = vc * denom;
    return a + ab * v + ac * w;
}

float SegmentBoxClosest(glm::vec3 a, glm::vec3 d, glm::vec3 h)
{
    // The squared distance to the box is a convex quadratic between the parameters where the
    // segment crosses a face plane; minimise it piece by piece.
    std::array<float, 8> cuts{};
    size_t n = 0;
    // Room for both ends and at most two crossings per axis.
    cuts[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) continue;
        for (float s : {-1.0f, 1.0f}) {
            float t = (s * h[i] - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[n++] = t;
        }
    }
    cuts[n++] = 1.0f;
    for (size_t i = 1; i < n; ++i) // at most eight values
        for (size_t j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
    float bestT = 0.0f, best = SquaredDistanceOutside(a, h);
    for (size_t k = 0; k + 1 < n; ++k) {
        float t0 = cuts[k], t1 = cuts[k + 1];
        // No face plane is crossed within a piece, so its midpoint tells which faces the whole
        // piece lies beyond.
        glm::vec3 mid = a + d * (0.5f * (t0 + t1));
        float qa = 0.0f, qb = 0.0f; // f(t) = qa t^2 + 2 qb t + const on this piece
        for (int i = 0; i < 3; ++i) {
            float offset = mid[i] > h[i] ? a[i] - h[i] : (mid[i] < -h[i] ? a[i] + h[i] : 0.0f);
            // An offset of zero can also mean that a lies exactly on the face plane; such an axis
            // still counts if the piece runs outside it.
            if (offset == 0.0f && std::abs(mid[i]) <= h[i]) continue;
            qa += d[i] * d[i];
            qb += d[i] * offset;
        }
        // Minimum of the quadratic, held to the piece. With h = 1, a = (3,2,0) and d = (-4,0,0),
        // the first piece has qa = 16 and qb = -8, so t = 0.5, where x reaches the face. If the
        // distance is constant, the start of the piece serves.
        float t = qa > 1e-12f ? std::clamp(-qb / qa, t0, t1) : t0;
        float f = SquaredDistanceOutside(a + d * t, h);
        // The strict comparison keeps the earliest parameter on a tie.
        if (f < best) {
            best = f;
            bestT = t;
        }
    }
    if (best > 0.0f) return bestT;
    // The segment enters the box: the depth along it is concave, so a golden-section search finds
    // its deepest point.
    float lo = 0.0f, hi = 1.0f;
    // This ratio lets one of the two probes be reused, so each round costs a single Depth call.
    // After 24 rounds the interval is about 0.00001 of the segment.
    const float g = 0.618034f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = Depth(a + d * x1, h), f2 = Depth(a + d * x2, h);
    for (int it = 0; it < 24; ++it) {
        // The deepest point cannot lie before x1 when x2 is deeper, so that end is cut off;
        // otherwise the part after x2 goes.
        if (f1 < f2) {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = Depth(a + d * x2, h);
        } else {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = Depth(a + d * x1, h);
        }
    }
    return 0.5f * (lo + hi);
}

} // namespace engine
