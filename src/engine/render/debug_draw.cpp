#include "engine/render/debug_draw.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>

namespace engine {
namespace {

struct DebugDrawState
{
    bool visible = false;
    std::map<std::string, DebugDraw::Painter> painters; // name order
    DebugDraw frame;
};

DebugDrawState& State()
{
    static DebugDrawState state;
    return state;
}

} // namespace

bool DebugDraw::visible() { return State().visible; }
void DebugDraw::SetVisible(bool visible) { State().visible = visible; }

void DebugDraw::SetPainter(const std::string& name, Painter painter)
{
    State().painters[name] = std::move(painter);
}

void DebugDraw::RemovePainter(const std::string& name) { State().painters.erase(name); }

DebugDraw& DebugDraw::Paint()
{
    DebugDrawState& s = State();
    s.frame.Clear();
    // A painter may remove itself (or another) while it runs: walk a copy.
    const auto painters = s.painters;
    for (const auto& [name, painter] : painters)
        if (painter) painter(s.frame);
    return s.frame;
}

void DebugDraw::Clear()
{
    lines_.clear();
    dots_.clear();
    keys_.clear();
}

void DebugDraw::AddCircle(glm::vec3 center, float radius, glm::vec4 color, glm::vec3 normal, int segments)
{
    if (segments < 3 || radius <= 0.0f) return;
    normal = glm::normalize(normal);
    // Two axes across the normal.
    glm::vec3 u = std::abs(normal.y) < 0.9f ? glm::cross(normal, glm::vec3(0, 1, 0)) : glm::vec3(1, 0, 0);
    u = glm::normalize(u - normal * glm::dot(u, normal));
    const glm::vec3 v = glm::cross(normal, u);
    glm::vec3 previous = center + u * radius;
    for (int i = 1; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 p = center + (u * std::cos(a) + v * std::sin(a)) * radius;
        AddLine(previous, p, color);
        previous = p;
    }
}

void DebugDraw::AddBox(const glm::mat4& pose, glm::vec3 center, glm::vec3 half, glm::vec4 color)
{
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        corners[i] = glm::vec3(pose * glm::vec4(center + sign * half, 1.0f));
    }
    // The twelve edges join corners that differ in one bit.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) AddLine(corners[i], corners[i | bit], color);
}

glm::vec4 DebugDraw::LayerColor(int layer)
{
    // Sixteen colours that stand apart on sand, sky and each other; layers 16..31 repeat them.
    static constexpr glm::vec4 kColors[16] = {
        {0.85f, 0.85f, 0.85f, 1.0f}, // 0 Default
        {1.0f, 0.55f, 0.8f, 1.0f},   {0.1f, 0.75f, 0.7f, 1.0f},  {0.6f, 0.9f, 0.2f, 1.0f},
        {1.0f, 0.85f, 0.2f, 1.0f},   {0.55f, 0.4f, 1.0f, 1.0f},  {0.3f, 0.9f, 1.0f, 1.0f},
        {1.0f, 0.45f, 0.2f, 1.0f},   {0.5f, 0.12f, 0.05f, 1.0f}, // 8, the game's sand walls: dark on the sand
        {0.2f, 0.35f, 1.0f, 1.0f},                               // 9, the soldiers
        {1.0f, 0.2f, 0.75f, 1.0f},                               // 10, the enemies
        {0.2f, 0.6f, 0.2f, 1.0f},    {0.7f, 0.7f, 0.3f, 1.0f},   {0.4f, 0.4f, 0.6f, 1.0f},
        {0.9f, 0.3f, 0.3f, 1.0f},    {0.3f, 0.5f, 0.5f, 1.0f},
    };
    return kColors[static_cast<unsigned>(layer) % 16u];
}

} // namespace engine
