// The F4 world view of the physics: every enabled collider drawn where the world has it, in its
// layer's colour, triggers faint, and one legend line per layer in use.
#include "engine/physics/collider_debug_draw.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_fixture.h"
#include "engine/render/debug_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

using engine::DebugDraw;

namespace {

// Joins the googletest fixture with the physics one, so each test has a scene and a DebugDraw of
// its own. These tests run no step before PaintColliders, so the drawing has to work from the
// scene as it stands.
struct ColliderView : testing::Test, enginetest::PhysicsFixture
{
    DebugDraw draw;
    // Layer names are shared static state; a name set in one test would otherwise turn up in the
    // legend of a later one.
    ~ColliderView() override { engine::LayerMask::ResetNames(); }
};

bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; }

} // namespace

TEST_F(ColliderView, ABoxIsItsTwelveEdgesAtItsWorldPose)
{
    auto& box = Box("Crate", {10.0f, 0.0f, 5.0f}, {2.0f, 4.0f, 6.0f}, 3);
    box.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    engine::PaintColliders(scene, draw);
    ASSERT_EQ(draw.lines().size(), 12u);
    // Start values far beyond the box's corners, so the first point replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    int fourLong = 0, sixLong = 0; // the scaled box is 4 x 4 x 6: eight edges of 4, four of 6
    for (const DebugDraw::Line& line : draw.lines()) {
        const float length = glm::length(line.to - line.from);
        // Each comparison adds 1 or 0. The two expected counts, 8 and 4, together account for all
        // twelve lines.
        fourLong += std::abs(length - 4.0f) < 1e-4f;
        sixLong += std::abs(length - 6.0f) < 1e-4f;
        for (glm::vec3 p : {line.from, line.to}) lo = glm::min(lo, p), hi = glm::max(hi, p);
        EXPECT_EQ(line.color, DebugDraw::LayerColor(3));
    }
    EXPECT_EQ(fourLong, 8);
    EXPECT_EQ(sixLong, 4);
    // The corners are the centre plus and minus half the scaled size: 10 ± 2 along X, 0 ± 2 along
    // Y and 5 ± 3 along Z.
    EXPECT_TRUE(Near(lo, {8.0f, -2.0f, 2.0f})) << "scaled by the transform: 4 wide";
    EXPECT_TRUE(Near(hi, {12.0f, 2.0f, 8.0f}));
}

TEST_F(ColliderView, TriggersAreFaintAndTheLegendNamesEachLayerOnce)
{
    engine::LayerMask::SetLayerName(9, "Soldier");
    Box("Wall", {0, 0, 0}, {1, 1, 1}, 9);
    Box("Wall 2", {3, 0, 0}, {1, 1, 1}, 9);
    Sphere("Gate", {0, 0, 5}, 1.0f, 12, true);
    // Layers 5 and 6 hold nothing else, so painting either of these two boxes would add a legend
    // line and fail the comparison below.
    auto& hidden = Box("Hidden", {0, 0, 9}, {1, 1, 1}, 5);
    hidden.gameObject().SetActive(false);
    auto& off = Box("Off", {0, 0, 9}, {1, 1, 1}, 6);
    off.SetEnabled(false);
    engine::PaintColliders(scene, draw);

    std::vector<std::string> keys;
    for (const DebugDraw::Key& key : draw.keys()) keys.push_back(key.text);
    // The two walls share one line, and layer 12, which was given no name, is listed by its
    // number. The order counts too. The outer parentheses keep the comma inside the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(keys, (std::vector<std::string>{"Soldier", "layer 12 (triggers)"}))
        << "inactive objects and disabled colliders are not drawn";
    const bool anyFaint = std::any_of(draw.lines().begin(), draw.lines().end(),
                                      [](const DebugDraw::Line& l) { return l.color.a < 1.0f; });
    const bool anySolid = std::any_of(draw.lines().begin(), draw.lines().end(),
                                      [](const DebugDraw::Line& l) { return l.color.a == 1.0f; });
    EXPECT_TRUE(anyFaint && anySolid);
}

TEST_F(ColliderView, AMeshIsDrawnByItsTriangleEdges)
{
    auto& go = Object("Walls", {0, 0, 0}, 8);
    go.AddComponent<engine::MeshCollider>().SetMesh(enginetest::WallMesh(2.0f, -1.0f, 1.0f, 2));
    engine::PaintColliders(scene, draw);
    // Each triangle brings its own three edges, so a shared edge is drawn twice: a square of two
    // triangles gives 6 lines, not 5.
    EXPECT_EQ(draw.lines().size(),
              3u * go.GetComponent<engine::MeshCollider>()->sharedMesh()->triangleCount());
    for (const DebugDraw::Line& line : draw.lines()) EXPECT_FLOAT_EQ(line.from.z, 2.0f);
}

TEST(DebugDrawPainters, PaintersRunInNameOrderAndAreReplacedByName)
{
    std::string order;
    DebugDraw::SetPainter("test b", [&](DebugDraw&) { order += "b"; });
    DebugDraw::SetPainter("test a", [&](DebugDraw&) { order += "a"; });
    // The same name again replaces the first "test b" painter, so a lower-case b must not appear
    // in the order.
    DebugDraw::SetPainter("test b", [&](DebugDraw& d) {
        order += "B";
        d.AddDot({0, 0, 0}, glm::vec4(1.0f));
    });
    const DebugDraw& frame = DebugDraw::Paint();
    EXPECT_EQ(order, "aB");
    EXPECT_EQ(frame.dots().size(), 1u);
    // Painters are registered statically and these hold a reference to the local order. Left in
    // place, they would be called by a later Paint after order is gone.
    DebugDraw::RemovePainter("test a");
    DebugDraw::RemovePainter("test b");
    order.clear();
    EXPECT_TRUE(DebugDraw::Paint().dots().empty()) << "each frame starts empty";
    EXPECT_EQ(order, "");
}
