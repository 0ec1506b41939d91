/*
 * Paints the interface's sprites and particle textures from simple shapes and hands them out by
 * key. A getter builds a key and a paint function and passes both to Cached, which looks in the
 * map of sprites, then in the disk cache, and paints only when both miss. The painters take their
 * measures from the canvas they are given, in pixels with y growing downwards, and layer their
 * fills from back to front. Whatever changes a picture's pixels must be fixed or be part of its
 * key, since the key is what a later request is matched by.
 */
#include "content/art_library.h"

#include "content/art_palette.h"
#include "content/character_looks.h"
#include "content/portrait_painter.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <numeric>

using P = ArtPalette;

namespace {

// Scales the colour and keeps the alpha. A factor above 1 can push a channel past 1, so callers
// that brighten clamp the result themselves.
glm::vec4 Mul(glm::vec4 c, float k) { return glm::vec4(glm::vec3(c) * k, c.a); }

struct PanelColors
{
    // The highlight is laid over the gradient, so its alpha sets how strong the sheen is: 0.08 on
    // the dark panel against 0.5 on the cream one.
    glm::vec4 border, top, bottom, highlight;
};

PanelColors ColorsOf(PanelStyle style)
{
    switch (style) {
    case PanelStyle::Dark:
        return {{0.32f, 0.28f, 0.5f, 0.9f},
                {0.16f, 0.13f, 0.28f, 0.82f},
                {0.1f, 0.08f, 0.2f, 0.86f},
                {1.0f, 1.0f, 1.0f, 0.08f}};
    case PanelStyle::Gold:
        return {P::kGoldDark, P::kGoldLight, P::kGold, {1.0f, 1.0f, 1.0f, 0.35f}};
    case PanelStyle::Cream:
    default:
        return {P::kInk, P::kCream, P::kCreamShade, {1.0f, 1.0f, 1.0f, 0.5f}};
    }
}

glm::vec4 ButtonColor(ButtonStyle style)
{
    switch (style) {
    case ButtonStyle::Green:
        return P::kGreen;
    case ButtonStyle::Orange:
        return P::kOrange;
    case ButtonStyle::Blue:
        return P::kBlue;
    case ButtonStyle::Red:
        return P::kRed;
    case ButtonStyle::Purple:
        return P::kPurple;
    case ButtonStyle::Grey:
    default:
        return P::kGrey;
    }
}

// These words go into the panel keys, so each style needs its own. Any value other than Dark and
// Gold counts as Cream, as it does in ColorsOf.
const char* Name(PanelStyle s)
{
    return s == PanelStyle::Dark ? "Dark" : s == PanelStyle::Gold ? "Gold" : "Cream";
}

void PaintPanel(SdfCanvas& c, PanelStyle style, float radius)
{
    PanelColors colors = ColorsOf(style);
    glm::vec2 size(static_cast<float>(c.width()), static_cast<float>(c.height()));
    // std::clamp needs an upper bound no smaller than the lower one. Cached makes every canvas at
    // least 4 pixels a side, so half the shorter side is at least 2.
    float r = std::clamp(radius, 2.0f, 0.5f * std::min(size.x, size.y));
    // A tenth of the corner radius, held between 4 and 12: radius 60 gives a border of 6, radius
    // 20 gives 4 rather than 2.
    float border = std::clamp(0.1f * r, 4.0f, 12.0f);
    SdfShape outer = SdfShape::RoundedBox(size * 0.5f, size * 0.5f - 1.0f, r);
    c.Fill(outer, colors.border);
    // The corner radius shrinks by the border's width along with the box, which keeps the ring
    // between the two shapes equally wide around the corners.
    SdfShape inner = SdfShape::RoundedBox(size * 0.5f, size * 0.5f - 1.0f - border, r - border);
    c.FillGradient(inner, colors.top, colors.bottom, border, size.y - border);
    // A lighter band along the top edge, as if lit from above.
    SdfShape band =
        SdfShape::RoundedBox({size.x * 0.5f, border + 0.06f * size.y}, {size.x, 0.06f * size.y}, 0.0f);
    // The band is wider than the panel, so it is cut to the inner shape to keep it off the border.
    c.Fill(inner & band, colors.highlight);
}

// Draws the same rounded box twice, one lip apart in height. The lower, darker copy shows only
// below the upper one and reads as the button's thickness.
void PaintButton(SdfCanvas& c, ButtonStyle style)
{
    glm::vec4 face = ButtonColor(style);
    glm::vec2 size(static_cast<float>(c.width()), static_cast<float>(c.height()));
    float lip = std::max(6.0f, 0.1f * size.y);
    float r = std::min(0.5f * size.y - lip * 0.5f, 0.28f * size.y + 10.0f);
    // The 2 pixels taken off each side leave room for the 1.5 pixel outlines. At height 160 the
    // lip is 16, so the lower box spans y 18 to 158 and the upper one y 2 to 142.
    glm::vec2 half(size.x * 0.5f - 2.0f, (size.y - lip) * 0.5f - 2.0f);
    SdfShape base = SdfShape::RoundedBox({size.x * 0.5f, size.y * 0.5f + lip * 0.5f}, half, r);
    SdfShape top = SdfShape::RoundedBox({size.x * 0.5f, size.y * 0.5f - lip * 0.5f}, half, r);
    c.Fill(base.Rounded(1.5f), P::kInk);
    c.Fill(base, Mul(face, 0.62f));
    // Must come after the lower box is filled: this outline crosses it and draws the dark line
    // between face and lip.
    c.Fill(top.Rounded(1.5f), P::kInk);
    SdfShape faceShape = top.Rounded(-4.0f);
    c.FillGradient(faceShape, glm::min(Mul(face, 1.15f), glm::vec4(1.0f)), Mul(face, 0.88f), faceShape.min.y,
                   faceShape.max.y);
    SdfShape gloss = SdfShape::RoundedBox({size.x * 0.5f, faceShape.min.y + 0.16f * size.y},
                                          {half.x - r * 0.6f, 0.09f * size.y}, 0.09f * size.y);
    c.Fill(gloss & faceShape, glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
}

void PaintShopSlot(SdfCanvas& c, bool selected)
{
    glm::vec2 size(static_cast<float>(c.width()), static_cast<float>(c.height()));
    SdfShape outer = SdfShape::RoundedBox(size * 0.5f, size * 0.5f - 2.0f, 36.0f);
    if (selected) {
        c.Fill(outer, P::kGoldDark);
        SdfShape inner = outer.Rounded(-10.0f);
        c.FillGradient(inner, P::kGoldLight, P::kGold, 10.0f, size.y - 10.0f);
    } else {
        c.Fill(outer, glm::vec4(0.36f, 0.4f, 0.6f, 1.0f));
        SdfShape inner = outer.Rounded(-8.0f);
        c.FillGradient(inner, glm::vec4(0.62f, 0.7f, 0.9f, 1.0f), glm::vec4(0.46f, 0.54f, 0.78f, 1.0f), 8.0f,
                       size.y - 8.0f);
    }
    SdfShape band = SdfShape::RoundedBox({size.x * 0.5f, 0.12f * size.y}, {size.x, 0.06f * size.y}, 0.0f);
    // Twelve pixels in is further than either rim is wide (10 when selected, 8 otherwise), so the
    // highlight stays on the face in both cases.
    c.Fill(outer.Rounded(-12.0f) & band, glm::vec4(1.0f, 1.0f, 1.0f, 0.3f));
}

// The bar from zone `first` to zone `last` (inclusive) on a canvas of that part's width.
void PaintNeedleZones(SdfCanvas& c, int first, int last)
{
    const auto& widths = ArtLibrary::kNeedleZoneWidths;
    float total = static_cast<float>(ArtLibrary::kNeedleBarSize.x);
    // The widths are fractions of the whole bar. Summing those before `first` gives the bar's x
    // that falls on this canvas's left edge, and it is 0 when the drawing starts at zone 0.
    float start = total * std::accumulate(widths.begin(), widths.begin() + first, 0.0f);
    glm::vec2 size(static_cast<float>(c.width()), static_cast<float>(c.height()));
    float r = size.y * 0.5f - 2.0f;
    // The bar's full outline, moved so this canvas shows its own stretch of it.
    SdfShape bar = SdfShape::RoundedBox({total * 0.5f - start, size.y * 0.5f}, {total * 0.5f - 2.0f, r}, r);
    c.Fill(bar, P::kInk);
    SdfShape inside = bar.Rounded(-7.0f);
    float x = 0.0f;
    for (int i = first; i <= last; ++i) {
        float w = total * widths[static_cast<size_t>(i)];
        glm::vec4 color = ArtLibrary::NeedleZoneColor(ArtLibrary::kNeedleFactors[static_cast<size_t>(i)]);
        SdfShape zone =
            SdfShape::RoundedBox({x + w * 0.5f, size.y * 0.5f}, {w * 0.5f, size.y}, 0.0f) & inside;
        c.FillGradient(zone, glm::min(Mul(color, 1.18f), glm::vec4(1.0f)), Mul(color, 0.8f), 7.0f,
                       size.y - 7.0f);
        // A divider 5 pixels wide is centred on each zone's left edge, except at the left end of
        // the bar. On a canvas that starts at a later zone it sits at x 0, so only its right half
        // of 2.5 pixels shows.
        if (i > first || first > 0)
            c.Fill(SdfShape::RoundedBox({x, size.y * 0.5f}, {2.5f, size.y}, 0.0f) & inside, P::kInk);
        x += w;
    }
    SdfShape gloss =
        SdfShape::RoundedBox({total * 0.5f - start, size.y * 0.3f}, {total, size.y * 0.1f}, 0.0f);
    c.Fill(inside & gloss, glm::vec4(1.0f, 1.0f, 1.0f, 0.3f));
}

void PaintNeedle(SdfCanvas& c)
{
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // A downward pointer with a round head. On a 96 by 200 canvas the triangle runs from y 60 to a
    // tip at y 192, and the circle around y 40 with radius 33 reaches down to y 73, so the two
    // overlap and form one outline.
    SdfShape pointer =
        SdfShape::Polygon(
            {{w * 0.5f - w * 0.3f, h * 0.3f}, {w * 0.5f + w * 0.3f, h * 0.3f}, {w * 0.5f, h - 8.0f}})
            .Rounded(3.0f) |
        SdfShape::Circle({w * 0.5f, w * 0.42f}, w * 0.34f);
    IconPainter::Body(c, pointer, P::kWhite, P::kCreamShade, w / 128.0f);
    c.Fill(SdfShape::Circle({w * 0.5f, w * 0.42f}, w * 0.14f), P::kRed);
}

void PaintBar(SdfCanvas& c, bool fill)
{
    glm::vec2 size(static_cast<float>(c.width()), static_cast<float>(c.height()));
    if (fill) {
        // Stretched by the slider and rounded by the image; only its shading runs top to bottom.
        SdfShape all = SdfShape::RoundedBox(size * 0.5f, size * 0.5f, 0.0f);
        c.FillGradient(all, glm::vec4(1.0f, 0.45f, 0.4f, 1.0f), P::kRedDark, 0.0f, size.y);
        c.Fill(SdfShape::RoundedBox({size.x * 0.5f, size.y * 0.28f}, {size.x, size.y * 0.12f}, 0.0f),
               glm::vec4(1.0f, 1.0f, 1.0f, 0.3f));
        return;
    }
    // A corner radius of almost half the height makes both ends of the trough round.
    float r = size.y * 0.5f - 1.0f;
    SdfShape outer = SdfShape::RoundedBox(size * 0.5f, size * 0.5f - 1.0f, r);
    c.Fill(outer, P::kInk);
    c.FillGradient(outer.Rounded(-6.0f), glm::vec4(0.2f, 0.16f, 0.3f, 1.0f),
                   glm::vec4(0.32f, 0.26f, 0.44f, 1.0f), 6.0f, size.y - 6.0f);
}

void PaintSoftDot(SdfCanvas& c)
{
    float h = static_cast<float>(c.width()) * 0.5f;
    c.FillWith(SdfShape::Circle({h, h}, h), [h](glm::vec2 p) {
        float t = std::clamp(1.0f - glm::length(p - glm::vec2(h)) / h, 0.0f, 1.0f);
        // A smoothstep, flat at the centre and at the rim, so the dot has no visible edge. Halfway
        // out t is 0.5 and so is the alpha; three quarters out t is 0.25 and the alpha about 0.16.
        return glm::vec4(1.0f, 1.0f, 1.0f, t * t * (3.0f - 2.0f * t));
    });
}

// A dot of the hint's drawn stroke: white with the captions' dark rim, so it shows on pale sand.
void PaintTrailDot(SdfCanvas& c)
{
    const float h = static_cast<float>(c.width()) * 0.5f;
    c.Fill(SdfShape::Circle({h, h}, h * 0.92f), glm::vec4(0.09f, 0.06f, 0.05f, 0.7f));
    c.Fill(SdfShape::Circle({h, h}, h * 0.7f), glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
}

void PaintPuff(SdfCanvas& c)
{
    float s = static_cast<float>(c.width());
    // Overlapping soft balls make a lumpy cloud; each fades at its rim.
    const glm::vec3 balls[] = {{0.5f, 0.56f, 0.3f},
                               {0.32f, 0.6f, 0.2f},
                               {0.68f, 0.6f, 0.2f},
                               {0.42f, 0.4f, 0.22f},
                               {0.6f, 0.42f, 0.2f}};
    for (glm::vec3 b : balls) {
        glm::vec2 center = glm::vec2(b.x, b.y) * s;
        float r = b.z * s;
        c.FillWith(SdfShape::Circle(center, r), [center, r](glm::vec2 p) {
            float t = std::clamp(1.0f - glm::length(p - center) / r, 0.0f, 1.0f);
            // Brightness is 1 from half a radius above the ball's centre upwards and falls to 0.86
            // at half a radius below it, which lights the cloud from above.
            float shade = 0.86f + 0.14f * std::clamp((center.y - p.y) / r + 0.5f, 0.0f, 1.0f);
            // The alpha stays at its peak of 0.85 until t drops below 1 / 2.2, so only the outer
            // 45 percent of the radius fades.
            return glm::vec4(glm::vec3(shade), std::min(1.0f, 2.2f * t) * 0.85f);
        });
    }
}

void PaintDroplet(SdfCanvas& c)
{
    float s = static_cast<float>(c.width());
    // White, shaded towards the bottom, so the particle's tint shows a lit drop.
    c.FillGradient(SdfShape::Circle(glm::vec2(s * 0.5f), s * 0.44f), P::kWhite,
                   glm::vec4(0.72f, 0.72f, 0.76f, 1.0f), s * 0.1f, s * 0.9f);
}

void PaintSparkle(SdfCanvas& c)
{
    float s = static_cast<float>(c.width()), h = s * 0.5f;
    SdfShape glint = SdfShape::Star({h, h}, h * 0.96f, h * 0.18f, 4);
    c.FillWith(glint, [h](glm::vec2 p) {
        float t = std::clamp(1.0f - glm::length(p - glm::vec2(h)) / h, 0.0f, 1.0f);
        // The 0.35 floor keeps the thin points visible out to their tips, where t is only about
        // 0.04. The middle is opaque as long as t is above about 0.46.
        return glm::vec4(1.0f, 1.0f, 1.0f, std::min(1.0f, 0.35f + 1.4f * t));
    });
}

void PaintRays(SdfCanvas& c)
{
    float s = static_cast<float>(c.width()), h = s * 0.5f;
    constexpr int kRays = 14;
    c.FillWith(SdfShape::Circle({h, h}, h), [h](glm::vec2 p) {
        glm::vec2 d = p - glm::vec2(h);
        float r = glm::length(d) / h;
        // The angle in units of ray spacing, from -7 to 7 over the full turn. kRays has to be a
        // whole number, or the pattern would show a seam where atan2 jumps from one end to the
        // other.
        float a = std::atan2(d.y, d.x) * static_cast<float>(kRays) / glm::two_pi<float>();
        float wedge = std::abs(a - std::round(a)); // 0 on a ray's centre line, 0.5 between rays
        // Full strength up to a wedge of 0.24 and nothing from 0.3 on; the 0.06 between them
        // softens the ray's sides.
        float ray = std::clamp((0.3f - wedge) / 0.06f, 0.0f, 1.0f);
        float fade = std::clamp(1.0f - r, 0.0f, 1.0f);
        float glow = std::clamp(1.0f - r * 2.4f, 0.0f, 1.0f);
        // Taking the larger of the two rather than their sum keeps the alpha at 0.9 or below. The
        // central glow ends at r = 1 / 2.4, about 0.42, and beyond that only the rays remain.
        float alpha = std::max(ray * fade * fade * 0.85f, glow * 0.9f);
        return glm::vec4(1.0f, 0.95f, 0.7f, alpha);
    });
}

} // namespace

// Created on the first call and never deleted, so the library still exists while static objects
// are destroyed at exit. The repaint callbacks made in Cached hold a plain pointer to it and
// depend on that.
ArtLibrary& ArtLibrary::Shared()
{
    static ArtLibrary* library = new ArtLibrary(ArtCache::DefaultFolder());
    return *library;
}

engine::SpritePtr ArtLibrary::Cached(const std::string& key, glm::ivec2 size,
                                     const std::function<void(SdfCanvas&)>& paint)
{
    // A hit returns without looking at `size` or `paint`, so one key must stand for one size and
    // one painting.
    auto found = sprites_.find(key);
    if (found != sprites_.end()) return found->second;
    // Sizes are held to 4..2048 on each side: 3000 by 100 is painted as 2048 by 100, although a
    // key built from the size still says 3000.
    glm::ivec2 s = glm::clamp(size, glm::ivec2(4), glm::ivec2(2048));
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = key;
    // A kept picture is read when it is first drawn, so the screens that are not open cost nothing.
    sprite->texture = cache_.LoadWhenDrawn(key, s, [this, key, s, paint](engine::Texture& damaged) {
        // Runs later, if the kept pixels prove unreadable when the sprite is first drawn. Key,
        // size and paint function are captured by value because the caller's arguments may be gone
        // by then. Paint also stores the fresh picture again, which replaces the damaged file.
        engine::TexturePtr painted = Paint(key, s, paint);
        damaged.pixels = std::move(painted->pixels);
        damaged.linearFilter = painted->linearFilter;
        damaged.repeat = painted->repeat;
    });
    // Null means that caching is off or that no kept file matches this key and size, so the
    // picture is painted at once.
    if (!sprite->texture) sprite->texture = Paint(key, s, paint);
    sprites_[key] = sprite;
    return sprite;
}

engine::TexturePtr ArtLibrary::Paint(const std::string& key, glm::ivec2 size,
                                     const std::function<void(SdfCanvas&)>& paint)
{
    SdfCanvas canvas(size.x, size.y);
    paint(canvas);
    engine::TexturePtr texture = canvas.ToTexture(key);
    // The order of the tests matters. An empty folder means caching is off, which is not a
    // failure; Store is tried for every painted picture; and warnedCache_ comes last, so it
    // silences repeated messages without stopping later attempts to store.
    if (!cache_.folder().empty() && !cache_.Store(key, *texture) && !warnedCache_) {
        warnedCache_ = true;
        engine::Log::Info(engine::LogChannel::Ui, "cannot keep the interface art in " + cache_.folder() +
                                                      "; it is painted afresh at every start");
    }
    return texture;
}

engine::SpritePtr ArtLibrary::IconSprite(Icon icon)
{
    return Cached("Icon " + std::string(IconPainter::Name(icon)), glm::ivec2(kIconSize),
                  [icon](SdfCanvas& c) { IconPainter::Paint(icon, c); });
}

engine::SpritePtr ArtLibrary::Panel(PanelStyle style, glm::ivec2 size, float cornerRadius)
{
    // Style, size and radius all change the pixels, so all of them are in the key. The radius goes
    // in cut to a whole number: 24.0 becomes "r24".
    std::string key = std::string("Panel ") + Name(style) + " " + std::to_string(size.x) + "x" +
                      std::to_string(size.y) + " r" + std::to_string(static_cast<int>(cornerRadius));
    return Cached(key, size, [style, cornerRadius](SdfCanvas& c) { PaintPanel(c, style, cornerRadius); });
}

engine::SpritePtr ArtLibrary::ButtonFace(ButtonStyle style, glm::ivec2 size)
{
    // The style enters as its enum value, and the same key names the file on disk, so renumbering
    // ButtonStyle makes an existing key stand for another colour.
    std::string key = "Button " + std::to_string(static_cast<int>(style)) + " " + std::to_string(size.x) +
                      "x" + std::to_string(size.y);
    return Cached(key, size, [style](SdfCanvas& c) { PaintButton(c, style); });
}

engine::SpritePtr ArtLibrary::Portrait(int soldierIndex)
{
    const auto& looks = CharacterLooks::Soldiers();
    if (soldierIndex < 0 || soldierIndex >= static_cast<int>(looks.size())) {
        engine::Log::Error(engine::LogChannel::Content,
                           "no portrait for character " + std::to_string(soldierIndex));
        return nullptr;
    }
    const CharacterLook& look = looks[static_cast<size_t>(soldierIndex)];
    // The paint function can outlive this call inside a texture not yet drawn, and it refers to
    // `look`, so the table of looks must stay in place. The key holds only the name, so two
    // characters must not share one.
    return Cached("Portrait " + look.name, glm::ivec2(kPortraitSize),
                  [&look](SdfCanvas& c) { PortraitPainter::Paint(look, c); });
}

// Entry i belongs to character i. The loop stays within the table, so Portrait's null for a bad
// index does not occur here.
std::vector<engine::SpritePtr> ArtLibrary::Portraits()
{
    std::vector<engine::SpritePtr> all;
    for (int i = 0; i < static_cast<int>(CharacterLooks::Soldiers().size()); ++i) all.push_back(Portrait(i));
    return all;
}

engine::SpritePtr ArtLibrary::ShopSlot(bool selected)
{
    return Cached(selected ? "Shop Slot Selected" : "Shop Slot", {256, 256},
                  [selected](SdfCanvas& c) { PaintShopSlot(c, selected); });
}

glm::vec4 ArtLibrary::NeedleZoneColor(int factor)
{
    // Deep tones of the colours the needle lights its labels in, so a lit label (bright red, cyan,
    // yellow or magenta) and the white ones both stand out against their zone.
    switch (factor) {
    case 5:
        return {0.50f, 0.06f, 0.12f, 1.0f};
    case 4:
        return {0.04f, 0.33f, 0.42f, 1.0f};
    case 3:
        return {0.60f, 0.34f, 0.04f, 1.0f};
    default:
        return {0.34f, 0.16f, 0.60f, 1.0f};
    }
}

engine::SpritePtr ArtLibrary::NeedleBar()
{
    return Cached("Needle Bar", kNeedleBarSize, [](SdfCanvas& c) { PaintNeedleZones(c, 0, 6); });
}

engine::SpritePtr ArtLibrary::NeedleZone(int index)
{
    // An index outside the bar is held to the nearest end zone before the key is built, so 9 and 6
    // give the same sprite.
    int i = std::clamp(index, 0, 6);
    // The canvas needs a whole number of pixels, while PaintNeedleZones keeps the exact width, so
    // rounding can make the two differ by up to half a pixel.
    int width = std::max(4, static_cast<int>(std::lround(kNeedleZoneWidths[static_cast<size_t>(i)] *
                                                         static_cast<float>(kNeedleBarSize.x))));
    return Cached("Needle Zone " + std::to_string(i), {width, kNeedleBarSize.y},
                  [i](SdfCanvas& c) { PaintNeedleZones(c, i, i); });
}

engine::SpritePtr ArtLibrary::Needle()
{
    return Cached("Needle", {96, 200}, [](SdfCanvas& c) { PaintNeedle(c); });
}

engine::SpritePtr ArtLibrary::HealthBarBack()
{
    return Cached("Health Bar", {512, 72}, [](SdfCanvas& c) { PaintBar(c, false); });
}

engine::SpritePtr ArtLibrary::HealthBarFill()
{
    return Cached("Health Bar Fill", {64, 48}, [](SdfCanvas& c) { PaintBar(c, true); });
}

// Getters that return a texture take it out of the cached sprite. That sprite stays in sprites_,
// so later calls return the same texture, and Cached always returns a sprite, so the result needs
// no null check.
engine::TexturePtr ArtLibrary::StarParticle()
{
    return Cached("Particle Star", {64, 64},
                  [](SdfCanvas& c) {
                      SdfShape star = SdfShape::Star({32, 33}, 30, 13, 5).Rounded(1.5f);
                      c.Fill(star, P::kWhite);
                  })
        ->texture;
}

engine::SpritePtr ArtLibrary::TrailDot() { return Cached("Trail Dot", {48, 48}, PaintTrailDot); }
engine::TexturePtr ArtLibrary::SoftDot() { return Cached("Particle Dot", {64, 64}, PaintSoftDot)->texture; }
engine::TexturePtr ArtLibrary::Puff() { return Cached("Particle Puff", {128, 128}, PaintPuff)->texture; }
engine::TexturePtr ArtLibrary::Droplet()
{
    return Cached("Particle Droplet", {32, 32}, PaintDroplet)->texture;
}
engine::TexturePtr ArtLibrary::Sparkle()
{
    return Cached("Particle Sparkle", {64, 64}, PaintSparkle)->texture;
}
engine::TexturePtr ArtLibrary::Rays() { return Cached("Rays", {512, 512}, PaintRays)->texture; }
