/*
 * Paints a character's portrait from back to front in units of a 256-unit square with y growing
 * downward, so later shapes cover earlier ones. Paint pairs the drawing pen with the look in a
 * Portrait and passes it to helpers that each add one layer: hair behind, face, hair on top,
 * headgear, shield. The order of those calls decides what is hidden, so moving one changes the
 * picture. Nothing is kept between calls; the result is in the canvas.
 */
#include "content/portrait_painter.h"

#include "content/art_palette.h"
#include "content/design_pen.h"
#include "content/icon_painter.h"

#include <algorithm>

namespace {

glm::vec4 C(glm::vec3 c, float a = 1.0f) { return glm::vec4(c, a); }
glm::vec4 Shade(glm::vec3 c) { return C(c * 0.72f); }
glm::vec4 Lift(glm::vec3 c) { return C(glm::min(c * 1.12f + 0.06f, glm::vec3(1.0f))); }
// A negative red channel marks a colour the look leaves out; black, with red at 0, still counts as
// set.
bool Set(glm::vec3 c) { return c.x >= 0.0f; }

struct Portrait : DesignPen
{
    const CharacterLook& look;

    // Everything above the line y (a cut through a shape).
    SdfShape Above(float y) const { return Box(128, y - 200, 400, 200, 0); }
    SdfShape Below(float y) const { return Box(128, y + 200, 400, 200, 0); }
    void Body(const SdfShape& s, glm::vec3 color, bool gloss = true) const
    {
        IconPainter::Body(canvas, s, Lift(color), Shade(color), k, gloss);
    }
    void Flat(const SdfShape& s, glm::vec4 color) const { canvas.Fill(s, color); }

    SdfShape Head() const { return Ellipse(128, 122, 62, 64); }
    // Reaches 70 units from the middle against the head's 62, so a helmet overhangs the skin, and
    // is cut at y 120, where the larger eyes begin (132 - 12).
    SdfShape Dome() const { return Ellipse(128, 112, 70, 64) & Above(120); }
};

void HairBehind(const Portrait& p)
{
    const CharacterLook& l = p.look;
    if (l.hair == Hair::Long) p.Body(p.Box(128, 156, 76, 76, 40), l.hairColor, false);
    if (l.hair == Hair::Ponytail) p.Body(p.Line(178, 90, 204, 180, 18), l.hairColor, false);
}

bool ShowsHairTop(Headgear h)
{
    // With any other headgear Paint skips HairTop, so a new style that leaves the top of the head
    // open has to be listed here or it sits on a bald head.
    return h == Headgear::None || h == Headgear::Headband || h == Headgear::Tiara || h == Headgear::Crown;
}

void FaceOf(const Portrait& p)
{
    const CharacterLook& l = p.look;
    glm::vec2 eye = l.female ? glm::vec2(8.5f, 12.0f) : glm::vec2(7.5f, 10.5f);
    for (float x : {104.0f, 152.0f}) p.Flat(p.Ellipse(x, 132, eye.x, eye.y), C(l.eyeColor));
    for (float x : {101.0f, 149.0f}) p.Flat(p.Circle(x, 128, 3), glm::vec4(1, 1, 1, 0.85f));
    if (l.female) p.Flat(p.Ellipse(128, 162, 10, 5), C({0.85f, 0.3f, 0.35f}));
    // The cut at 144 is the lowest point of the larger eyes (132 + 12), so the beard stays clear
    // of them. Coming after the lips, it covers them if a look has both.
    if (l.beard) p.Body(p.Ellipse(128, 160, 56, 36) & p.Below(144), l.hairColor, false);
}

void HairTop(const Portrait& p)
{
    const CharacterLook& l = p.look;
    if (l.hair == Hair::None) return;
    // The side tufts are joined after the cut, so they hang below the cap's edge at 112, down to
    // 122.
    SdfShape cap = l.hair == Hair::Wild ? (p.Ellipse(128, 104, 72, 60) & p.Above(112)) |
                                              p.Circle(72, 104, 18) | p.Circle(184, 104, 18)
                                        : p.Ellipse(128, 110, 66, 60) & p.Above(104);
    p.Body(cap, l.hairColor);
}

// Shared by the three helmets that hide the face. The box spans x 58 to 198 and y 40 to 192,
// enough to cover head and neck, so Paint can leave out the face.
void ClosedHelm(const Portrait& p, float corner)
{
    const CharacterLook& l = p.look;
    p.Body(p.Box(128, 116, 70, 76, corner), l.headgearColor);
    glm::vec4 slit = l.headgear == Headgear::SpikedHelm ? C(l.eyeColor) : ArtPalette::kInk;
    p.Flat(p.Box(128, 120, 48, 7, 3), slit);
}

// Each case goes back to front: parts that should look tucked in come before the helmet, parts
// that sit on it come after. Brims take a fraction of the main colour and so follow any headgear
// colour.
void Headgear_(const Portrait& p)
{
    const CharacterLook& l = p.look;
    const glm::vec3 g = l.headgearColor, crest = l.crestColor;
    switch (l.headgear) {
    case Headgear::KettleHelmet:
        p.Body(p.Dome(), g);
        p.Body(p.Line(36, 112, 220, 112, 11), g * 0.85f, false);
        break;
    case Headgear::PlumedHelm:
        // The plume spans y 14 to 74 and the helmet painted next starts at 40, so only the upper
        // 26 units show.
        p.Body(p.Box(128, 44, 12, 30, 10), crest);
        ClosedHelm(p, 34);
        break;
    case Headgear::GreatHelm:
        ClosedHelm(p, 14);
        p.Flat(p.Box(128, 156, 6, 20, 2), C(crest));
        break;
    case Headgear::SpikedHelm:
        p.Body(p.Poly({{112, 48}, {128, 6}, {144, 48}}), crest, false);
        ClosedHelm(p, 30);
        break;
    case Headgear::Hood:
        p.Body(p.Ellipse(128, 108, 74, 62) & p.Above(116), g);
        p.Flat(p.Box(128, 100, 64, 9, 4) & p.Ellipse(128, 108, 74, 62), C(crest));
        break;
    case Headgear::CrestedHelm:
        p.Body(p.Box(128, 40, 64, 12, 10), crest, false);
        p.Body(p.Dome(), g);
        p.Body(p.Line(46, 114, 210, 114, 9), g * 0.75f, false);
        break;
    case Headgear::Turban:
        p.Body(p.Ellipse(128, 98, 78, 56) & p.Above(118), g);
        p.canvas.Stroke(p.Ellipse(128, 118, 70, 40) & p.Above(104), p.S(4), C(g * 0.8f));
        p.Body(p.Circle(128, 82, 11), crest, false);
        break;
    case Headgear::FeatherHat:
        p.Body(p.Line(180, 66, 226, 16, 10), crest, false);
        p.Body(p.Box(128, 62, 52, 30, 16), g);
        p.Body(p.Ellipse(128, 86, 106, 18), g * 0.85f, false);
        break;
    case Headgear::Headband:
        // The box reaches 70 units to each side, but the head is only about 55 at this height;
        // clipping to the head's outline makes the band end at the skull.
        p.Flat(p.Box(128, 92, 70, 10, 3) & p.Head().Rounded(p.S(3)), C(g));
        break;
    case Headgear::Busby:
        p.Body(p.Box(128, 52, 64, 64, 30), g);
        p.Body(p.Circle(128, 86, 12), crest, false);
        break;
    case Headgear::HornedHelm:
        p.Body(p.Poly({{70, 96}, {24, 30}, {50, 92}}).Rounded(p.S(6)), crest, false);
        p.Body(p.Poly({{186, 96}, {232, 30}, {206, 92}}).Rounded(p.S(6)), crest, false);
        p.Body(p.Dome(), g);
        break;
    case Headgear::Bandana:
        p.Body(p.Line(184, 104, 214, 150, 10), g, false);
        p.Body(p.Dome(), g);
        break;
    case Headgear::Kabuto:
        p.Body(p.Box(128, 112, 90, 14, 7), g * 0.8f, false);
        p.Body(p.Dome(), g);
        p.Body(p.Poly({{128, 78}, {76, 20}, {96, 18}, {128, 60}, {160, 18}, {180, 20}}), crest, false);
        break;
    case Headgear::PointedHat:
        p.Body(p.Poly({{70, 100}, {140, 4}, {186, 100}}).Rounded(p.S(4)), g);
        p.Body(p.Ellipse(128, 102, 100, 16), g * 0.85f, false);
        break;
    case Headgear::Crown:
        p.Body(p.Poly({{78, 74}, {78, 34}, {102, 56}, {128, 24}, {154, 56}, {178, 34}, {178, 74}})
                   .Rounded(p.S(4)),
               g);
        p.Flat(p.Circle(128, 62, 7), C(crest));
        break;
    case Headgear::Tiara:
        p.Flat(p.Box(128, 84, 60, 5, 3) & p.Head().Rounded(p.S(2)), C(g));
        p.Body(p.Poly({{116, 84}, {128, 62}, {140, 84}}), crest, false);
        break;
    case Headgear::None:
        break;
    }
}

void ShieldOf(const Portrait& p)
{
    const CharacterLook& l = p.look;
    SdfShape shape;
    switch (l.shield) {
    case Shield::Round:
        shape = p.Circle(196, 210, 46);
        break;
    case Shield::Kite:
        shape = p.Poly({{156, 168}, {236, 168}, {234, 212}, {196, 256}, {158, 212}}).Rounded(p.S(5));
        break;
    case Shield::Tower:
        shape = p.Box(198, 214, 40, 52, 8);
        break;
    case Shield::None:
        return;
    }
    // Unlike the tunic, the shield is not cut to the badge, so it juts over the rim at the lower
    // right.
    p.Body(shape, l.shieldColor);
    p.Flat(p.Circle(197, 210, 12), C(l.emblemColor));
}

} // namespace

void PortraitPainter::Paint(const CharacterLook& look, SdfCanvas& canvas)
{
    Portrait p{{canvas, DesignPen::ScaleOf(canvas)}, look};
    // The badge, lit in the character's own colour.
    glm::vec3 tint = glm::mix(look.tunic, glm::vec3(1.0f), 0.55f);
    // The tint moves the tunic colour 55% towards white: a channel of 0.2 gives 0.64, and the
    // gradient's lighter end 0.82.
    canvas.FillGradient(p.Circle(128, 128, 120), C(glm::mix(tint, glm::vec3(1.0f), 0.5f)), C(tint), 0.0f,
                        p.S(256));

    // Below the shoulders the badge clips the figure.
    SdfShape badge = p.Circle(128, 128, 120);
    // Goes before the tunic, whose half-width is 82 at bulk 1 against 104 here, so the cape shows
    // at both sides; from a bulk of about 1.27 the tunic is as wide.
    if (look.cape) p.Body(p.Box(128, 236, 104, 70, 40) & badge, look.capeColor, false);
    HairBehind(p);
    p.Body(p.Box(128, 236, 82 * look.bulk, 66, 42) & badge, look.tunic);
    if (Set(look.trim)) {
        p.Flat(p.Box(128, 220, 8, 30, 2) & badge, C(look.trim));
        p.Flat(p.Box(128, 210, 26, 7, 2) & badge, C(look.trim));
    }
    if (look.hasBelt) p.Flat(p.Box(128, 250, 80 * look.bulk, 6, 2) & badge, C(look.belt));
    if (look.shoulderPads)
        for (float x : {58.0f, 198.0f}) p.Body(p.Ellipse(x, 196, 30, 20), look.padColor, false);
    p.Flat(p.Box(128, 176, 18, 16, 6), Shade(look.skin));

    // Must name the same helmets that Headgear_ draws through ClosedHelm: an open one listed here
    // would lose its head and face.
    bool closed = look.headgear == Headgear::PlumedHelm || look.headgear == Headgear::GreatHelm ||
                  look.headgear == Headgear::SpikedHelm;
    if (!closed) {
        p.Body(p.Head(), look.skin, false);
        if (look.pointedEars) {
            p.Body(p.Poly({{70, 120}, {30, 96}, {72, 140}}), look.skin, false);
            p.Body(p.Poly({{186, 120}, {226, 96}, {184, 140}}), look.skin, false);
        }
        FaceOf(p);
        if (ShowsHairTop(look.headgear)) HairTop(p);
    }
    Headgear_(p);
    ShieldOf(p);
}
