/*
 * Draws the game's icons as vector shapes on a distance-field canvas, so one description serves
 * any canvas size. Painting wraps the canvas in a pen that turns 256-unit design coordinates into
 * canvas ones, then picks the drawing function for the icon. Those functions combine simple shapes
 * and hand the main ones to a shared body routine, which gives them the same shadow, ink edge,
 * gradient and highlight; small details are filled straight onto the canvas. Later calls cover
 * earlier ones, so the order within a drawing is its depth order, back to front. Y grows
 * downwards.
 */
#include "content/icon_painter.h"

#include "content/art_palette.h"
#include "content/design_pen.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

using P = ArtPalette;

namespace {

constexpr float kPi = glm::pi<float>();

// Adds the icons' shared body style to the design pen, passing along the pen's own canvas and
// scale so the drawing functions need not repeat them.
struct Pen : DesignPen
{
    void Body(const SdfShape& s, glm::vec4 light, glm::vec4 dark, bool gloss = true) const
    {
        IconPainter::Body(canvas, s, light, dark, k, gloss);
    }
};

// One coin of radius `r` centred at (x, y), in 256-px design units.
void CoinAt(const Pen& p, float x, float y, float r)
{
    // The details below were laid out for a coin of radius 104, and `u` shrinks them to the one
    // asked for: with r = 62, u is about 0.6 and the inner face gets a radius of about 45.
    const float u = r / 104.0f;
    SdfShape rim = p.Circle(x, y, r);
    p.Body(rim, P::kGold, P::kGoldDark);
    SdfShape face = p.Circle(x, y, 76 * u);
    // The gradient runs dark to light, the reverse of the rim's, which makes the face look sunken.
    p.canvas.FillGradient(face, P::kGoldDark, P::kGold, p.S(y - 76 * u), p.S(y + 76 * u));
    // The alpha factor stays 1, so the darker edge is not made more transparent.
    p.canvas.Stroke(face, p.S(6 * u), P::kGoldDark * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f));
    SdfShape star = SdfShape::Star(p.At(x, y + 2 * u), p.S(48 * u), p.S(22 * u), 5).Rounded(p.S(3 * u));
    p.canvas.Fill(star, P::kGoldLight);
    p.canvas.Fill(p.Circle(x - 32 * u, y - 50 * u, 14 * u), glm::vec4(1, 1, 1, 0.7f));
}

void Coin(const Pen& p) { CoinAt(p, 128, 128, 104); }

// A prize of coins: two coins behind a bigger one.
void CoinPile(const Pen& p)
{
    // The back coins come first, so the front one overlaps them. Together they span 16 to 240
    // across, leaving room for the ink edge.
    CoinAt(p, 78, 104, 62);
    CoinAt(p, 178, 104, 62);
    CoinAt(p, 128, 160, 80);
}

void Key(const Pen& p)
{
    // Subtracting the inner circle leaves a ring with a real hole, through which the background
    // shows.
    SdfShape bow = p.Circle(84, 86, 50) - p.Circle(84, 86, 22);
    SdfShape shaft = p.Line(112, 114, 206, 208, 15);
    SdfShape teeth = p.Line(168, 196, 188, 176, 13) | p.Line(196, 224, 214, 206, 12);
    // Joined into one shape first, so the ink runs round the whole key and not across the places
    // where its parts meet.
    p.Body(bow | shaft | teeth, P::kGoldLight, P::kGoldDark);
}

// The box covers y 114 to 226. Its outline is stroked last so that it also covers the ends of the
// metal straps.
void ChestBody(const Pen& p)
{
    SdfShape body = p.Box(128, 170, 100, 56, 16);
    p.Body(body, P::kWood, P::kWoodDark, false);
    for (float x : {62.0f, 194.0f}) p.canvas.Fill(p.Box(x, 170, 11, 56, 4), P::kGoldDark);
    p.canvas.Stroke(body, p.S(7), P::kInk);
}

void ChestLid(const Pen& p)
{
    SdfShape lid = p.Box(128, 100, 104, 40, 34) & p.Box(128, 112, 106, 52, 6);
    // Brightening by 1.15 can push a channel past 1, alpha included, hence the clamp.
    p.Body(lid, glm::min(P::kWood * 1.15f, glm::vec4(1.0f)), P::kWood);
    // Intersecting with the lid trims the straps where its rounded corners curve away.
    for (float x : {62.0f, 194.0f}) p.canvas.Fill(p.Box(x, 100, 11, 40, 4) & lid, P::kGoldDark);
    p.canvas.Stroke(lid, p.S(7), P::kInk);
}

void ChestLock(const Pen& p)
{
    SdfShape plate = p.Box(128, 142, 22, 20, 7);
    p.Body(plate, P::kGoldLight, P::kGold, false);
    p.canvas.Fill(p.Circle(128, 138, 6) | p.Box(128, 148, 3, 8, 2), P::kInk);
}

// The order matters: the lid reaches down to y 140 and hides the body's top edge at 114, and the
// lock plate, from 122 to 162, sits across the seam.
void Chest(const Pen& p)
{
    ChestBody(p);
    ChestLid(p);
    ChestLock(p);
}

void ChestOpen(const Pen& p)
{
    // Light from the open box, behind everything else.
    p.canvas.Fill(p.Circle(128, 112, 110), glm::vec4(1.0f, 0.93f, 0.5f, 0.35f));
    // Tilted by 0.18 radians, about 10 degrees, around a point near the lid's lower edge.
    SdfShape lid = p.Box(128, 58, 100, 30, 26).Rotated(p.At(128, 92), -0.18f);
    p.Body(lid, P::kWood, P::kWoodDark);
    p.canvas.Stroke(lid, p.S(7), P::kInk);
    // The inside and a heap of coins.
    p.canvas.Fill(p.Box(128, 118, 96, 14, 6), P::kWoodDark * glm::vec4(0.7f, 0.7f, 0.7f, 1.0f));
    // Each triple is a centre x, centre y and radius. The coins reach below y 114, where the body
    // drawn next hides their lower parts, so they seem to lie inside the chest.
    for (glm::vec3 c : {glm::vec3(86, 112, 22), {128, 104, 24}, {170, 112, 22}, {106, 96, 18}, {150, 96, 18}})
        p.Body(p.Circle(c.x, c.y, c.z), P::kGoldLight, P::kGold, false);
    ChestBody(p);
    ChestLock(p);
}

// Both states use the same shape and differ only in colour, so a filled star exactly covers an
// empty one at the same place. The centre is at 138 because, with one point up, the star reaches
// 108 units above it but only about 87 below (108 times the cosine of 36 degrees).
void StarIcon(const Pen& p, bool filled)
{
    SdfShape star = SdfShape::Star(p.At(128, 138), p.S(108), p.S(50), 5).Rounded(p.S(10));
    if (filled)
        p.Body(star, P::kGoldLight, P::kGoldDark);
    else
        p.Body(star, glm::vec4(0.72f, 0.7f, 0.8f, 1.0f), glm::vec4(0.5f, 0.48f, 0.6f, 1.0f));
}

void Lock(const Pen& p)
{
    // With y downwards, the angles from pi to two pi trace the upper half circle. Its ends, at 128
    // minus and plus 52, meet the straight legs at x 76 and 180, and the body drawn afterwards
    // hides the feet of the legs.
    SdfShape shackle = SdfShape::Arc(p.At(128, 104), p.S(52), kPi, 2.0f * kPi, p.S(24)) |
                       p.Line(76, 104, 76, 124, 12) | p.Line(180, 104, 180, 124, 12);
    p.Body(shackle, P::kSteel, P::kSteelDark);
    SdfShape body = p.Box(128, 168, 82, 62, 22);
    p.Body(body, P::kGold, P::kGoldDark);
    p.canvas.Fill(p.Circle(128, 156, 15) |
                      p.Poly({{118, 160}, {138, 160}, {144, 198}, {112, 198}}).Rounded(p.S(3)),
                  P::kInk);
}

SdfShape SpeakerShape(const Pen& p)
{
    return p.Box(58, 128, 26, 30, 6) | p.Poly({{70, 100}, {128, 52}, {128, 204}, {70, 156}}).Rounded(p.S(6));
}

void Speaker(const Pen& p, bool on)
{
    SdfShape speaker = SpeakerShape(p);
    if (on) {
        // Both arcs are centred on angle 0, so they open to the right, away from the speaker.
        SdfShape waves = SdfShape::Arc(p.At(128, 128), p.S(42), -0.75f, 0.75f, p.S(16)) |
                         SdfShape::Arc(p.At(128, 128), p.S(82), -0.8f, 0.8f, p.S(16));
        p.Body(speaker | waves, P::kWhite, P::kCreamShade);
    } else {
        p.Body(speaker, P::kWhite, P::kCreamShade);
        // The cross takes the place of the waves and gets a body of its own, as one body has a
        // single pair of colours.
        SdfShape cross = p.Line(158, 96, 222, 160, 14) | p.Line(222, 96, 158, 160, 14);
        p.Body(cross, P::kRed, P::kRedDark, false);
    }
}

void Vibration(const Pen& p, bool on)
{
    SdfShape phone = p.Box(128, 128, 50, 86, 18);
    p.Body(phone, P::kWhite, P::kCreamShade);
    p.canvas.Fill(p.Box(128, 122, 34, 62, 6), P::kBlue);
    p.canvas.Fill(p.Circle(128, 198, 7), P::kInk);
    if (on) {
        for (float side : {-1.0f, 1.0f}) {
            // `side` mirrors the zigzag: it starts at x 50 on the left and 206 on the right, and
            // swings 14 units away from the phone, to 36 and 220.
            float x = 128.0f + side * 78.0f;
            SdfShape zig = p.Line(x, 84, x + side * 14, 104, 8) | p.Line(x + side * 14, 104, x, 124, 8) |
                           p.Line(x, 124, x + side * 14, 144, 8) | p.Line(x + side * 14, 144, x, 164, 8);
            p.Body(zig, P::kWhite, P::kCreamShade, false);
        }
    } else {
        SdfShape slash = p.Line(56, 56, 200, 200, 15);
        p.Body(slash, P::kRed, P::kRedDark, false);
    }
}

void Play(const Pen& p)
{
    // Set to the right of the middle on purpose: the corners average to x of about 127, so the
    // triangle's weight, not its bounding box, is centred.
    SdfShape triangle = p.Poly({{84, 52}, {212, 128}, {84, 204}}).Rounded(p.S(16));
    p.Body(triangle, P::kWhite, P::kCreamShade);
}

void Video(const Pen& p)
{
    SdfShape body = p.Box(106, 134, 78, 56, 18);
    // The lens starts at x 176, inside the camera body that ends at 184, so the two join without a
    // gap.
    SdfShape lens = p.Poly({{176, 122}, {232, 88}, {232, 180}, {176, 146}}).Rounded(p.S(6));
    p.Body(body | lens, P::kWhite, P::kCreamShade);
    p.canvas.Fill(p.Poly({{90, 108}, {136, 134}, {90, 160}}).Rounded(p.S(4)), P::kGreen);
    p.canvas.Fill(p.Circle(56, 100, 9), P::kRed);
}

void Hand(const Pen& p)
{
    const glm::vec4 skin{1.0f, 0.86f, 0.72f, 1.0f}, shade{0.95f, 0.7f, 0.56f, 1.0f};
    SdfShape finger = p.Line(118, 40, 118, 130, 20);
    SdfShape palm = p.Box(142, 170, 54, 50, 30);
    SdfShape knuckles =
        p.Line(140, 118, 140, 150, 17) | p.Line(170, 126, 170, 156, 16) | p.Line(196, 138, 196, 164, 14);
    SdfShape thumb = p.Line(96, 150, 74, 118, 17);
    // One union again, so no ink lines separate the fingers from the palm.
    SdfShape hand = finger | palm | knuckles | thumb;
    p.Body(hand, skin, shade);
    // A touch ring under the fingertip.
    p.canvas.Stroke(p.Circle(118, 40, 34), p.S(6), glm::vec4(1, 1, 1, 0.8f));
}

void Close(const Pen& p)
{
    SdfShape cross = p.Line(72, 72, 184, 184, 24) | p.Line(184, 72, 72, 184, 24);
    p.Body(cross, P::kRed, P::kRedDark);
}

void Check(const Pen& p)
{
    // The two strokes share the point (106, 182), which makes the corner of the tick.
    SdfShape tick = p.Line(56, 132, 106, 182, 24) | p.Line(106, 182, 204, 76, 24);
    p.Body(tick, P::kGreen, P::kGreenDark);
}

void Crown(const Pen& p)
{
    SdfShape crown = p.Poly({{40, 190}, {40, 88}, {88, 132}, {128, 64}, {168, 132}, {216, 88}, {216, 190}})
                         .Rounded(p.S(8));
    p.Body(crown, P::kGoldLight, P::kGoldDark);
    p.canvas.Fill(p.Box(128, 176, 86, 10, 4), P::kGoldDark);
    for (float x : {88.0f, 128.0f, 168.0f}) p.canvas.Fill(p.Circle(x, 150, 11), P::kRed);
}

} // namespace

const std::vector<Icon>& IconPainter::All()
{
    // Built once, on the first call. The list is kept by hand: a new icon has to be added here as
    // well as to the switches in `Name` and `Paint`.
    static const std::vector<Icon> all = {
        Icon::Coin,         Icon::Key,   Icon::Chest,     Icon::ChestOpen,  Icon::Star,
        Icon::StarEmpty,    Icon::Lock,  Icon::SpeakerOn, Icon::SpeakerOff, Icon::VibrationOn,
        Icon::VibrationOff, Icon::Play,  Icon::Video,     Icon::Hand,       Icon::Close,
        Icon::Check,        Icon::Crown, Icon::ChestBase, Icon::ChestLid,   Icon::CoinPile};
    return all;
}

std::string_view IconPainter::Name(Icon icon)
{
    // No default case, so a compiler that warns about unhandled enumerators can point out a
    // forgotten icon. The views refer to string literals and stay valid for the whole run.
    switch (icon) {
    case Icon::Coin:
        return "Coin";
    case Icon::Key:
        return "Key";
    case Icon::Chest:
        return "Chest";
    case Icon::ChestOpen:
        return "ChestOpen";
    case Icon::Star:
        return "Star";
    case Icon::StarEmpty:
        return "StarEmpty";
    case Icon::Lock:
        return "Lock";
    case Icon::SpeakerOn:
        return "SpeakerOn";
    case Icon::SpeakerOff:
        return "SpeakerOff";
    case Icon::VibrationOn:
        return "VibrationOn";
    case Icon::VibrationOff:
        return "VibrationOff";
    case Icon::Play:
        return "Play";
    case Icon::Video:
        return "Video";
    case Icon::Hand:
        return "Hand";
    case Icon::Close:
        return "Close";
    case Icon::Check:
        return "Check";
    case Icon::Crown:
        return "Crown";
    case Icon::ChestBase:
        return "ChestBase";
    case Icon::ChestLid:
        return "ChestLid";
    case Icon::CoinPile:
        return "CoinPile";
    }
    return "?";
}

// `shape` must already be in canvas coordinates; `k`, the canvas size of one design unit, scales
// only the fixed widths here. Shadow, ink and gradient are stacked in that order, and the grown
// outline shows as a 7-unit rim round the shape. Drawings must leave room for it: the big coin
// ends at y 232, its ink at 239 and its shifted shadow at 245 before softening.
void IconPainter::Body(SdfCanvas& canvas, const SdfShape& shape, glm::vec4 light, glm::vec4 dark, float k,
                       bool gloss)
{
    const float ink = 7.0f * k;
    SdfShape outline = shape.Rounded(ink);
    canvas.Shadow(outline, {0.0f, 6.0f * k}, 8.0f * k, P::kShadow);
    canvas.Fill(outline, P::kInk);
    canvas.FillGradient(shape, light, dark, shape.min.y, shape.max.y);
    if (gloss) {
        // A soft highlight over the upper part, inset from the edge.
        SdfShape inner = shape.Rounded(-5.0f * k);
        // The highlight covers about the top 42 percent. For a shape from y 106 to 230 at scale 1,
        // `mid` is about 158, and the band, raised by 2, ends near 156. Its huge half-width leaves
        // the sides to be cut by `inner` alone.
        float mid = shape.min.y + (shape.max.y - shape.min.y) * 0.42f;
        SdfShape upper =
            SdfShape::RoundedBox({0.5f * (shape.min.x + shape.max.x), (shape.min.y + mid) * 0.5f - 2.0f * k},
                                 {1e4f, (mid - shape.min.y) * 0.5f}, 0.0f);
        canvas.Fill(inner & upper, glm::vec4(1.0f, 1.0f, 1.0f, 0.28f));
    }
}

void IconPainter::Paint(Icon icon, SdfCanvas& canvas)
{
    // The inner braces fill the `DesignPen` base. Nothing is cleared here, so the icon goes on top
    // of what the canvas already holds.
    Pen p{{canvas, DesignPen::ScaleOf(canvas)}};
    switch (icon) {
    case Icon::Coin:
        Coin(p);
        break;
    case Icon::Key:
        Key(p);
        break;
    case Icon::Chest:
        Chest(p);
        break;
    case Icon::ChestOpen:
        ChestOpen(p);
        break;
    case Icon::Star:
        StarIcon(p, true);
        break;
    case Icon::StarEmpty:
        StarIcon(p, false);
        break;
    case Icon::Lock:
        Lock(p);
        break;
    case Icon::SpeakerOn:
        Speaker(p, true);
        break;
    case Icon::SpeakerOff:
        Speaker(p, false);
        break;
    case Icon::VibrationOn:
        Vibration(p, true);
        break;
    case Icon::VibrationOff:
        Vibration(p, false);
        break;
    case Icon::Play:
        Play(p);
        break;
    case Icon::Video:
        Video(p);
        break;
    case Icon::Hand:
        Hand(p);
        break;
    case Icon::Close:
        Close(p);
        break;
    case Icon::Check:
        Check(p);
        break;
    case Icon::Crown:
        Crown(p);
        break;
    // The base keeps the lock and leaves out the lid, which is an icon of its own. Both use the
    // coordinates of the whole chest, so they line up when laid over each other.
    case Icon::ChestBase:
        ChestBody(p);
        ChestLock(p);
        break;
    case Icon::ChestLid:
        ChestLid(p);
        break;
    case Icon::CoinPile:
        CoinPile(p);
        break;
    }
}
