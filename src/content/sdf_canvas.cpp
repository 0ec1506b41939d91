/*
 * Builds 2D shapes as distance functions with bounding boxes and rasterises them into a colour
 * buffer. The factories and operators capture their inputs by value in closures, so a combined
 * shape carries copies of its operands and evaluates them nested at each sampled pixel. Fill,
 * FillGradient, FillWith and Shadow differ only in the margin, coverage curve and colour they hand
 * to Paint, and Stroke is a Fill of an outline. Paint blends over what is already there, so call
 * order is stacking order. ToTexture works on a copy, which leaves the canvas open for more
 * painting.
 */
#include "content/sdf_canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

SdfShape Make(std::function<float(glm::vec2)> f, glm::vec2 min, glm::vec2 max)
{
    SdfShape s;
    s.distance = std::move(f);
    s.min = min;
    s.max = max;
    return s;
}

} // namespace

SdfShape SdfShape::Circle(glm::vec2 c, float r)
{
    return Make([c, r](glm::vec2 p) { return glm::length(p - c) - r; }, c - r, c + r);
}

SdfShape SdfShape::Ellipse(glm::vec2 c, glm::vec2 radii)
{
    // Scaling by the smaller radius keeps the value from exceeding the true distance. With radii
    // (20, 10), a point 5 pixels beyond the short side gives (1.5 - 1) * 10 = 5, but 5 beyond the
    // long tip only (1.25 - 1) * 10 = 2.5.
    float k = std::min(radii.x, radii.y);
    return Make([c, radii, k](glm::vec2 p) { return (glm::length((p - c) / radii) - 1.0f) * k; }, c - radii,
                c + radii);
}

SdfShape SdfShape::RoundedBox(glm::vec2 c, glm::vec2 half, float radius)
{
    // A radius beyond the shorter half side would turn the inner box inside out; half (30, 10)
    // with radius 50 becomes 10, a pill.
    float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    return Make(
        [c, half, r](glm::vec2 p) {
            // Measures from the box shrunk by r, then takes r off again. With half (30, 10) and r
            // = 4, a point 35 to the right has q = (9, -6), so the result is 9 + 0 - 4 = 5.
            glm::vec2 q = glm::abs(p - c) - half + r;
            return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        c - half, c + half);
}

SdfShape SdfShape::Capsule(glm::vec2 a, glm::vec2 b, float radius)
{
    return Make(
        [a, b, radius](glm::vec2 p) {
            glm::vec2 pa = p - a, ba = b - a;
            float len2 = glm::dot(ba, ba);
            // Clamping the projection to the segment gives the round ends; when a equals b, h
            // stays 0 and the shape is a circle.
            float h = len2 > 0.0f ? Clamp01(glm::dot(pa, ba) / len2) : 0.0f;
            return glm::length(pa - ba * h) - radius;
        },
        glm::min(a, b) - radius, glm::max(a, b) + radius);
}

SdfShape SdfShape::Polygon(std::vector<glm::vec2> v)
{
    // The inverted start values let the first corner replace both. The loop has to finish before v
    // is moved into the closure below.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec2 p : v) lo = glm::min(lo, p), hi = glm::max(hi, p);
    return Make(
        [v = std::move(v)](glm::vec2 p) {
            // Too few corners read as far outside everywhere, so nothing is painted and v[0] is
            // not touched on an empty list.
            if (v.size() < 3) return 1e9f;
            float d = glm::dot(p - v[0], p - v[0]);
            float s = 1.0f;
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
                glm::vec2 e = v[j] - v[i], w = p - v[i];
                glm::vec2 b = w - e * Clamp01(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f));
                d = std::min(d, glm::dot(b, b));
                // Flips the sign whenever a ray from p crosses the edge, so an odd number of
                // crossings means inside, whichever way the corners wind. Pairing >= with < makes
                // a corner shared by two edges count consistently.
                bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
        },
        lo, hi);
}

SdfShape SdfShape::Star(glm::vec2 c, float outer, float inner, int points)
{
    std::vector<glm::vec2> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at -90 degrees, which is up because y grows down. Five points give ten corners 36
        // degrees apart, with outer and inner radius alternating.
        float a =
            -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points);
        float r = i % 2 == 0 ? outer : inner;
        corners.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return Polygon(std::move(corners));
}

SdfShape SdfShape::Arc(glm::vec2 c, float radius, float from, float to, float thickness)
{
    glm::vec2 a = c + glm::vec2(std::cos(from), std::sin(from)) * radius;
    glm::vec2 b = c + glm::vec2(std::cos(to), std::sin(to)) * radius;
    float half = thickness * 0.5f;
    return Make(
        [=](glm::vec2 p) {
            glm::vec2 d = p - c;
            float angle = std::atan2(d.y, d.x);
            // Bring the angle into [from, from + 2π) and test it against the arc's span.
            float span = to - from;
            // fmod keeps the sign of its dividend, hence the correction below: with from = 0, an
            // angle of -π/2 becomes 3π/2, outside a span of π. If `to` is less than `from`, no
            // angle fits and only the two end caps remain.
            float rel = std::fmod(angle - from, glm::two_pi<float>());
            if (rel < 0.0f) rel += glm::two_pi<float>();
            if (rel <= span) return std::abs(glm::length(d) - radius) - half;
            return std::min(glm::length(p - a), glm::length(p - b)) - half;
        },
        c - (radius + half), c + (radius + half));
}

SdfShape SdfShape::Rounded(float r) const
{
    // Copied so that the new shape does not depend on this one, which may be a temporary in a
    // chain of calls.
    auto f = distance;
    return Make([f, r](glm::vec2 p) { return f(p) - r; }, min - r, max + r);
}

SdfShape SdfShape::Outline(float thickness) const
{
    auto f = distance;
    float h = thickness * 0.5f;
    // The band straddles the edge: thickness 6 covers distances -3 to 3, so the box grows by only
    // 3.
    return Make([f, h](glm::vec2 p) { return std::abs(f(p)) - h; }, min - h, max + h);
}

SdfShape SdfShape::Moved(glm::vec2 by) const
{
    auto f = distance;
    return Make([f, by](glm::vec2 p) { return f(p - by); }, min + by, max + by);
}

SdfShape SdfShape::Rotated(glm::vec2 pivot, float radians) const
{
    auto f = distance;
    float c = std::cos(radians), s = std::sin(radians);
    // Sign 1 turns the box corners forward, clockwise on screen; sign -1 is the inverse, which
    // carries a sampled point back into the unrotated shape.
    auto turn = [=](glm::vec2 p, float sign) {
        glm::vec2 d = p - pivot;
        return pivot + glm::vec2(c * d.x - sign * s * d.y, sign * s * d.x + c * d.y);
    };
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec2 corner : {min, glm::vec2(max.x, min.y), max, glm::vec2(min.x, max.y)}) {
        glm::vec2 t = turn(corner, 1.0f);
        lo = glm::min(lo, t), hi = glm::max(hi, t);
    }
    return Make([f, turn](glm::vec2 p) { return f(turn(p, -1.0f)); }, lo, hi);
}

SdfShape operator|(const SdfShape& a, const SdfShape& b)
{
    auto fa = a.distance, fb = b.distance;
    return Make([fa, fb](glm::vec2 p) { return std::min(fa(p), fb(p)); }, glm::min(a.min, b.min),
                glm::max(a.max, b.max));
}

SdfShape operator&(const SdfShape& a, const SdfShape& b)
{
    auto fa = a.distance, fb = b.distance;
    return Make([fa, fb](glm::vec2 p) { return std::max(fa(p), fb(p)); }, glm::max(a.min, b.min),
                glm::min(a.max, b.max));
}

SdfShape operator-(const SdfShape& a, const SdfShape& b)
{
    auto fa = a.distance, fb = b.distance;
    // Negating b's distance swaps its inside and outside. Since b can only remove area, a's box
    // still holds.
    return Make([fa, fb](glm::vec2 p) { return std::max(fa(p), -fb(p)); }, a.min, a.max);
}

SdfCanvas::SdfCanvas(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), glm::vec4(0.0f))
{}

void SdfCanvas::Paint(const SdfShape& shape, float margin, const std::function<float(float)>& coverage,
                      const std::function<glm::vec4(glm::vec2)>& color)
{
    // Rounds outwards, then clips to the canvas. A shape wholly off the canvas ends up with its
    // last index before its first, and the loops do not run.
    int x0 = std::max(0, static_cast<int>(std::floor(shape.min.x - margin)));
    int y0 = std::max(0, static_cast<int>(std::floor(shape.min.y - margin)));
    int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(shape.max.x + margin)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(shape.max.y + margin)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float a = coverage(shape(p));
            if (a <= 0.0f) continue;
            glm::vec4 c = color(p);
            a = std::min(a * Clamp01(c.a), 1.0f);
            c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
            glm::vec4& dst =
                pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            // Source-over with premultiplied colour: one half-covered opaque white pixel on an
            // empty canvas stores 0.5 in all four channels, and a second one raises that to 0.5 +
            // 0.5 * 0.5 = 0.75.
            dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1.0f - a);
        }
}

void SdfCanvas::Fill(const SdfShape& shape, glm::vec4 color)
{
    Paint(
        shape, 1.0f, [](float d) { return Clamp01(0.5f - d); }, [color](glm::vec2) { return color; });
}

void SdfCanvas::FillGradient(const SdfShape& shape, glm::vec4 top, glm::vec4 bottom, float y0, float y1)
{
    // Equal y0 and y1 would divide by zero, so the gradient falls back to one pixel; y1 above y0
    // works, as both differences change sign.
    float span = std::abs(y1 - y0) > 1e-6f ? y1 - y0 : 1.0f;
    Paint(
        shape, 1.0f, [](float d) { return Clamp01(0.5f - d); },
        [=](glm::vec2 p) { return glm::mix(top, bottom, Clamp01((p.y - y0) / span)); });
}

void SdfCanvas::FillWith(const SdfShape& shape, const std::function<glm::vec4(glm::vec2)>& color)
{
    Paint(
        shape, 1.0f, [](float d) { return Clamp01(0.5f - d); }, color);
}

void SdfCanvas::Shadow(const SdfShape& shape, glm::vec2 offset, float blur, glm::vec4 color)
{
    float b = std::max(blur, 1.0f);
    Paint(
        shape.Moved(offset), b,
        [b](float d) {
            // Centres the fade on the edge: blur 8 is full 4 pixels inside, half at the edge and
            // gone 4 pixels outside, within the margin b. The next line eases both ends of the
            // ramp.
            float t = Clamp01(0.5f - d / b);
            return t * t * (3.0f - 2.0f * t);
        },
        [color](glm::vec2) { return color; });
}

void SdfCanvas::Stroke(const SdfShape& shape, float width, glm::vec4 color)
{
    Fill(shape.Outline(width), color);
}

glm::vec4 SdfCanvas::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
    glm::vec4 p = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    return p.a > 1e-6f ? glm::vec4(glm::vec3(p) / p.a, p.a) : glm::vec4(0.0f);
}

engine::TexturePtr SdfCanvas::ToTexture(std::string name) const
{
    auto texture = std::make_shared<engine::Texture>();
    texture->name = std::move(name);
    texture->width = width_;
    texture->height = height_;
    texture->format = engine::TextureFormat::RGBA8;
    std::vector<glm::vec4> straight(pixels_.size());
    std::vector<uint8_t> known(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const glm::vec4& p = pixels_[i];
        // Alpha at or below this threshold would round to a zero byte, and dividing by it would
        // only amplify noise in the colour.
        known[i] = p.a > 1.0f / 512.0f;
        straight[i] = known[i] ? glm::vec4(glm::vec3(p) / p.a, p.a) : glm::vec4(0.0f);
    }
    // Spread the colour of painted pixels into their transparent surroundings, a few pixels deep:
    // filtering between a visible pixel and an invisible one then blends colours that match.
    for (int pass = 0; pass < 4; ++pass) {
        // Pixels filled in this pass become sources only in the next one, so the colour spreads
        // one step per pass regardless of scan direction.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                size_t i = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
                if (known[i]) continue;
                glm::vec3 sum(0.0f);
                int n = 0;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                    size_t j =
                        static_cast<size_t>(ny) * static_cast<size_t>(width_) + static_cast<size_t>(nx);
                    if (!known[j]) continue;
                    sum += glm::vec3(straight[j]);
                    ++n;
                }
                if (n == 0) continue;
                straight[i] = glm::vec4(sum / static_cast<float>(n), 0.0f);
                next[i] = 1;
            }
        known = std::move(next);
    }
    texture->pixels.resize(pixels_.size() * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < straight.size(); ++i) {
        const glm::vec4& p = straight[i];
        texture->pixels[i * 4 + 0] = byte(p.r);
        texture->pixels[i * 4 + 1] = byte(p.g);
        texture->pixels[i * 4 + 2] = byte(p.b);
        // Spread pixels keep their borrowed colour bytes but stay invisible. Those more than four
        // steps from paint remain black.
        texture->pixels[i * 4 + 3] = pixels_[i].a > 1.0f / 512.0f ? byte(straight[i].a) : 0;
    }
    return texture;
}
