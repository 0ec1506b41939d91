/*
 * Makes the props and figures in code, without model files. A shape function lists primitives as
 * parts, each with a transform from At and a colour, may add dark rims through WithOutlines, and
 * has Combine bake it all into one mesh with colours in its vertices. A whole figure can therefore
 * be drawn with one of the shared materials from Solid, Translucent or Glow. AddModel, AddBox and
 * AddSplash then hang meshes, colliders and the splash effect on objects of a scene.
 */
#include "content/prefabs_models.h"

#include "content/effect_library.h"
#include "content/prop_palette.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

using engine::MeshPtr;
using engine::Primitives;
using Part = PrefabModels::Part;

namespace {

constexpr float kPi = 3.14159265f;

// Palette: kept few so the course reads at a glance.
using PropPalette::kDark;
using PropPalette::kSteel;
using PropPalette::kWarningRed;
using PropPalette::kWood;
constexpr glm::vec4 kSkin{0.96f, 0.78f, 0.62f, 1.0f};
constexpr glm::vec4 kSoldierBlue{0.22f, 0.42f, 0.86f, 1.0f};
constexpr glm::vec4 kRecruitGrey{0.62f, 0.64f, 0.70f, 1.0f};
constexpr glm::vec4 kEnemyRed{0.84f, 0.22f, 0.20f, 1.0f};
constexpr glm::vec4 kBossPurple{0.45f, 0.16f, 0.42f, 1.0f};
constexpr glm::vec4 kLeaf{0.24f, 0.62f, 0.28f, 1.0f};
constexpr glm::vec4 kStone{0.56f, 0.54f, 0.50f, 1.0f};
constexpr glm::vec4 kGold{0.95f, 0.76f, 0.20f, 1.0f};
// Written straight into the shell's vertices by OutlineShell, so it is not passed as a part
// colour.
constexpr glm::vec4 kOutline{0.06f, 0.06f, 0.07f, 1.0f};
constexpr glm::vec4 kBladeSteel{0.86f, 0.88f, 0.92f, 1.0f};
constexpr glm::vec4 kBladeDisc{0.52f, 0.55f, 0.60f, 1.0f}; // darker than the teeth and the sand
// The saw's mark on the sand is darker than the blade: a flat face lit from above washes out.
constexpr glm::vec4 kMarkSteel{0.26f, 0.28f, 0.32f, 1.0f};

// Vertex colours are switched on for each material made here, because Combine stores the palette
// in the vertices; without the flag the parts would lose their separate colours.
engine::MaterialPtr MakeMaterial(const char* name, bool transparent, bool lit)
{
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->useVertexColors = true;
    m->transparent = transparent;
    m->lit = lit;
    return m;
}

// A humanoid figure one unit tall (at scale 1) standing on the origin: legs, body, arms, head and a
// helmet or headgear in `trim`.
MeshPtr Figure(const char* name, glm::vec4 body, glm::vec4 trim, float s)
{
    // Sizes and offsets are all multiplied by `s`, so the scale is in the mesh and the object's
    // transform can stay at 1. The leg is 0.36 tall and centred at 0.18, which puts its sole at y
    // = 0.
    MeshPtr leg = Primitives::Cube({0.12f * s, 0.36f * s, 0.14f * s});
    MeshPtr arm = Primitives::Cube({0.09f * s, 0.32f * s, 0.10f * s});
    return PrefabModels::Combine(
        name,
        {
            {leg, PrefabModels::At({-0.08f * s, 0.18f * s, 0}), kDark},
            {leg, PrefabModels::At({0.08f * s, 0.18f * s, 0}), kDark},
            {Primitives::Capsule(0.16f * s, 0.46f * s, 8, 2), PrefabModels::At({0, 0.56f * s, 0}), body},
            {arm, PrefabModels::At({-0.22f * s, 0.56f * s, 0}, {0, 0, -10}), body},
            {arm, PrefabModels::At({0.22f * s, 0.56f * s, 0}, {0, 0, 10}), body},
            {Primitives::Sphere(0.13f * s, 8, 5), PrefabModels::At({0, 0.88f * s, 0}), kSkin},
            {Primitives::Cube({0.28f * s, 0.08f * s, 0.28f * s}), PrefabModels::At({0, 0.99f * s, 0}), trim},
        });
}

} // namespace

// A point is scaled first, then rotated, then moved. In a product such as At(p, r) * At(q), the
// shift q happens in the rotated frame; Mace and Palm use this to push a part outwards along its
// own axis.
glm::mat4 PrefabModels::At(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale)
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m *= glm::mat4_cast(engine::EulerToQuat(eulerDegrees));
    return glm::scale(m, scale);
}

// Bakes the parts into one new mesh; the source meshes are left as they are, so one mesh may
// appear in many parts. Each part must have a mesh, since it is dereferenced unchecked. An empty
// list gives an empty mesh.
MeshPtr PrefabModels::Combine(std::string name, const std::vector<Part>& parts)
{
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = std::move(name);
    for (const Part& part : parts) {
        const engine::Mesh& src = *part.mesh;
        // Taken before this part's vertices are added, because its indices count from its own
        // zero. If earlier parts left 24 vertices, index 0 of this part becomes 24.
        auto base = static_cast<uint32_t>(mesh->vertices.size());
        // The inverse transpose keeps normals at right angles to faces under uneven scale, such as
        // the 0.5 along X on the saw's teeth. It needs an invertible matrix, so a part must not be
        // scaled to 0 on any axis; a very small factor does the flattening instead.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
        for (size_t i = 0; i < src.vertices.size(); ++i) {
            mesh->vertices.push_back(glm::vec3(part.transform * glm::vec4(src.vertices[i], 1.0f)));
            glm::vec3 n = i < src.normals.size() ? src.normals[i] : glm::vec3(0, 1, 0);
            mesh->normals.push_back(glm::normalize(normalMatrix * n));
            mesh->uvs.push_back(i < src.uvs.size() ? src.uvs[i] : glm::vec2(0.0f));
            // The part's colour multiplies what the mesh already has. White primitives take on the
            // part's colour, while a mesh that was combined before keeps its own colours when
            // given white, as the boss's body is.
            glm::vec4 c = i < src.colors.size() ? src.colors[i] : glm::vec4(1.0f);
            mesh->colors.push_back(c * part.color);
        }
        // Triangle order is copied unchanged, so a mirroring transform (one negative scale) would
        // turn the faces inside out.
        for (uint32_t index : src.triangles) mesh->triangles.push_back(base + index);
    }
    return mesh;
}

// The base lies at y = 0 around the origin and the apex at +Y, so placing and turning a cone
// pivots it about the middle of its base. Each segment adds six vertices of its own: three for the
// side and three for the base.
MeshPtr PrefabModels::Cone(float radius, float height, int segments)
{
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Cone";
    // Flat-shaded: each side is its own triangle, plus the base fan.
    for (int i = 0; i < segments; ++i) {
        float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        glm::vec3 p0{radius * std::cos(a0), 0, radius * std::sin(a0)};
        glm::vec3 p1{radius * std::cos(a1), 0, radius * std::sin(a1)};
        glm::vec3 apex{0, height, 0};
        auto base = static_cast<uint32_t>(mesh->vertices.size());
        // Side: front faces outwards.
        glm::vec3 n = glm::normalize(glm::cross(apex - p0, p1 - p0));
        // p0 + p1 points from the axis out through the middle of this segment, so a negative dot
        // product means the normal faces inwards and has to be flipped.
        if (glm::dot(n, p0 + p1) < 0.0f) n = -n;
        mesh->vertices.insert(mesh->vertices.end(), {p0, apex, p1});
        mesh->normals.insert(mesh->normals.end(), {n, n, n});
        // Picks the order in which the cross product of the triangle's edges agrees with the
        // outward normal. With radius and height 1 and corners at 0 and 90 degrees it is (1, 1,
        // 1), pointing outwards, so the order p0, apex, p1 is kept.
        glm::vec3 side = glm::cross(apex - p0, p1 - p0);
        if (glm::dot(side, n) > 0.0f)
            mesh->triangles.insert(mesh->triangles.end(), {base, base + 1, base + 2});
        else
            mesh->triangles.insert(mesh->triangles.end(), {base, base + 2, base + 1});
        // Base: faces down.
        glm::vec3 down{0, -1, 0};
        auto b = static_cast<uint32_t>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(), {glm::vec3(0.0f), p0, p1});
        mesh->normals.insert(mesh->normals.end(), {down, down, down});
        // The fan's first corner is the origin, so p0 and p1 are themselves the two edges. For (1,
        // 0, 0) and (0, 0, 1) the cross product is (0, -1, 0), which already faces down.
        glm::vec3 face = glm::cross(p0, p1);
        if (glm::dot(face, down) > 0.0f)
            mesh->triangles.insert(mesh->triangles.end(), {b, b + 1, b + 2});
        else
            mesh->triangles.insert(mesh->triangles.end(), {b, b + 2, b + 1});
    }
    mesh->uvs.assign(mesh->vertices.size(), glm::vec2(0.5f));
    // White, so that the colour given to the part in Combine comes through unchanged.
    mesh->colors.assign(mesh->vertices.size(), glm::vec4(1.0f));
    return mesh;
}

// Makes a slightly larger copy of the mesh, turned inside out, that shows as a dark rim around the
// original. `width` is measured in the mesh's own units, before the part's transform: a tooth
// scaled by 0.5 along X gets a rim of 0.02 there for a width of 0.04.
MeshPtr PrefabModels::OutlineShell(const engine::Mesh& mesh, float width)
{
    auto shell = std::make_shared<engine::Mesh>();
    shell->name = mesh.name + " Outline";
    glm::vec3 lo, hi;
    mesh.Bounds(lo, hi);
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // Pushed out along each axis away from the middle: seams of flat-shaded faces stay closed, and a
    // long bar gets as thick a rim as a round hub.
    const float dead = 1e-4f;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        // Just the sign on each axis counts, not the distance. A vertex at (0.7, 0.35, 0) from the
        // centre moves by (width, width, 0), and vertices sharing a position move together
        // whatever their normals. Those within `dead` of a middle plane stay on it, so rounding
        // noise cannot push them to one side.
        const glm::vec3 d = mesh.vertices[i] - centre;
        glm::vec3 push{d.x > dead ? 1.0f : (d.x < -dead ? -1.0f : 0.0f),
                       d.y > dead ? 1.0f : (d.y < -dead ? -1.0f : 0.0f),
                       d.z > dead ? 1.0f : (d.z < -dead ? -1.0f : 0.0f)};
        shell->vertices.push_back(mesh.vertices[i] + push * width);
        shell->normals.push_back(i < mesh.normals.size() ? -mesh.normals[i] : glm::vec3(0, -1, 0));
    }
    // Reversed windings: the faces turned away from the viewer are the ones drawn.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
        shell->triangles.insert(shell->triangles.end(),
                                {mesh.triangles[t], mesh.triangles[t + 2], mesh.triangles[t + 1]});
    shell->uvs.assign(shell->vertices.size(), glm::vec2(0.5f));
    shell->colors.assign(shell->vertices.size(), kOutline);
    return shell;
}

// Returns the given parts followed by one shell for each. The rims are extra geometry inside the
// combined mesh, so they need no material or object of their own.
std::vector<Part> PrefabModels::WithOutlines(std::vector<Part> parts, float width)
{
    std::vector<std::pair<const engine::Mesh*, MeshPtr>> shells;
    // Fixed before the loop, because the loop appends to the same vector; testing parts.size()
    // instead would outline the shells as well and never end.
    const size_t count = parts.size();
    for (size_t i = 0; i < count; ++i) {
        const engine::Mesh* source = parts[i].mesh.get();
        MeshPtr shell;
        // Parts that share a mesh share its shell, so the saw's twelve teeth need one shell
        // between them. The raw pointers stay valid because `parts` keeps every source mesh alive.
        for (const auto& [mesh, made] : shells)
            if (mesh == source) shell = made;
        if (!shell) {
            shell = OutlineShell(*source, width);
            shells.emplace_back(source, shell);
        }
        // The same transform keeps the shell around its part, and white leaves the outline colour
        // as it is.
        parts.push_back({shell, parts[i].transform, glm::vec4(1.0f)});
    }
    return parts;
}

MeshPtr PrefabModels::StripedPost(float radius, float height, int bands, glm::vec4 a, glm::vec4 b)
{
    std::vector<Part> parts;
    // The max avoids a division by zero; with no bands the loop adds nothing and the result is an
    // empty mesh. A height of 2 in 4 bands gives 0.5 each, centred at 0.25, 0.75, 1.25 and 1.75,
    // so the post stands on y = 0.
    const float band = height / static_cast<float>(std::max(bands, 1));
    MeshPtr segment = Primitives::Cylinder(radius, band, 6);
    for (int i = 0; i < bands; ++i)
        parts.push_back({segment, At({0, band * (static_cast<float>(i) + 0.5f), 0}), i % 2 ? b : a});
    return Combine("Striped Post", parts);
}

// Made on the first call and then shared by everyone who asks, so changing the returned material
// changes every prop that uses it. Copy it first where an object needs its own colour, as the
// tower's sections do.
engine::MaterialPtr PrefabModels::Solid()
{
    static const engine::MaterialPtr m = MakeMaterial("Prop", false, true);
    return m;
}

engine::MaterialPtr PrefabModels::Translucent()
{
    static const engine::MaterialPtr m = MakeMaterial("Prop Translucent", true, true);
    return m;
}

engine::MaterialPtr PrefabModels::Glow()
{
    // The lambda sets the emission as part of the one-time initialisation, so no caller can get
    // the material without it. It is unlit, unlike the other two.
    static const engine::MaterialPtr m = [] {
        auto g = MakeMaterial("Prop Glow", false, false);
        g->emission = {0.9f, 0.4f, 0.1f, 1.0f};
        return g;
    }();
    return m;
}

MeshPtr PrefabModels::SoldierFigure() { return Figure("Soldier Figure", kSoldierBlue, kDark, 1.0f); }
MeshPtr PrefabModels::RecruitFigure() { return Figure("Recruit Figure", kRecruitGrey, kSoldierBlue, 1.0f); }
MeshPtr PrefabModels::EnemyFigure() { return Figure("Enemy Figure", kEnemyRed, kDark, 1.0f); }

MeshPtr PrefabModels::BossFigure()
{
    // At scale 3.3 the headgear spans about y = 3.14 to 3.40, so the horns set at 3.2 start inside
    // it and no gap shows.
    MeshPtr body = Figure("Boss Body", kBossPurple, kGold, 3.3f);
    MeshPtr horn = Cone(0.12f, 0.5f, 6);
    return Combine("Boss Figure", {{body, At({0, 0, 0}), glm::vec4(1.0f)},
                                   {horn, At({-0.35f, 3.2f, 0}, {0, 0, 25}), kSteel},
                                   {horn, At({0.35f, 3.2f, 0}, {0, 0, -25}), kSteel}});
}

MeshPtr PrefabModels::SawBlade(float radius)
{
    std::vector<Part> parts;
    // The disc: a flat cylinder whose axis is X, a red ring and a dark hub on both faces.
    parts.push_back({Primitives::Cylinder(radius * 0.82f, 0.1f, 18), At({0, 0, 0}, {0, 0, 90}), kBladeDisc});
    // Ring and hub are each narrower but thicker than the disc below them, so they stand out on
    // both faces: the ring by 0.015 and the hub by another 0.035. Equal thicknesses would put the
    // faces in one plane and make them flicker.
    parts.push_back(
        {Primitives::Cylinder(radius * 0.55f, 0.13f, 14), At({0, 0, 0}, {0, 0, 90}), kWarningRed});
    parts.push_back({Primitives::Cylinder(radius * 0.22f, 0.2f, 8), At({0, 0, 0}, {0, 0, 90}), kDark});
    // Hooked teeth: flattened cones leaning along the turn, so the rim reads as a saw's.
    MeshPtr tooth = Cone(radius * 0.16f, radius * 0.3f, 4);
    // The teeth start at 0.78 of the radius, inside the 0.82 disc, so their roots are hidden.
    // Leaning by 20 degrees, their tips reach about 1.07 times `radius`, slightly beyond the
    // nominal size.
    const int teeth = 12;
    for (int i = 0; i < teeth; ++i) {
        float a = 360.0f * static_cast<float>(i) / teeth;
        // At takes degrees while cos and sin take radians, hence the two forms of the same angle.
        float r = glm::radians(a);
        glm::vec3 at{0, radius * 0.78f * std::cos(r), radius * 0.78f * std::sin(r)};
        // Rotating about X by a turns +Y (the cone's axis) to point outwards at this angle.
        parts.push_back({tooth, At(at, {a + 20.0f, 0, 0}, {0.5f, 1.0f, 1.0f}), kBladeSteel});
    }
    return Combine("Saw Blade", WithOutlines(parts, 0.04f));
}

MeshPtr PrefabModels::SawMark(float radius)
{
    // Stacked a hundredth apart so the layers never fight each other; the whole mark is 0.04 thick.
    std::vector<Part> parts;
    // The discs are 0.02 thick with centres 0.01 apart, so their tops lie at 0.02, 0.03 and 0.04
    // and the smaller ones stay visible. The lowest rests on y = 0, the ground.
    parts.push_back({Primitives::Cylinder(radius * 0.76f, 0.02f, 20), At({0, 0.01f, 0}), kMarkSteel});
    parts.push_back({Primitives::Cylinder(radius * 0.52f, 0.02f, 16), At({0, 0.02f, 0}), kWarningRed});
    parts.push_back({Primitives::Cylinder(radius * 0.2f, 0.02f, 8), At({0, 0.03f, 0}), kBladeSteel});
    // Teeth: flat triangles round the rim, each leaning along the turn like a ripsaw's hook. A cone
    // squashed thin along Z and tipped onto its side points its apex along +Z, flat on the ground.
    MeshPtr tooth = Cone(radius * 0.17f, radius * 0.3f, 4);
    const int teeth = 12;
    for (int i = 0; i < teeth; ++i) {
        // Measured from +Z, with sine for x and cosine for z, unlike SawBlade, whose teeth circle
        // in the YZ plane.
        const float a = 360.0f * static_cast<float>(i) / teeth;
        const float r = glm::radians(a);
        // The dark rims' tips reach `radius` at most: 0.64 + 1.2 * 0.3.
        const glm::vec3 at{radius * 0.64f * std::sin(r), 0.02f, radius * 0.64f * std::cos(r)};
        // A larger dark tooth under each light one rims it, so the tips still show on pale sand.
        parts.push_back(
            {tooth, At(at - glm::vec3(0, 0.012f, 0), {90.0f, a + 25.0f, 0}, {1.3f, 1.2f, 0.12f}), kDark});
        parts.push_back({tooth, At(at, {90.0f, a + 25.0f, 0}, {1.0f, 1.0f, 0.12f}), kBladeSteel});
    }
    // Combined without WithOutlines: the larger dark teeth already give the rims.
    return Combine("Saw Mark", parts);
}

// Hangs from the origin: the chain runs down from y = 0 and the ball's centre lies at -length, so
// turning the object swings the mace about its top.
MeshPtr PrefabModels::Mace(float length)
{
    std::vector<Part> parts;
    // A chain of links, every other one turned a quarter.
    const int links = std::max(2, static_cast<int>(length / 0.3f));
    // The chain stops 0.5 short of the ball's centre, inside its 0.6 radius, so the last link
    // joins it. A length of 4 gives 13 links with a pitch of 3.5 / 13, about 0.27. `length` must
    // be above 0.5, or the pitch is no longer positive.
    const float pitch = (length - 0.5f) / static_cast<float>(links);
    // A tenth longer than the pitch, so neighbouring links overlap and the chain has no gaps.
    MeshPtr link = Primitives::Cube({0.08f, pitch * 1.1f, 0.2f});
    for (int i = 0; i < links; ++i)
        parts.push_back(
            {link,
             At({0, -pitch * (static_cast<float>(i) + 0.5f), 0}, {0, 90.0f * static_cast<float>(i % 2), 0}),
             kDark});
    parts.push_back({Primitives::Sphere(0.6f, 10, 6), At({0, -length, 0}), kDark});
    parts.push_back({Primitives::Cylinder(0.63f, 0.16f, 12), At({0, -length, 0}), kWarningRed});
    MeshPtr spike = Cone(0.13f, 0.45f, 4);
    // Spikes all round: the six axes and the eight diagonals.
    const glm::vec3 directions[] = {{0, 0, 0},    {90, 0, 0},    {-90, 0, 0},   {0, 0, 90},    {0, 0, -90},
                                    {180, 0, 0},  {45, 45, 0},   {45, -45, 0},  {45, 135, 0},  {45, -135, 0},
                                    {135, 45, 0}, {135, -45, 0}, {135, 135, 0}, {135, -135, 0}};
    // The right-hand At lifts the spike 0.5 along its own axis before the left one turns it and
    // moves it to the ball. Its base is thus inside the 0.6 ball and its tip 0.95 from the centre,
    // 0.35 clear of the surface.
    for (glm::vec3 d : directions)
        parts.push_back({spike, At({0, -length, 0}, d) * At({0, 0.5f, 0}), kBladeSteel});
    return Combine("Mace", WithOutlines(parts, 0.04f));
}

// Also pivots at its top end. The head is centred on -length, so it reaches 0.35 lower than
// `length`; the red bands are 0.04 thicker than the head and stand out 0.02 on each side.
MeshPtr PrefabModels::Hammer(float length)
{
    return Combine(
        "Hammer",
        WithOutlines({{Primitives::Cylinder(0.1f, length, 6), At({0, -length * 0.5f, 0}), kWood},
                      {Primitives::Cube({1.4f, 0.7f, 0.7f}), At({0, -length, 0}), kSteel},
                      {Primitives::Cube({0.3f, 0.74f, 0.74f}), At({-0.45f, -length, 0}), kWarningRed},
                      {Primitives::Cube({0.3f, 0.74f, 0.74f}), At({0.45f, -length, 0}), kWarningRed}},
                     0.04f));
}

MeshPtr PrefabModels::SpikeBed(glm::vec2 size)
{
    std::vector<Part> parts;
    parts.push_back({Primitives::Cube({size.x, 0.1f, size.y}), At({0, 0.05f, 0}), kDark});
    MeshPtr spike = Cone(0.12f, 0.5f, 4);
    // About one spike every 0.6 units, rounded down, but at least one along each side, so a narrow
    // bed still has spikes and the divisions below are never by zero.
    int nx = std::max(1, static_cast<int>(size.x / 0.6f)), nz = std::max(1, static_cast<int>(size.y / 0.6f));
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            // Puts each spike in the middle of its cell, with the bed centred on the origin. A
            // width of 2 gives 3 cells and x = -0.67, 0 and 0.67, so the margins at the edges are
            // half the gap between spikes.
            float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(nx) * size.x - size.x * 0.5f;
            float z = (static_cast<float>(j) + 0.5f) / static_cast<float>(nz) * size.y - size.y * 0.5f;
            parts.push_back({spike, At({x, 0.1f, z}), kSteel});
        }
    return Combine("Spike Bed", parts);
}

MeshPtr PrefabModels::Palm()
{
    std::vector<Part> parts;
    // Each piece is 0.9 long but placed 0.85 above the last, so the joints overlap. The growing
    // sideways shift and tilt bend the trunk.
    MeshPtr trunk = Primitives::Cylinder(0.14f, 0.9f, 6);
    for (int i = 0; i < 4; ++i)
        parts.push_back({trunk,
                         At({0.06f * static_cast<float>(i), 0.45f + 0.85f * static_cast<float>(i), 0},
                            {0, 0, -4.0f * static_cast<float>(i)}),
                         kWood});
    MeshPtr leaf = Primitives::Cube({0.35f, 0.05f, 1.6f});
    for (int i = 0; i < 6; ++i) {
        float yaw = 60.0f * static_cast<float>(i);
        // Moved 0.75 along its own length first, the 1.6 long leaf runs from -0.05 to 1.55, so its
        // inner end stays at the crown when it is tilted and turned.
        parts.push_back({leaf, At({0.2f, 3.5f, 0}, {25, yaw, 0}) * At({0, 0, 0.75f}), kLeaf});
    }
    return Combine("Palm", parts);
}

MeshPtr PrefabModels::Rock()
{
    // Both stones are centred lower than their flattened half height, so they sink about 0.1 into
    // the ground and show no gap on slightly uneven footing.
    return Combine(
        "Rock",
        {{Primitives::Sphere(0.6f, 7, 4), At({0, 0.3f, 0}, {0, 20, 8}, {1.3f, 0.7f, 1.0f}), kStone},
         {Primitives::Sphere(0.35f, 6, 4), At({0.55f, 0.2f, 0.2f}, {0, 0, 0}, {1, 0.8f, 1}), kStone}});
}

MeshPtr PrefabModels::Flag()
{
    // The pole stands on y = 0. The cloth begins at z = 0.03, inside the pole's 0.05 radius, so
    // the two stay joined.
    return Combine("Flag", {{Primitives::Cylinder(0.05f, 3.0f, 6), At({0, 1.5f, 0}), kDark},
                            {Primitives::Sphere(0.09f, 6, 4), At({0, 3.05f, 0}), kGold},
                            // White cloth: the flag's colour comes from the material tint.
                            {Primitives::Cube({0.04f, 0.7f, 1.1f}), At({0, 2.55f, 0.58f}), glm::vec4(1.0f)}});
}

// The parent's layer is copied once, so it must be set before this call. `mesh` may be null for an
// object whose shape is filled in later, as the stairs do with their blocks and walls.
engine::GameObject& PrefabModels::AddModel(engine::Scene& scene, engine::GameObject& parent, std::string name,
                                           engine::MeshPtr mesh, engine::MaterialPtr material,
                                           glm::vec3 localPosition)
{
    engine::GameObject& go = scene.CreateGameObject(std::move(name), &parent.transform());
    go.layer = parent.layer;
    go.transform().SetLocalPosition(localPosition);
    go.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    go.AddComponent<engine::MeshRenderer>().material = std::move(material);
    return go;
}

// The returned reference lets a caller go on adjusting the collider; the stairs start with unit
// boxes and resize them when laid out.
engine::BoxCollider& PrefabModels::AddBox(engine::GameObject& object, glm::vec3 center, glm::vec3 size,
                                          bool trigger)
{
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.center = center;
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

engine::GameObject& PrefabModels::AddSplash(engine::Scene& scene, engine::GameObject& parent)
{
    // Each unit gets its own copy of the shared effect, so one unit's splash can be shown without
    // touching another's.
    engine::GameObject& go = scene.Instantiate(*EffectLibrary::Shared().Splash(), &parent.transform());
    go.name = "Splash Particles";
    go.layer = parent.layer;
    // Shown, and so played, when the unit is hit or dies.
    go.SetActive(false);
    return go;
}
