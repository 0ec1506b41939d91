#pragma once
// Shapes of 2D colliders in window pixels, and the swept overlap test that finds when two moving
// shapes first touch during a step, so a fast needle cannot jump over a narrow zone.
#include <glm/glm.hpp>
#include <optional>

namespace engine {

struct Shape2D
{
    enum class Kind
    {
        Box,
        Circle
    };
    Kind kind = Kind::Box;
    glm::vec2 center{0.0f};
    glm::vec2 halfExtents{0.0f}; // boxes (axis-aligned)
    float radius = 0.0f;         // circles

    static Shape2D Box(glm::vec2 center, glm::vec2 halfExtents)
    {
        return {Kind::Box, center, halfExtents, 0.0f};
    }
    static Shape2D Circle(glm::vec2 center, float radius)
    {
        return {Kind::Circle, center, {0.0f, 0.0f}, radius};
    }
    // Bounds as (min, max).
    glm::vec2 boundsMin() const;
    glm::vec2 boundsMax() const;
};

// True when the shapes share interior: touching edges do not count, so of two zones that meet edge
// to edge a thin needle on the seam is in neither until it crosses.
bool Overlaps(const Shape2D& a, const Shape2D& b);

// Both shapes end the step where given, having moved in a straight line by `moveA` and `moveB`.
// Returns the earliest fraction of the step, 0..1, at which they overlap; none if they never do.
std::optional<float> FirstOverlapTime(const Shape2D& a, glm::vec2 moveA, const Shape2D& b, glm::vec2 moveB);

} // namespace engine
