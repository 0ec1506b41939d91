#pragma once
// An axis-aligned rectangle: interface rects in window pixels (origin bottom left) or in a widget's
// local units.
#include <glm/glm.hpp>

namespace engine {

struct Rect
{
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges included, so a point on the border between two touching widgets hits both.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace engine
