#pragma once
// A small painter for interface art: shapes given as signed distances (pixels, negative inside) are
// filled, stroked or shadowed onto an RGBA canvas with one pixel of anti-aliasing, then handed to
// the engine as a texture. Coordinates are pixels with the origin at the top left, y down, as the
// texture stores its rows.
#include "engine/render/texture.h"

#include <functional>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

struct SdfShape
{
    std::function<float(glm::vec2)> distance;
    // Where the shape can be non-empty (pixels); painting skips everything outside, with a margin
    // for anti-aliasing and blur.
    glm::vec2 min{-1e9f};
    glm::vec2 max{1e9f};

    float operator()(glm::vec2 p) const { return distance(p); }

    static SdfShape Circle(glm::vec2 center, float radius);
    static SdfShape Ellipse(glm::vec2 center, glm::vec2 radii); // approximate distance, fine for fills
    static SdfShape RoundedBox(glm::vec2 center, glm::vec2 halfSize, float radius);
    // A thick line with round ends.
    static SdfShape Capsule(glm::vec2 a, glm::vec2 b, float radius);
    // Any simple polygon, corners in order.
    static SdfShape Polygon(std::vector<glm::vec2> corners);
    // A star of `points` tips, the first straight up.
    static SdfShape Star(glm::vec2 center, float outer, float inner, int points);
    // An arc of a ring: centre line radius `radius`, from angle `from` to `to` (radians, 0 to the
    // right, growing clockwise on screen), `thickness` wide with round ends.
    static SdfShape Arc(glm::vec2 center, float radius, float from, float to, float thickness);

    SdfShape Rounded(float r) const;         // grows the shape by r (rounds its corners)
    SdfShape Outline(float thickness) const; // a band along the edge
    SdfShape Moved(glm::vec2 by) const;
    // Turned by `radians` about `pivot`.
    SdfShape Rotated(glm::vec2 pivot, float radians) const;
    friend SdfShape operator|(const SdfShape& a, const SdfShape& b); // union
    friend SdfShape operator&(const SdfShape& a, const SdfShape& b); // intersection
    friend SdfShape operator-(const SdfShape& a, const SdfShape& b); // a without b
};

class SdfCanvas
{
public:
    SdfCanvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    void Fill(const SdfShape& shape, glm::vec4 color);
    // A vertical gradient from `top` at y0 to `bottom` at y1.
    void FillGradient(const SdfShape& shape, glm::vec4 top, glm::vec4 bottom, float y0, float y1);
    // A colour given per pixel.
    void FillWith(const SdfShape& shape, const std::function<glm::vec4(glm::vec2)>& color);
    // A soft shadow: the shape moved by `offset`, its edge blurred over `blur` pixels.
    void Shadow(const SdfShape& shape, glm::vec2 offset, float blur, glm::vec4 color);
    void Stroke(const SdfShape& shape, float width, glm::vec4 color);

    // Straight (not premultiplied) colour of a pixel, 0..1.
    glm::vec4 Pixel(int x, int y) const;
    // RGBA8 with straight alpha; fully transparent pixels take the colour of their nearest painted
    // neighbour, so linear filtering shows no dark fringe.
    engine::TexturePtr ToTexture(std::string name) const;

private:
    void Paint(const SdfShape& shape, float margin, const std::function<float(float)>& coverage,
               const std::function<glm::vec4(glm::vec2)>& color);

    int width_, height_;
    std::vector<glm::vec4> pixels_; // premultiplied
};
