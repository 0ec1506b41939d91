#pragma once
// The world view of F4: lines, circles and dots in world space that painters add each frame it is
// shown, drawn over the scene from the main camera (no depth test, so nothing hides them). A
// painter is a named function of whoever knows what to draw — the physics draws its colliders,
// the game its units, the built-in player its lane — and only reads the scene: drawing must never
// change what happens next, so a run with the view on plays like one without.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

class DebugDraw
{
public:
    struct Line
    {
        glm::vec3 from, to;
        glm::vec4 color;
    };
    struct Dot
    {
        glm::vec3 at;
        glm::vec4 color;
        float pixels; // diameter on screen
    };
    // A line of the legend in the corner: a colour swatch and what it stands for.
    struct Key
    {
        glm::vec4 color;
        std::string text;
    };
    using Painter = std::function<void(DebugDraw&)>;

    static bool visible();
    static void SetVisible(bool visible);
    // Adds a painter, or replaces the one of the same name; painters run in name order.
    static void SetPainter(const std::string& name, Painter painter);
    static void RemovePainter(const std::string& name);

    // Runs every painter into a fresh frame (the renderer, after the frame's updates).
    static DebugDraw& Paint();

    void AddLine(glm::vec3 from, glm::vec3 to, glm::vec4 color) { lines_.push_back({from, to, color}); }
    // A circle of `radius` around `center` in the plane across `normal` (default: flat on the ground).
    void AddCircle(glm::vec3 center, float radius, glm::vec4 color, glm::vec3 normal = {0, 1, 0},
                   int segments = 32);
    // A box of half extents `half` around the origin of `pose` (a world matrix with scale).
    void AddBox(const glm::mat4& pose, glm::vec3 center, glm::vec3 half, glm::vec4 color);
    void AddDot(glm::vec3 at, glm::vec4 color, float pixels = 10.0f) { dots_.push_back({at, color, pixels}); }
    void AddKey(glm::vec4 color, std::string text) { keys_.push_back({color, std::move(text)}); }

    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Dot>& dots() const { return dots_; }
    const std::vector<Key>& keys() const { return keys_; }
    void Clear();

    // A colour per physics layer 0..31, far apart for the layers a scene uses first.
    static glm::vec4 LayerColor(int layer);

private:
    std::vector<Line> lines_;
    std::vector<Dot> dots_;
    std::vector<Key> keys_;
};

} // namespace engine
