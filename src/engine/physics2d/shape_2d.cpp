#include "engine/physics2d/shape_2d.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A point starting at p0 and moving by v over t in [0, 1]; the open interval of t during which it is
// inside a region.
struct Interval
{
    float lo = 1.0f, hi = 0.0f; // empty when lo >= hi
    bool empty() const { return !(lo < hi); }
};

Interval Intersect(Interval a, Interval b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

// |p0 + v t| < h on one axis.
Interval Slab(float p0, float v, float h)
{
    if (v == 0.0f) return std::abs(p0) < h ? Interval{-INFINITY, INFINITY} : Interval{};
    float t0 = (-h - p0) / v, t1 = (h - p0) / v;
    return {std::min(t0, t1), std::max(t0, t1)};
}

// The point inside the box of half extents h centred at the origin.
Interval InBox(glm::vec2 p0, glm::vec2 v, glm::vec2 h)
{
    return Intersect(Slab(p0.x, v.x, h.x), Slab(p0.y, v.y, h.y));
}

// The point inside the circle of radius r around c.
Interval InCircle(glm::vec2 p0, glm::vec2 v, glm::vec2 c, float r)
{
    glm::vec2 d = p0 - c;
    float a = glm::dot(v, v), b = 2.0f * glm::dot(d, v), k = glm::dot(d, d) - r * r;
    if (a == 0.0f) return k < 0.0f ? Interval{-INFINITY, INFINITY} : Interval{};
    float disc = b * b - 4.0f * a * k;
    if (disc <= 0.0f) return {};
    float root = std::sqrt(disc);
    return {(-b - root) / (2.0f * a), (-b + root) / (2.0f * a)};
}

// Earliest t in [0, 1] inside any of the intervals.
std::optional<float> Earliest(std::initializer_list<Interval> parts)
{
    std::optional<float> best;
    for (Interval i : parts) {
        // Open intervals: shapes that only come to touch at the very end of the step do not overlap yet.
        i = Intersect(i, {0.0f, 1.0f});
        if (i.empty()) continue;
        if (!best || i.lo < *best) best = i.lo;
    }
    return best;
}

} // namespace

glm::vec2 Shape2D::boundsMin() const
{
    return center - (kind == Kind::Box ? halfExtents : glm::vec2(radius));
}
glm::vec2 Shape2D::boundsMax() const
{
    return center + (kind == Kind::Box ? halfExtents : glm::vec2(radius));
}

bool Overlaps(const Shape2D& a, const Shape2D& b)
{
    return FirstOverlapTime(a, glm::vec2(0.0f), b, glm::vec2(0.0f)).has_value();
}

std::optional<float> FirstOverlapTime(const Shape2D& a, glm::vec2 moveA, const Shape2D& b, glm::vec2 moveB)
{
    using K = Shape2D::Kind;
    // Work in a's frame: b's centre moves relative to a fixed a.
    glm::vec2 v = moveB - moveA;
    glm::vec2 p0 = (b.center - moveB) - (a.center - moveA);
    if (a.kind == K::Box && b.kind == K::Box) return Earliest({InBox(p0, v, a.halfExtents + b.halfExtents)});
    if (a.kind == K::Circle && b.kind == K::Circle)
        return Earliest({InCircle(p0, v, {0.0f, 0.0f}, a.radius + b.radius)});
    // Box and circle: the circle's centre against the box grown by the radius, with rounded corners.
    const Shape2D& box = a.kind == K::Box ? a : b;
    float r = a.kind == K::Circle ? a.radius : b.radius;
    if (a.kind == K::Circle) p0 = -p0, v = -v; // the circle's centre relative to the box
    glm::vec2 h = box.halfExtents;
    return Earliest({InBox(p0, v, {h.x + r, h.y}), InBox(p0, v, {h.x, h.y + r}),
                     InCircle(p0, v, {h.x, h.y}, r), InCircle(p0, v, {-h.x, h.y}, r),
                     InCircle(p0, v, {h.x, -h.y}, r), InCircle(p0, v, {-h.x, -h.y}, r)});
}

} // namespace engine
