#include "content/head_builder.h"

#include "content/mesh_kit.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtx/quaternion.hpp>

using engine::Mesh;

namespace {

// How finely the round parts are cut. A figure small on screen (the crowd in play is some 35 pixels
// tall, its heads 8 or 9 across) shows no difference between five sides and seven, and its eyes are
// smaller than a pixel; the rings stay, as a dome of fewer turns into a pointed cap.
struct Detail
{
    int segments;     // around the head
    int domeSegments; // helmets and hair sit over it: one side fewer does not show
    int rings;        // pole to pole, even: the middle ring is the equator, where domes end
    int prismSides;   // tall round helmets and hats
    bool face;
};
constexpr Detail kNear{7, 6, 4, 7, true};
constexpr Detail kFar{5, 5, 4, 5, false};

glm::vec4 C(glm::vec3 c) { return glm::vec4(c, 1.0f); }

// How much of the bare head a headgear hides.
enum class Cover
{
    None, // the whole head shows (hats sit on it, bands go round it)
    Top,  // a dome hides the upper half: only the lower half is built
    All,  // a closed helm: no head, no face
};

Cover CoverOf(Headgear h)
{
    switch (h) {
    case Headgear::KettleHelmet:
    case Headgear::Hood:
    case Headgear::CrestedHelm:
    case Headgear::Turban:
    case Headgear::Busby:
    case Headgear::HornedHelm:
    case Headgear::Bandana:
    case Headgear::Kabuto:
    case Headgear::PointedHat:
    case Headgear::FeatherHat:
        return Cover::Top;
    case Headgear::PlumedHelm:
    case Headgear::GreatHelm:
    case Headgear::SpikedHelm:
        return Cover::All;
    default:
        return Cover::None;
    }
}

// Only bare heads and heads with a band show the top of the hair.
bool ShowsHairTop(Headgear h)
{
    return h == Headgear::None || h == Headgear::Headband || h == Headgear::Tiara || h == Headgear::Crown;
}

// A dome over the upper half of the head, its rim at the head's equator so no gap opens between them.
void Dome(Mesh& m, const Detail& d, glm::vec3 radii, glm::vec3 color, glm::vec3 shift = glm::vec3(0.0f))
{
    MeshKit::Ball(m, HeadBuilder::kCenter + shift, radii, d.domeSegments, d.rings, C(color), 0, d.rings / 2);
}

// A flat ring (a brim) around the head at height `y`, seen from above and below.
void Brim(Mesh& m, float y, float radius, glm::vec3 color)
{
    std::array<glm::vec2, 6> ring{};
    for (size_t i = 0; i < ring.size(); ++i) {
        float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(ring.size());
        ring[i] = glm::vec2(std::cos(a), std::sin(a)) * radius;
    }
    // The polygon is drawn in XY facing +Z; turning it about X by -90° lays it flat facing up.
    MeshPlacement flat{{0.0f, y, 0.0f}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0))};
    MeshKit::Polygon(m, ring, 0.0f, C(color), true, flat);
}

// A small four-sided spike from `base` pointing along `dir`.
void Spike(Mesh& m, glm::vec3 base, glm::vec3 dir, float length, float radius, glm::vec3 color)
{
    glm::vec3 d = glm::normalize(dir);
    glm::quat turn = glm::rotation(glm::vec3(0, 1, 0), d);
    MeshPlacement place{base + d * (length * 0.5f), turn};
    MeshKit::Prism(m, glm::vec3(0.0f), {radius, radius}, length, 4, C(color), false, false, 0.0f, place);
}

void Face(Mesh& m, const CharacterLook& look)
{
    // Eyes below the head's equator, so domed helmets leave them in view.
    const float y = 0.21f, z = 0.238f;
    glm::vec2 eye = look.female ? glm::vec2(0.06f, 0.085f) : glm::vec2(0.052f, 0.075f);
    MeshKit::Plate(m, {-0.085f, y, z}, eye, C(look.eyeColor));
    MeshKit::Plate(m, {0.085f, y, z}, eye, C(look.eyeColor));
    if (look.female) MeshKit::Plate(m, {0.0f, 0.1f, 0.208f}, {0.07f, 0.03f}, C({0.85f, 0.3f, 0.35f}));
}

void HairOf(Mesh& m, const Detail& d, const CharacterLook& look, bool top)
{
    const glm::vec3 hair = look.hairColor;
    if (top && look.hair != Hair::None) {
        glm::vec3 radii =
            look.hair == Hair::Wild ? glm::vec3(0.31f, 0.33f, 0.31f) : glm::vec3(0.275f, 0.29f, 0.27f);
        Dome(m, d, radii, hair, {0.0f, 0.0f, -0.02f});
    }
    switch (look.hair) {
    case Hair::Long:
        MeshKit::Box(m, {0.0f, 0.1f, -0.2f}, {0.48f, 0.5f, 0.1f}, C(hair),
                     kFaceBack | kFaceLeft | kFaceRight | kFaceBottom, 1.05f);
        break;
    case Hair::Ponytail:
        MeshKit::Box(m, {0.0f, 0.16f, -0.3f}, {0.12f, 0.44f, 0.1f}, C(hair),
                     kFaceBack | kFaceLeft | kFaceRight | kFaceBottom, 1.3f);
        break;
    default:
        break;
    }
}

void HeadgearOf(Mesh& m, const Detail& d, const CharacterLook& look)
{
    const glm::vec3 g = look.headgearColor, crest = look.crestColor;
    const glm::vec3 dome(0.29f, 0.3f, 0.28f);
    switch (look.headgear) {
    case Headgear::KettleHelmet:
        Dome(m, d, dome, g);
        Brim(m, HeadBuilder::kCenter.y, 0.4f, g * 0.85f);
        break;
    case Headgear::PlumedHelm:
        MeshKit::Prism(m, {0.0f, 0.27f, 0.0f}, {0.3f, 0.29f}, 0.6f, d.prismSides, C(g), true, false);
        MeshKit::Plate(m, {0.0f, 0.25f, 0.268f}, {0.32f, 0.05f}, C({0.08f, 0.08f, 0.1f}));
        MeshKit::Box(m, {0.0f, 0.64f, -0.05f}, {0.07f, 0.18f, 0.42f}, C(crest), kSideFaces | kFaceTop, 0.8f);
        break;
    case Headgear::Hood:
        Dome(m, d, {0.3f, 0.31f, 0.3f}, g, {0.0f, 0.0f, -0.01f});
        MeshKit::Box(m, {0.0f, 0.08f, -0.17f}, {0.5f, 0.36f, 0.18f}, C(g),
                     kFaceBack | kFaceLeft | kFaceRight | kFaceBottom, 0.9f);
        MeshKit::Plate(m, {0.0f, 0.31f, 0.297f}, {0.44f, 0.07f}, C(crest));
        break;
    case Headgear::CrestedHelm:
        Dome(m, d, dome, g);
        Brim(m, HeadBuilder::kCenter.y, 0.34f, g * 0.72f);
        MeshKit::Box(m, {0.0f, 0.57f, 0.0f}, {0.6f, 0.13f, 0.07f}, C(crest), kSideFaces | kFaceTop, 0.9f);
        break;
    case Headgear::Turban:
        Dome(m, d, {0.32f, 0.34f, 0.31f}, g, {0.0f, 0.0f, -0.01f});
        MeshKit::Plate(m, {0.0f, 0.36f, 0.3f}, {0.07f, 0.09f}, C(crest));
        break;
    case Headgear::FeatherHat:
        // Pulled down to the brow: the crown hides the top of the head.
        Brim(m, 0.28f, 0.48f, g);
        MeshKit::Prism(m, {0.0f, 0.42f, 0.0f}, {0.28f, 0.27f}, 0.32f, 6, C(g), true, false, 0.88f);
        MeshKit::Box(m, {-0.14f, 0.6f, -0.1f}, {0.05f, 0.07f, 0.42f}, C(crest), kSideFaces | kFaceTop, 0.6f,
                     MeshPlacement::Turned({}, {-25.0f, 20.0f, 0.0f}));
        break;
    case Headgear::Headband:
        MeshKit::Prism(m, {0.0f, 0.38f, 0.0f}, {0.262f, 0.252f}, 0.07f, d.prismSides, C(g), false, false);
        MeshKit::Triangle(m, {0.02f, 0.38f, -0.25f}, {0.1f, 0.22f, -0.33f}, {0.14f, 0.3f, -0.3f}, C(g));
        MeshKit::Triangle(m, {0.02f, 0.38f, -0.25f}, {0.14f, 0.3f, -0.3f}, {0.1f, 0.22f, -0.33f}, C(g));
        break;
    case Headgear::GreatHelm:
        MeshKit::Box(m, {0.0f, 0.27f, 0.0f}, {0.56f, 0.6f, 0.54f}, C(g), kSideFaces | kFaceTop, 0.92f);
        MeshKit::Plate(m, {0.0f, 0.26f, 0.272f}, {0.38f, 0.05f}, C({0.08f, 0.08f, 0.1f}));
        MeshKit::Plate(m, {0.0f, 0.12f, 0.272f}, {0.05f, 0.18f}, C(crest));
        break;
    case Headgear::Busby:
        MeshKit::Prism(m, {0.0f, 0.52f, -0.01f}, {0.3f, 0.29f}, 0.56f, d.prismSides, C(g), true, false,
                       0.92f);
        MeshKit::Plate(m, {0.0f, 0.32f, 0.272f}, {0.1f, 0.1f}, C(crest));
        break;
    case Headgear::HornedHelm:
        Dome(m, d, dome, g);
        Spike(m, {-0.24f, 0.42f, 0.02f}, {-0.8f, 0.7f, 0.15f}, 0.26f, 0.055f, crest);
        Spike(m, {0.24f, 0.42f, 0.02f}, {0.8f, 0.7f, 0.15f}, 0.26f, 0.055f, crest);
        break;
    case Headgear::SpikedHelm:
        MeshKit::Prism(m, {0.0f, 0.26f, 0.0f}, {0.3f, 0.29f}, 0.54f, d.prismSides, C(g), true, false, 0.85f);
        MeshKit::Plate(m, {0.0f, 0.25f, 0.262f}, {0.3f, 0.05f}, C(look.eyeColor));
        Spike(m, {0.0f, 0.53f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.24f, 0.06f, crest);
        Spike(m, {-0.28f, 0.42f, 0.0f}, {-1.0f, 0.4f, 0.0f}, 0.16f, 0.045f, crest);
        Spike(m, {0.28f, 0.42f, 0.0f}, {1.0f, 0.4f, 0.0f}, 0.16f, 0.045f, crest);
        break;
    case Headgear::Bandana:
        Dome(m, d, {0.285f, 0.295f, 0.275f}, g);
        MeshKit::Triangle(m, {-0.03f, 0.3f, -0.27f}, {-0.1f, 0.12f, -0.33f}, {0.06f, 0.14f, -0.34f}, C(g));
        MeshKit::Triangle(m, {-0.03f, 0.3f, -0.27f}, {0.06f, 0.14f, -0.34f}, {-0.1f, 0.12f, -0.33f}, C(g));
        break;
    case Headgear::Kabuto: {
        Dome(m, d, dome, g);
        MeshKit::Box(m, {0.0f, 0.2f, -0.2f}, {0.62f, 0.16f, 0.16f}, C(g * 0.8f),
                     kFaceBack | kFaceLeft | kFaceRight | kFaceTop, 0.85f);
        // A golden V on the brow, seen from the front.
        glm::vec3 base(0.0f, 0.42f, 0.3f);
        MeshKit::Triangle(m, base, {-0.22f, 0.72f, 0.32f}, {-0.15f, 0.74f, 0.32f}, C(crest));
        MeshKit::Triangle(m, base, {0.15f, 0.74f, 0.32f}, {0.22f, 0.72f, 0.32f}, C(crest));
        MeshKit::Triangle(m, base, {-0.15f, 0.74f, 0.32f}, {-0.22f, 0.72f, 0.32f}, C(crest));
        MeshKit::Triangle(m, base, {0.22f, 0.72f, 0.32f}, {0.15f, 0.74f, 0.32f}, C(crest));
        break;
    }
    case Headgear::PointedHat:
        MeshKit::Prism(m, {0.0f, 0.62f, -0.02f}, {0.3f, 0.3f}, 0.72f, d.prismSides, C(g), false, false, 0.0f);
        Brim(m, 0.27f, 0.47f, g * 0.85f);
        break;
    case Headgear::Crown: {
        MeshKit::Prism(m, {0.0f, 0.5f, 0.0f}, {0.22f, 0.21f}, 0.1f, 5, C(g), false, false);
        for (int i = 0; i < 5; ++i) {
            float a = glm::two_pi<float>() * static_cast<float>(i) / 5.0f;
            glm::vec3 out(std::sin(a), 0.0f, std::cos(a));
            glm::vec3 side(out.z, 0.0f, -out.x);
            glm::vec3 base = glm::vec3(0.0f, 0.55f, 0.0f) + out * 0.2f;
            MeshKit::Triangle(m, base - side * 0.09f, base + side * 0.09f, base + glm::vec3(0, 0.13f, 0),
                              C(g));
        }
        MeshKit::Plate(m, {0.0f, 0.5f, 0.205f}, {0.06f, 0.06f}, C(crest));
        break;
    }
    case Headgear::Tiara:
        MeshKit::Prism(m, {0.0f, 0.4f, -0.01f}, {0.255f, 0.245f}, 0.04f, 5, C(g), false, false);
        MeshKit::Triangle(m, {-0.05f, 0.41f, 0.24f}, {0.05f, 0.41f, 0.24f}, {0.0f, 0.52f, 0.22f}, C(crest));
        break;
    case Headgear::None:
        break;
    }
}

} // namespace

engine::MeshPtr HeadBuilder::Build(const CharacterLook& look, Level level)
{
    const Detail& d = level == Level::Far ? kFar : kNear;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = look.name + (level == Level::Far ? " Head (far)" : " Head");
    Mesh& m = *mesh;
    Cover cover = CoverOf(look.headgear);
    bool hairTop = cover == Cover::None && ShowsHairTop(look.headgear) && look.hair != Hair::None;
    if (cover != Cover::All) {
        // Under a helmet or a cap of hair only the lower half of the head shows.
        bool topHidden = cover == Cover::Top || hairTop;
        MeshKit::Ball(m, kCenter, kRadii, d.segments, d.rings, C(look.skin), topHidden ? d.rings / 2 : 0);
        if (d.face) Face(m, look);
        if (look.beard)
            MeshKit::Box(m, {0.0f, 0.06f, 0.15f}, {0.32f, 0.18f, 0.15f}, C(look.hairColor),
                         kSideFaces | kFaceBottom, 1.12f);
        if (look.pointedEars) {
            Spike(m, {-0.24f, 0.24f, -0.02f}, {-1.0f, 0.35f, -0.15f}, 0.16f, 0.045f, look.skin);
            Spike(m, {0.24f, 0.24f, -0.02f}, {1.0f, 0.35f, -0.15f}, 0.16f, 0.045f, look.skin);
        }
    }
    HairOf(m, d, look, hairTop);
    HeadgearOf(m, d, look);
    mesh->MarkChanged();
    return mesh;
}
