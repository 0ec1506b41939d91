#include "content/gear_builder.h"

#include "content/mesh_kit.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

using engine::Mesh;

namespace {

glm::vec4 C(glm::vec3 c) { return glm::vec4(c, 1.0f); }
glm::vec3 Darker(glm::vec3 c, float k = 0.7f) { return c * k; }

// Corners of a regular polygon of `sides` around `center`, counter-clockwise, the first one at the top.
template <size_t N> std::array<glm::vec2, N> Ring(glm::vec2 center, glm::vec2 radius)
{
    std::array<glm::vec2, N> out{};
    for (size_t i = 0; i < N; ++i) {
        float a =
            glm::half_pi<float>() + glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(N);
        out[i] = center + glm::vec2(std::cos(a), std::sin(a)) * radius;
    }
    return out;
}

} // namespace

engine::MeshPtr GearBuilder::Weapon(const CharacterLook& look)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = look.name + " Weapon";
    Mesh& m = *mesh;
    const glm::vec4 metal = C(look.weaponColor), handle = C(look.handleColor);
    switch (look.weapon) {
    case Weapon::Sword:
        // A blade narrowing to a point over a cross guard; the fist hides the grip.
        MeshKit::Prism(m, {0, 0.36f, 0}, {0.035f, 0.012f}, 0.5f, 4, metal, false, false, 0.2f);
        MeshKit::Box(m, {0, 0.1f, 0}, {0.2f, 0.035f, 0.05f},
                     C(look.handleColor * 0.6f + look.crestColor * 0.4f), kSideFaces);
        break;
    case Weapon::Katana:
        MeshKit::Prism(m, {0, 0.42f, 0.0f}, {0.012f, 0.03f}, 0.62f, 4, metal, false, false, 0.3f);
        MeshKit::Box(m, {0, 0.1f, 0}, {0.09f, 0.02f, 0.09f}, C(look.crestColor), kFaceTop | kFaceBottom);
        MeshKit::Box(m, {0, -0.02f, 0}, {0.035f, 0.2f, 0.035f}, handle, kSideFaces);
        break;
    case Weapon::Dagger:
        MeshKit::Prism(m, {0, 0.2f, 0}, {0.03f, 0.01f}, 0.22f, 4, metal, true, false, 0.2f);
        MeshKit::Box(m, {0, 0.08f, 0}, {0.12f, 0.03f, 0.04f}, handle, kSideFaces);
        break;
    case Weapon::Club:
        // A knobbly branch, thick at the far end.
        MeshKit::Prism(m, {0, 0.2f, 0}, {0.045f, 0.045f}, 0.5f, 5, handle, true, false, 2.0f);
        break;
    case Weapon::Axe:
        MeshKit::Box(m, {0, 0.15f, 0}, {0.04f, 0.55f, 0.04f}, handle, kSideFaces | kFaceBottom);
        MeshKit::Box(m, {0, 0.35f, 0.1f}, {0.025f, 0.2f, 0.16f}, metal, kSideFaces);
        break;
    case Weapon::Hammer:
        MeshKit::Box(m, {0, 0.16f, 0}, {0.045f, 0.56f, 0.045f}, handle, kSideFaces | kFaceBottom);
        MeshKit::Box(m, {0, 0.46f, 0}, {0.14f, 0.13f, 0.24f}, metal);
        break;
    case Weapon::Spear:
        MeshKit::Box(m, {0, 0.2f, 0}, {0.03f, 0.9f, 0.03f}, handle, kSideFaces | kFaceBottom);
        MeshKit::Prism(m, {0, 0.72f, 0}, {0.05f, 0.02f}, 0.16f, 4, metal, false, false, 0.0f);
        break;
    case Weapon::Staff:
        MeshKit::Box(m, {0, 0.2f, 0}, {0.035f, 0.85f, 0.035f}, handle, kSideFaces | kFaceBottom);
        MeshKit::Ball(m, {0, 0.7f, 0}, glm::vec3(0.08f), 4, 2, C(look.crestColor));
        break;
    }
    mesh->MarkChanged();
    return mesh;
}

void GearBuilder::AddShield(Mesh& forearm, const CharacterLook& look)
{
    if (look.shield == Shield::None) return;
    // Built facing +Z in its own plane, then stood on the arm's outer side (-X) and turned 35° towards
    // the front, so it reads from behind the crowd and from the front alike.
    // Built facing +Z in its own plane, then hung on the arm's outer side (-X), turned mostly to the
    // front: it reads from the front and, by its rim, from behind the crowd.
    glm::quat stand = glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 1, 0));
    MeshPlacement place{{-0.1f, -0.16f, 0.05f}, stand};
    const glm::vec4 face = C(look.shieldColor), rim = C(Darker(look.shieldColor, 0.6f)),
                    emblem = C(look.emblemColor);
    switch (look.shield) {
    case Shield::Round: {
        auto outer = Ring<6>({0, 0}, {0.2f, 0.2f});
        auto inner = Ring<6>({0, 0}, {0.16f, 0.16f});
        MeshKit::Polygon(forearm, outer, 0.0f, rim, true, place);
        MeshKit::Polygon(forearm, inner, 0.012f, face, false, place);
        MeshKit::Plate(forearm, {0, 0, 0.02f}, {0.08f, 0.08f}, emblem, place);
        break;
    }
    case Shield::Kite: {
        const std::array<glm::vec2, 5> outer = {
            glm::vec2{0.0f, -0.3f}, {0.17f, -0.02f}, {0.16f, 0.16f}, {-0.16f, 0.16f}, {-0.17f, -0.02f}};
        const std::array<glm::vec2, 5> inner = {glm::vec2{0.0f, -0.25f},
                                                {0.135f, -0.02f},
                                                {0.125f, 0.125f},
                                                {-0.125f, 0.125f},
                                                {-0.135f, -0.02f}};
        MeshKit::Polygon(forearm, outer, 0.0f, rim, true, place);
        MeshKit::Polygon(forearm, inner, 0.012f, face, false, place);
        // A cross on the field.
        MeshKit::Plate(forearm, {0, -0.02f, 0.02f}, {0.045f, 0.3f}, emblem, place);
        MeshKit::Plate(forearm, {0, 0.05f, 0.02f}, {0.2f, 0.045f}, emblem, place);
        break;
    }
    case Shield::Tower: {
        const std::array<glm::vec2, 4> outer = {
            glm::vec2{-0.15f, -0.3f}, {0.15f, -0.3f}, {0.15f, 0.2f}, {-0.15f, 0.2f}};
        const std::array<glm::vec2, 4> inner = {
            glm::vec2{-0.12f, -0.27f}, {0.12f, -0.27f}, {0.12f, 0.17f}, {-0.12f, 0.17f}};
        MeshKit::Polygon(forearm, outer, 0.0f, rim, true, place);
        MeshKit::Polygon(forearm, inner, 0.012f, face, false, place);
        MeshKit::Plate(forearm, {0, -0.05f, 0.02f}, {0.07f, 0.07f}, emblem, place);
        break;
    }
    case Shield::None:
        break;
    }
}
