#pragma once
// Shapes in the 256-unit design space the painted art is drawn in, scaled to the canvas: the icon
// and portrait painters place everything in design units and let the pen scale it.
#include "content/sdf_canvas.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <initializer_list>
#include <vector>

struct DesignPen
{
    SdfCanvas& canvas;
    float k; // canvas size / 256

    glm::vec2 At(float x, float y) const { return glm::vec2(x, y) * k; }
    float S(float v) const { return v * k; }
    SdfShape Circle(float x, float y, float r) const { return SdfShape::Circle(At(x, y), S(r)); }
    SdfShape Ellipse(float x, float y, float rx, float ry) const
    {
        return SdfShape::Ellipse(At(x, y), glm::vec2(rx, ry) * k);
    }
    SdfShape Box(float x, float y, float hw, float hh, float r) const
    {
        return SdfShape::RoundedBox(At(x, y), glm::vec2(hw, hh) * k, S(r));
    }
    SdfShape Line(float ax, float ay, float bx, float by, float r) const
    {
        return SdfShape::Capsule(At(ax, ay), At(bx, by), S(r));
    }
    SdfShape Poly(std::initializer_list<glm::vec2> pts) const
    {
        std::vector<glm::vec2> v;
        for (glm::vec2 p : pts) v.push_back(p * k);
        return SdfShape::Polygon(std::move(v));
    }
    // The scale that makes the shorter side of the canvas 256 design units.
    static float ScaleOf(const SdfCanvas& canvas)
    {
        return static_cast<float>(std::min(canvas.width(), canvas.height())) / 256.0f;
    }
};
